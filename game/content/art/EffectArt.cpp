/*
 * Builds the battle effects and the support icons as vector pictures from hard-coded shapes and
 * colours. effectArt looks a name up in the kEffects table and runs the drawing function stored
 * there, while supportArt picks an icon through a chain of comparisons. A drawing function feeds
 * shapes to its own ArtBuilder from back to front, so the order of the calls decides what covers
 * what. Pictures are drawn anew on each request; only the list of names is kept between calls.
 */
#include "game/content/art/EffectArt.h"

#include <array>
#include <cmath>
#include <string>

#include "game/content/art/ArtKit.h"
#include "game/content/art/Palette.h"

namespace art {

using namespace palette;

namespace {

// A drop pointing along `direction` degrees: round at the back, pointed in front.
Points drop(Vec2 at, float radius, float directionDeg) {
    // The arc runs from 60 to 300 degrees through 180, which leaves the +x side open for the tip
    // at 2.2 radii. The shape is turned while still centred on the origin and moved afterwards;
    // the other way round, the turn would swing its position too.
    Points p = arcPath(kO, radius, 60.0f, 300.0f, 12);
    p.push_back({radius * 2.2f, 0.0f});
    return moved(rotated(p, directionDeg), at);
}

VectorArt blood() {
    ArtBuilder b("effect/blood", Outline{kBloodDark, 0.02f});
    b.fill(wavyCircle({0.05f, 0.0f}, 0.1f, 0.025f, 5), kBlood);
    for (int i = 0; i < 6; ++i) {
        // The base angles are -50, -30, -10, 10, 30 and 50 degrees, a fan about +x. Angle,
        // distance and size take different first arguments to hash01 (11, 12, 13), so they do not
        // all follow one value per drop.
        float angle = -50.0f + 20.0f * static_cast<float>(i) + (hash01(11u, i) - 0.5f) * 12.0f;
        float dist = 0.2f + hash01(12u, i) * 0.3f;
        float a = angle * nock::kDegToRad;
        // The same angle places the drop and turns it, so its tip points away from the origin.
        b.fill(drop({dist * std::cos(a), dist * std::sin(a)}, 0.035f + hash01(13u, i) * 0.04f, angle),
               kBlood);
    }
    // build is called on the builder as an rvalue, so this must stay the last use of b.
    return std::move(b).build();
}

VectorArt bloodDrop() {
    ArtBuilder b("effect/blood_drop", Outline{kBloodDark, 0.015f});
    // At -90 degrees the tip points down and ends 0.05 * 2.2 = 0.11 below the origin.
    b.fill(drop(kO, 0.05f, -90.0f), kBlood);
    return std::move(b).build();
}

VectorArt smoke() {
    ArtBuilder b("effect/smoke", Outline{withAlpha(rgb(0x55585E), 0.8f), 0.03f});
    const Color grey = rgb(0xC9CCD2, 0.9f);
    // The two darker side puffs go first, so the lighter middle one overlaps them and the smoke
    // looks rounded.
    b.fill(cloudOutline({-0.22f, -0.05f}, 0.6f, 0.5f, 4, 3u), darker(grey, 0.12f));
    b.fill(cloudOutline({0.25f, -0.02f}, 0.62f, 0.52f, 4, 5u), darker(grey, 0.08f));
    b.fill(cloudOutline({0.0f, 0.1f}, 0.78f, 0.68f, 5, 7u), grey);
    b.plain(circle({-0.1f, 0.2f}, 0.1f, 14), withAlpha(kWhite, 0.55f));
    return std::move(b).build();
}

VectorArt freezeBlock() {
    ArtBuilder b("effect/freeze", Outline{rgb(0x2C7FA6, 0.9f), 0.04f});
    Points block{{-0.7f, -1.3f}, {0.62f, -1.3f}, {0.8f, -0.9f}, {0.74f, 0.9f},
                 {0.5f, 1.3f},   {-0.6f, 1.3f},  {-0.8f, 1.0f}, {-0.78f, -1.0f}};
    // The alpha of 0.55 keeps whatever is drawn behind the block visible through the ice.
    b.fill(block, withAlpha(kIce, 0.55f));
    b.plain({{-0.6f, 1.2f}, {-0.2f, 1.2f}, {-0.62f, 0.2f}}, withAlpha(kWhite, 0.45f));  // facets
    b.plain({{0.3f, -1.2f}, {0.6f, -1.2f}, {0.68f, -0.4f}}, withAlpha(kWhite, 0.3f));
    b.plain(band({{-0.5f, -0.4f}, {-0.2f, -0.1f}, {-0.3f, 0.3f}}, 0.012f, 0.006f), withAlpha(kWhite, 0.7f));
    b.plain(band({{0.3f, 0.6f}, {0.45f, 0.2f}}, 0.012f, 0.006f), withAlpha(kWhite, 0.7f));
    return std::move(b).build();
}

// A kite lying along x with its longer point toward +x. The origin is inside it, 0.4 of the length
// from the back, so turning it hardly shifts it: shard(0.24, 0.09) spans x -0.096 to 0.144 and y
// -0.063 to 0.09.
Points shard(float length, float width) {
    return {{-length * 0.4f, 0.0f}, {0.0f, width}, {length * 0.6f, 0.0f}, {0.0f, -width * 0.7f}};
}

VectorArt freezeBreak() {
    ArtBuilder b("effect/freeze_break", Outline{rgb(0x2C7FA6), 0.025f});
    for (int i = 0; i < 9; ++i) {
        // Nine steps of 40 degrees go once round the circle, and the hashed offset breaks the even
        // spacing.
        float angle = 40.0f * static_cast<float>(i) + hash01(21u, i) * 25.0f;
        float dist = 0.35f + hash01(22u, i) * 0.6f;
        float a = angle * nock::kDegToRad;
        float size = 0.18f + hash01(23u, i) * 0.16f;
        // Position and turn share one angle, so the long point of the shard faces outward. Shards
        // 0, 3 and 6 are white, the rest ice coloured.
        b.fill(moved(rotated(shard(size, size * 0.4f), angle), {dist * std::cos(a), dist * std::sin(a)}),
               withAlpha(i % 3 == 0 ? kWhite : kIce, 0.9f));
    }
    return std::move(b).build();
}

VectorArt iceShard() {
    ArtBuilder b("effect/ice_shard", Outline{rgb(0x2C7FA6), 0.02f});
    b.fill(shard(0.24f, 0.09f), withAlpha(kIce, 0.9f));
    return std::move(b).build();
}

// The settings that differ between explosions. Callers fill it by position and four neighbouring
// fields are Colors, so reordering them would swap colours without a compile error.
struct Blast {
    // Without the "effect/" prefix, which explosion adds.
    const char* name;
    Color flash;
    Color ring;
    // Colours both the inner star and the sparks.
    Color core;
    Color ink;
    // Must not be zero, because explosion divides by it.
    int spikes;
    // The nominal size: the ring ends at 0.97 of it and the sparks reach 1.12 of it.
    float radius;
};

// Draws glow, ring, two stars, centre and sparks in that order. Sizes are fractions of the radius,
// apart from line widths, so one recipe serves both the 1.2 and the 1.7 blasts.
VectorArt explosion(const Blast& s) {
    ArtBuilder b(std::string("effect/") + s.name, Outline{s.ink, 0.04f});
    b.radialGlow(kO, s.radius, s.radius * 0.6f, withAlpha(s.flash, 0.0f), withAlpha(s.flash, 0.35f), 4);
    // Stopping at 359 degrees keeps the two ends of the band from coinciding; at radius 1.2 the
    // gap is only about 0.02 wide. The empty Outline replaces the builder's own for this shape.
    b.fill(arcBand(kO, s.radius * 0.86f, s.radius * 0.97f, 0.0f, 359.0f, 40), withAlpha(s.ring, 0.85f),
           Outline{});
    b.fill(star(kO, s.radius * 0.78f, s.radius * 0.42f, s.spikes, 90.0f), s.flash);
    // The inner star is turned by half the spacing of the spikes, so its points fall between those
    // of the outer star: with 9 spikes, 180 / 9 = 20 degrees.
    b.plain(
        star(kO, s.radius * 0.5f, s.radius * 0.28f, s.spikes, 90.0f + 180.0f / static_cast<float>(s.spikes)),
        s.core);
    b.plain(circle(kO, s.radius * 0.18f, 20), withAlpha(kWhite, 0.9f));
    for (int i = 0; i < 8; ++i) {  // sparks beyond the ring
        float a = (45.0f * static_cast<float>(i) + 20.0f) * nock::kDegToRad;
        Vec2 dir{std::cos(a), std::sin(a)};
        // Sparks start just past the ring and taper to nothing. For radius 1.2 they run from 1.176
        // to 1.344.
        b.plain(band({dir * (s.radius * 0.98f), dir * (s.radius * 1.12f)}, 0.03f, 0.0f), s.core);
    }
    return std::move(b).build();
}

VectorArt explosionFreeze() {
    VectorArt base = explosion({"explosion_freeze", kIce, kWhite, kWhite, rgb(0x2C7FA6), 6, 1.2f});
    // base.name already carries the "effect/" prefix, so it is passed on unchanged. A second
    // builder is needed to put more shapes, with a thinner outline, on top of the finished blast.
    ArtBuilder b(base.name, Outline{rgb(0x2C7FA6), 0.03f});
    b.add(base);
    for (int i = 0; i < 6; ++i) {  // ice spikes instead of flame tongues
        float angle = 60.0f * static_cast<float>(i) + 30.0f;
        // A shard of length 0.5 centred 0.7 out covers distances 0.5 to 1.0, which stays inside
        // the ring's inner edge at 1.2 * 0.86 = 1.032.
        b.fill(moved(rotated(shard(0.5f, 0.12f), angle),
                     Vec2{std::cos(angle * nock::kDegToRad), std::sin(angle * nock::kDegToRad)} * 0.7f),
               withAlpha(kIce, 0.95f));
    }
    return std::move(b).build();
}

VectorArt explosionBoss() {
    VectorArt base =
        explosion({"explosion_boss", rgb(0xD3231B), rgb(0x3A0A14), kFire, rgb(0x1A0508), 12, 1.7f});
    ArtBuilder b(base.name, Outline{rgb(0x1A0508), 0.04f});
    b.add(base);
    for (int i = 0; i < 5; ++i) {  // dark smoke balls round the blast
        float a = (72.0f * static_cast<float>(i) + 10.0f) * nock::kDegToRad;
        // The balls reach from 0.97 to 1.53 and are drawn last, so they partly cover the ring,
        // which starts at 1.7 * 0.86 = 1.462.
        b.fill(circle(Vec2{std::cos(a), std::sin(a)} * 1.25f, 0.28f, 18), rgb(0x2B2024, 0.85f));
    }
    return std::move(b).build();
}

VectorArt bossMarker() {
    ArtBuilder b("effect/boss", Outline{rgb(0x2A0508), 0.035f});
    const Color red = rgb(0xE0262A);
    for (int i = 0; i < 3; ++i) {  // a soft halo on both sides of the ring, the middle left clear
        // The half widths are 0.08, 0.15 and 0.22 about radius 1.27. The three faint bands overlap
        // near the ring and thin out away from it, which gives the soft fade.
        float spread = 0.08f + 0.07f * static_cast<float>(i);
        b.plain(arcBand(kO, 1.27f - spread, 1.27f + spread, 0.0f, 359.0f, 48), withAlpha(red, 0.12f));
    }
    b.fill(arcBand(kO, 1.22f, 1.32f, 0.0f, 359.0f, 48), withAlpha(red, 0.75f), Outline{});
    for (int i = 0; i < 12; ++i) {  // thorns round the ring
        float a = 30.0f * static_cast<float>(i);
        // A thorn's base sits at radius 1.3, inside the ring's outer edge of 1.32, so no gap
        // shows; its tip reaches 1.46.
        b.plain(moved(rotated(Points{{0.0f, -0.06f}, {0.16f, 0.0f}, {0.0f, 0.06f}}, a),
                      Vec2{std::cos(a * nock::kDegToRad), std::sin(a * nock::kDegToRad)} * 1.3f),
                withAlpha(red, 0.85f));
    }
    // A horned skull badge at the top.
    Vec2 c{0.0f, 1.5f};
    // The horns go before the skull, whose circle then covers part of their roots.
    b.fill(moved({{-0.14f, 0.05f}, {-0.3f, 0.22f}, {-0.12f, 0.14f}}, c), kBone);
    b.fill(moved({{0.14f, 0.05f}, {0.3f, 0.22f}, {0.12f, 0.14f}}, c), kBone);
    b.fill(circle(c, 0.17f, 20), kBone);
    b.fill(roundedRect(c + Vec2{-0.09f, -0.22f}, c + Vec2{0.09f, -0.08f}, 0.03f), kBone);
    b.plain(circle(c + Vec2{-0.065f, -0.01f}, 0.045f, 10), rgb(0x2A0508));
    b.plain(circle(c + Vec2{0.065f, -0.01f}, 0.045f, 10), rgb(0x2A0508));
    return std::move(b).build();
}

// Draws fletching and shaft along the x axis, from tail to front, and leaves the head to the
// caller. The two vanes mirror each other through sign, and the shaft comes last to cover the seam
// between them. With tail -0.7 the vanes span x -0.71 to -0.48.
void arrowBody(ArtBuilder& b, float tail, float front) {
    for (float sign : {1.0f, -1.0f}) {
        b.fill({{tail + 0.04f, 0.0f},
                {tail + 0.22f, 0.0f},
                {tail + 0.13f, 0.085f * sign},
                {tail - 0.01f, 0.085f * sign}},
               kGreenLight);
    }
    b.fill(band({{tail, 0.0f}, {front, 0.0f}}, 0.022f, 0.022f), kWoodPale);
}

VectorArt arrowStuck() {
    ArtBuilder b("effect/arrow_stuck", ink(kInk, 0.028f));
    arrowBody(b, -0.7f, 0.0f);
    b.plain(circle({0.0f, 0.0f}, 0.035f, 10), kBloodDark);
    return std::move(b).build();
}

VectorArt arrowLoose() {
    ArtBuilder b("effect/arrow_loose", ink(kInk, 0.028f));
    arrowBody(b, -0.6f, 0.45f);
    // The head starts at 0.44, a little before the shaft ends at 0.45, so the two join without a
    // gap.
    b.fill({{0.44f, 0.055f}, {0.6f, 0.0f}, {0.44f, -0.055f}}, kIron);
    return std::move(b).build();
}

VectorArt textScore() {
    ArtBuilder b("effect/text_score");
    // The corner radius equals half the height, which makes the ends full half circles.
    b.plain(roundedRect({-0.55f, -0.25f}, {0.55f, 0.25f}, 0.25f), rgb(0x1C1914, 0.45f));
    return std::move(b).build();
}

VectorArt previewDot() {
    ArtBuilder b("effect/preview_dot", Outline{rgb(0x1C1914, 0.85f), 0.025f});
    b.fill(circle(kO, 0.09f, 16), rgb(0xFFFFFF, 0.95f));
    return std::move(b).build();
}

VectorArt playerShield() {
    ArtBuilder b("effect/player_shield", Outline{rgb(0x6FC3FF, 0.9f), 0.05f});
    b.fill(circle(kO, 1.35f, 48), rgb(0x8FD3FF, 0.22f));
    // The light arc from 100 to 160 degrees and the small spot put the gloss at the upper left.
    b.plain(arcBand(kO, 1.12f, 1.28f, 100.0f, 160.0f, 12), rgb(0xFFFFFF, 0.5f));
    b.plain(circle({-0.55f, 0.75f}, 0.09f, 12), rgb(0xFFFFFF, 0.6f));
    return std::move(b).build();
}

VectorArt hpBarBack() {
    ArtBuilder b("effect/hp_bar_back", Outline{kInk, 0.025f});
    b.fill(roundedRect({0.0f, -0.06f}, {1.0f, 0.06f}, 0.04f), rgb(0x2A2622, 0.85f));
    return std::move(b).build();
}

VectorArt hpBarFill() {
    ArtBuilder b("effect/hp_bar_fill");
    // Inset by 0.01 at the ends and 0.015 above and below, so the back shows as a frame. Scaled by
    // 0.5 along x, the right edge lands at 0.495.
    b.plain(roundedRect({0.01f, -0.045f}, {0.99f, 0.045f}, 0.035f), rgb(0xE0352B));
    b.plain(rect({0.03f, 0.0f}, {0.97f, 0.03f}), rgb(0xFF8A7A, 0.6f));
    return std::move(b).build();
}

// One row of the lookup table. The function takes no arguments, so a picture that needs settings
// has to be wrapped, as explosionYellow and explosionBlue do.
struct EffectEntry {
    std::string_view name;
    VectorArt (*draw)();
};

VectorArt explosionYellow() {
    return explosion({"explosion_yellow", kFire, kFireCore, kFireCore, rgb(0x5A2A08), 9, 1.2f});
}
VectorArt explosionBlue() {
    return explosion({"explosion_blue", rgb(0x3C7BFF), rgb(0xA9D4FF), rgb(0xDDF0FF), rgb(0x0C1E4A), 7, 1.2f});
}

// The size is written by hand. Too many rows fail to compile, but too few leave a row with an
// empty name and a null function, which effectArt would call for an empty name. Each key equals
// the picture's own name after "effect/".
constexpr std::array<EffectEntry, 18> kEffects{{
    {"blood", blood},
    {"blood_drop", bloodDrop},
    {"smoke", smoke},
    {"freeze", freezeBlock},
    {"freeze_break", freezeBreak},
    {"ice_shard", iceShard},
    {"explosion_yellow", explosionYellow},
    {"explosion_blue", explosionBlue},
    {"explosion_freeze", explosionFreeze},
    {"explosion_boss", explosionBoss},
    {"boss", bossMarker},
    {"arrow_stuck", arrowStuck},
    {"arrow_loose", arrowLoose},
    {"text_score", textScore},
    {"preview_dot", previewDot},
    {"player_shield", playerShield},
    {"hp_bar_back", hpBarBack},
    {"hp_bar_fill", hpBarFill},
}};

// ---------------------------------------------------------------- support icons

VectorArt superArrowIcon() {
    // The spelling "supper_arrow" is also the key that supportArt compares with, so both have to
    // change together.
    ArtBuilder b("support/supper_arrow", ink(kInk, 0.03f));
    for (int i = 0; i < 5; ++i) {  // a fan of five arrows
        // The angles 15, 30, 45, 60 and 75 spread evenly about the diagonal.
        float angle = 15.0f + 15.0f * static_cast<float>(i);
        ArtBuilder a("", ink(kInk, 0.03f));
        a.fill({{0.0f, 0.0f}, {0.12f, 0.0f}, {0.06f, 0.07f}, {-0.04f, 0.07f}}, kRedLight);
        a.fill({{0.0f, 0.0f}, {0.12f, 0.0f}, {0.06f, -0.07f}, {-0.04f, -0.07f}}, kRedLight);
        a.fill(band({{0.0f, 0.0f}, {0.72f, 0.0f}}, 0.022f, 0.022f), kWoodPale);
        a.fill({{0.68f, 0.06f}, {0.84f, 0.0f}, {0.68f, -0.06f}}, kSteel);
        // Each arrow is drawn along +x in a nameless builder, then turned and shifted so the tails
        // meet at the lower left. The tip of the 15 degree arrow lands near x = 0.84 * 0.966 -
        // 0.36 = 0.45, still inside the icon's box.
        b.add(transformed(std::move(a).build(), {-0.36f, -0.36f}, angle));
    }
    return std::move(b).build();
}

VectorArt freezeIcon() {
    ArtBuilder b("support/freeze", ink(rgb(0x12384C), 0.03f));
    for (int i = 0; i < 6; ++i) {  // a snowflake: six arms with side twigs
        float a = 60.0f * static_cast<float>(i) + 90.0f;
        Vec2 dir{std::cos(a * nock::kDegToRad), std::sin(a * nock::kDegToRad)};
        b.fill(band({dir * 0.05f, dir * 0.46f}, 0.045f, 0.025f), kIce);
        for (float side : {1.0f, -1.0f}) {
            Vec2 twig{std::cos((a + 40.0f * side) * nock::kDegToRad),
                      std::sin((a + 40.0f * side) * nock::kDegToRad)};
            // Twigs leave the arm at 0.28 and, at 40 degrees to it, end about 0.28 + 0.14 * 0.766
            // = 0.39 along it, short of the arm's tip at 0.46.
            b.fill(band({dir * 0.28f, dir * 0.28f + twig * 0.14f}, 0.025f, 0.015f), kIce);
        }
    }
    b.fill(regularPolygon(kO, 0.12f, 6, 90.0f), kWhite);
    return std::move(b).build();
}

VectorArt moreHpIcon() {
    ArtBuilder b("support/more_hp", ink(kBloodDark, 0.035f));
    Points heart =
        smoothPath({{0.0f, -0.42f}, {-0.3f, -0.1f}, {-0.42f, 0.16f}, {-0.26f, 0.38f}, {0.0f, 0.24f}}, 6);
    Points right =
        smoothPath({{0.0f, 0.24f}, {0.26f, 0.38f}, {0.42f, 0.16f}, {0.3f, -0.1f}, {0.0f, -0.42f}}, 6);
    // The left half runs from the bottom point up to the notch and the right half runs back down.
    // The first and last points of the right half repeat points already in the outline, so they
    // are dropped.
    heart.insert(heart.end(), right.begin() + 1, right.end() - 1);
    b.fill(heart, rgb(0xE0352B));
    b.plain(ellipse({-0.2f, 0.2f}, {0.08f, 0.05f}, 12, 30.0f), withAlpha(kWhite, 0.6f));
    b.fill(rect({-0.05f, -0.16f}, {0.05f, 0.16f}), kWhite, ink(kBloodDark, 0.02f));
    b.fill(rect({-0.16f, -0.05f}, {0.16f, 0.05f}), kWhite, ink(kBloodDark, 0.02f));
    b.plain(rect({-0.03f, -0.03f}, {0.03f, 0.03f}), kWhite);
    return std::move(b).build();
}

VectorArt shieldIcon() {
    ArtBuilder b("support/shield", ink(rgb(0x0C2A4A), 0.035f));
    b.fill(circle(kO, 0.46f, 36), rgb(0x8FD3FF, 0.45f));  // the bubble round a small shield
    Points kite = arcPath({0.0f, 0.06f}, 0.24f, 0.0f, 180.0f, 12);
    Points bottom =
        smoothPath({{-0.24f, 0.06f}, {-0.16f, -0.16f}, {0.0f, -0.34f}, {0.16f, -0.16f}, {0.24f, 0.06f}}, 5);
    // The arc ends at (-0.24, 0.06), where the lower curve begins, and that curve returns to the
    // arc's start. Both shared points are skipped, as in the heart.
    kite.insert(kite.end(), bottom.begin() + 1, bottom.end() - 1);
    b.fill(kite, rgb(0x3C7BFF));
    b.plain(rect({-0.03f, -0.26f}, {0.03f, 0.26f}), withAlpha(kWhite, 0.85f));
    b.plain(arcBand(kO, 0.36f, 0.42f, 110.0f, 160.0f, 8), withAlpha(kWhite, 0.8f));
    return std::move(b).build();
}

}  // namespace

// The list is built from kEffects on the first call and kept in a static, so the returned
// reference stays valid and the names keep the table's order.
const std::vector<std::string_view>& effectNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const EffectEntry& entry : kEffects) out.push_back(entry.name);
        return out;
    }();
    return names;
}

VectorArt effectArt(std::string_view name) {
    for (const EffectEntry& entry : kEffects) {
        if (entry.name == name) return entry.draw();
    }
    // An unknown name still gives a named picture, only without shapes, so callers need no error
    // path.
    return VectorArt{"effect/" + std::string(name), {}};
}

// Matching is exact and case sensitive; any other member gives a named picture without shapes.
VectorArt supportArt(std::string_view member) {
    if (member == "supper_arrow") return superArrowIcon();
    if (member == "freeze") return freezeIcon();
    if (member == "more_hp") return moreHpIcon();
    if (member == "shield") return shieldIcon();
    return VectorArt{"support/" + std::string(member), {}};
}

}  // namespace art
