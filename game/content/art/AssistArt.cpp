#include "game/content/art/AssistArt.h"

#include "game/content/art/ArtKit.h"
#include "game/content/art/Palette.h"

namespace art {

namespace {

// The marks are white on a dark badge: read by shape, the same to every eye.
constexpr Color kMarkFill = rgb(0xFFFFFF);
constexpr Color kBadge = rgb(0x1C1914, 0.78f);

VectorArt aimGlint() {
    // White on a warm halo with a dark-orange rim: it reads on a pale sky and on a dark one.
    ArtBuilder b("effect/aim_glint");
    b.radialGlow(kO, 0.62f, 0.1f, rgb(0xFF9A1F, 0.0f), rgb(0xFFC640, 0.9f), 7);
    b.fill(star(kO, 0.66f, 0.08f, 4, 90.0f), rgb(0xFFFFFF), Outline{rgb(0xB04A00, 0.9f), 0.03f});
    b.plain(star(kO, 0.32f, 0.05f, 4, 45.0f), rgb(0xFFF6C8, 0.95f));
    return std::move(b).build();
}

ArtBuilder markBadge(const char* name) {
    ArtBuilder b(name, Outline{palette::kInk, 0.03f});
    b.fill(circle(kO, 0.26f, 28), kBadge);
    return b;
}

// A hat: a pointed cap on a brim.
VectorArt hatMark() {
    ArtBuilder b = markBadge("mark/hat");
    b.plain({{-0.17f, -0.09f}, {0.17f, -0.09f}, {0.0f, 0.17f}}, kMarkFill);
    b.plain(rect({-0.2f, -0.14f}, {0.2f, -0.08f}), kMarkFill);
    return std::move(b).build();
}

// A shield: a kite with a flat top.
VectorArt shieldMark() {
    ArtBuilder b = markBadge("mark/shield");
    b.plain({{-0.15f, 0.16f}, {0.15f, 0.16f}, {0.15f, 0.0f}, {0.0f, -0.18f}, {-0.15f, 0.0f}}, kMarkFill);
    b.plain({{-0.04f, 0.11f}, {0.04f, 0.11f}, {0.04f, -0.02f}, {0.0f, -0.08f}, {-0.04f, -0.02f}}, kBadge);
    return std::move(b).build();
}

// A boss: a three-pointed crown.
VectorArt bossMark() {
    ArtBuilder b = markBadge("mark/boss");
    b.plain({{-0.18f, -0.12f},
             {0.18f, -0.12f},
             {0.2f, 0.14f},
             {0.09f, 0.02f},
             {0.0f, 0.17f},
             {-0.09f, 0.02f},
             {-0.2f, 0.14f}},
            kMarkFill);
    return std::move(b).build();
}

}  // namespace

std::vector<nock::VectorArt> assistArt() {
    std::vector<nock::VectorArt> out;
    out.push_back(aimGlint());
    out.push_back(hatMark());
    out.push_back(shieldMark());
    out.push_back(bossMark());
    return out;
}

}  // namespace art
