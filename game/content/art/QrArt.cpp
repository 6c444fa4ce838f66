/*
 * Encodes a text with libqrencode and turns the module grid into black squares on a white one,
 * centred on the origin. QrPicture and QrModules share Encode, so the count matches the picture;
 * without the library they return null and 0.
 */
#include "game/content/art/QrArt.h"

#if NOCK_HAVE_QRENCODE
#include <qrencode.h>
#endif

namespace art {
namespace {

constexpr int kQuietModules = 2;

#if NOCK_HAVE_QRENCODE
struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using Qr = std::unique_ptr<QRcode, QrFree>;

// Version 0 lets the library pick the smallest code that fits; on failure the result is null,
// which both callers check.
Qr Encode(const std::string& text) {
    // Not case-sensitive: the words go upper-case in the compact alphanumeric mode, and the code
    // reads back in any case.
    return Qr(QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 0));
}
#endif

}  // namespace

int QrModules(const std::string& text) {
#if NOCK_HAVE_QRENCODE
    const Qr code = Encode(text);
    return code ? code->width : 0;
#else
    (void)text;
    return 0;
#endif
}

std::shared_ptr<const nock::VectorArt> QrPicture(const std::string& text, float size) {
#if NOCK_HAVE_QRENCODE
    const Qr code = Encode(text);
    if (!code || code->width <= 0) return nullptr;
    auto art = std::make_shared<nock::VectorArt>();
    art->name = "qr";
    // A code 21 modules wide gives n = 25, so at size 1 a module is 0.04 and the first one starts
    // at x = -0.42.
    const int n = code->width + 2 * kQuietModules;
    const float m = size / static_cast<float>(n);
    const float half = size * 0.5f;
    art->shapes.push_back(
        {{{-half, -half}, {half, -half}, {half, half}, {-half, half}}, nock::Color{1, 1, 1, 1}});
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of a data byte holds the colour, 1 for dark.
            if ((code->data[y * code->width + x] & 1) == 0) continue;
            // Picture y grows upward; row 0 of the code is its top.
            const float left = -half + m * static_cast<float>(x + kQuietModules);
            const float top = half - m * static_cast<float>(y + kQuietModules);
            art->shapes.push_back({{{left, top - m}, {left + m, top - m}, {left + m, top}, {left, top}},
                                   nock::Color{0, 0, 0, 1}});
        }
    }
    return art;
#else
    (void)text;
    (void)size;
    return nullptr;
#endif
}

}  // namespace art
