#include "engine/render/PictureCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/render/ArtRaster.h"
#include "engine/render/Mesh.h"

namespace nock {
namespace {

// A clear pixel around the picture, so its smooth edge and the filtering keep within the texture.
constexpr int kPadPixels = 1;

// The rim: the clear pad and the ring of partly covered pixels inside it.
constexpr int kRimPixels = kPadPixels + 1;

// Whether every pixel inside the rim is fully covered (a rectangle, such as a sky).
bool opaqueInside(const PixelImage& image) {
    if (image.width <= 2 * kRimPixels || image.height <= 2 * kRimPixels) return false;
    for (int y = kRimPixels; y < image.height - kRimPixels; ++y)
        for (int x = kRimPixels; x < image.width - kRimPixels; ++x)
            if (image.pixel(x, y)[3] != 255) return false;
    return true;
}

}  // namespace

int PictureCache::scaleStep(const Affine2& m) {
    const float s = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    if (!(s > 0.0f) || !std::isfinite(s)) return INT32_MIN;
    return static_cast<int>(std::ceil(std::log2(s) * kStepsPerOctave - 1e-3f));
}

float PictureCache::scaleOfStep(int step) {
    return std::exp2(static_cast<float>(step) / kStepsPerOctave);
}

void PictureCache::clear() {
    entries_.clear();
    atlas_.clear();
    stats_.pictures = stats_.pages = 0;
}

void PictureCache::drop(Entry& e) {
    atlas_.release(e.page);
    e = Entry{};
}

void PictureCache::forgetOtherDevices(const Painter& painter) {
    if (checkedPainter_ == &painter && checkedFrame_ == frame_) return;
    checkedPainter_ = &painter;
    checkedFrame_ = frame_;
    if (atlas_.stale(painter)) clear();  // the window's renderer was remade: all is drawn again
}

PictureCache::Entry* PictureCache::find(Painter& painter, const std::shared_ptr<const VectorArt>& art,
                                        int step) {
    forgetOtherDevices(painter);
    auto [it, fresh] = entries_.try_emplace(Key{art.get(), step});
    Entry& e = it->second;
    // A picture freed and another made at its address, or a texture of a device gone: drawn again.
    bool stale = !fresh && (e.art.lock() != art || (e.own && !painter.owns(*e.own)));
    if (fresh || stale) {
        drop(e);
        if (budgetMs_ > 0 && spentMs_ >= budgetMs_) {
            entries_.erase(it);  // its turn comes in a later frame
            ++stats_.deferred;
            return nullptr;
        }
        const auto t0 = std::chrono::steady_clock::now();
        e.art = art;
        e.made = make(e, painter, *art, step);
        spentMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        stats_.pictures = static_cast<int>(entries_.size());
        stats_.pages = atlas_.pages();
    }
    e.lastUsed = frame_;
    return e.made ? &e : nullptr;
}

bool PictureCache::make(Entry& e, Painter& painter, const VectorArt& art, int step) {
    const Mesh mesh = tessellate(art);
    if (mesh.empty() || mesh.bounds.empty()) return false;
    const float s = scaleOfStep(step);
    const Rect& b = mesh.bounds;
    const float w = std::ceil(b.w * s) + 2 * kPadPixels, h = std::ceil(b.h * s) + 2 * kPadPixels;
    if (w > kMaxSide || h > kMaxSide) return false;
    const float pad = kPadPixels / s;
    e.box = {b.x - pad, b.y - pad, w / s, h / s};
    // Local units to image pixels: y up in the picture, down in the image.
    const Affine2 toImage{s, 0, 0, -s, -e.box.x * s, (e.box.y + e.box.h) * s};
    PixelImage image = rasterizeMesh(mesh, toImage, static_cast<int>(w), static_cast<int>(h));
    if (image.empty()) return false;
    if (auto slot = atlas_.place(painter, image)) {
        e.page = slot->page;
        e.uv = slot->uv;
    } else {
        e.own = painter.createTexture(image, /*smooth=*/true);
        if (!e.own) return false;
    }
    e.opaque = opaqueInside(image);
    const float rim = kRimPixels / s;
    e.inside = {e.box.x + rim, e.box.y + rim, e.box.w - 2 * rim, e.box.h - 2 * rim};
    const float du = e.uv.w * kRimPixels / w, dv = e.uv.h * kRimPixels / h;
    e.insideUv = {e.uv.x + du, e.uv.y + dv, e.uv.w - 2 * du, e.uv.h - 2 * dv};
    ++stats_.rasterized;
    return true;
}

bool PictureCache::draw(Painter& painter, const std::shared_ptr<const VectorArt>& art,
                        const Affine2& toScreen, Color tint) {
    if (!enabled_ || !art) return false;
    if (tint.a <= 0.0f) return true;  // nothing to see, either way
    const int step = scaleStep(toScreen);
    if (step == INT32_MIN) return true;  // squashed flat: nothing to see
    Entry* e = find(painter, art, step);
    if (!e) return false;
    Texture* texture = e->page ? atlas_.texture(painter, *e->page) : e->own.get();
    // An opaque picture needs no blending, which costs the software renderer most.
    const bool opaque = e->opaque && toRgba8(tint).a == 255;
    const Rect& b = opaque ? e->inside : e->box;
    // Image rows run top-down: its top edge is the box's upper side in local units.
    const Vec2 corners[4] = {toScreen.apply({b.x, b.y + b.h}), toScreen.apply({b.x + b.w, b.y + b.h}),
                             toScreen.apply({b.x + b.w, b.y}), toScreen.apply({b.x, b.y})};
    if (opaque)
        painter.drawTexture(texture, corners, tint, BlendMode::None, e->insideUv);
    else
        painter.drawTexture(texture, corners, tint, BlendMode::Blend, e->uv);
    return true;
}

void PictureCache::endFrame() {
    ++frame_;
    spentMs_ = 0;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (frame_ - e.lastUsed <= kIdleFrames && !e.art.expired()) {
            ++it;
            continue;
        }
        drop(e);
        it = entries_.erase(it);
    }
    stats_.pictures = static_cast<int>(entries_.size());
    stats_.pages = atlas_.pages();
}

}  // namespace nock
