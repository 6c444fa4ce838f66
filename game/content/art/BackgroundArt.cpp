/*
 * Paints the landscape backgrounds from a table of themes, one entry per index. backgroundArt()
 * picks the theme and passes it to the painter of the requested part, while backgroundLayout()
 * says where the scenery parts go and how they stack. The painters share ridge helpers that turn a
 * seed into a skyline, fill the land under it and report its height, so trees and rocks can stand
 * on it. Scatter and variation come from hash01() with fixed seeds, so a given index and part look
 * the same on every run.
 */
#include "game/content/art/BackgroundArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/content/art/ArtKit.h"
#include "game/content/art/Palette.h"

namespace art {

namespace {

// The view is 26 units wide and 15 high, centred on the origin. The scatter formulas further down
// write these spans as the literals 26.0f and 15.0f, so a change to the edges has to be carried
// into them: kLeft + 26.0f * hash runs from -13 to just under 13.
constexpr float kLeft = -13.0f;
constexpr float kRight = 13.0f;
constexpr float kTop = 7.5f;
constexpr float kBottom = -7.5f;

// A theme picks one value from each of these four enums and the painters switch on them. A new
// Far, Near or Sky value draws nothing of its own until it gets a case; a new Platform value falls
// into the default branch shared by earth, stone and basalt.
enum class Far { hills, pines, mesas, mountains, volcanoes };
enum class Near { trees, pines, dunes, autumnTrees, bareHills, snowPines, rocks };
enum class Sky { sun, lowSun, moon, storm, embers };
enum class Platform { earth, planks, stone, ice, basalt };

// themes() fills this struct by position. Several neighbouring fields are plain colours, so
// swapping two of them, here or in an entry, still compiles and only shows up as wrong colours on
// screen.
struct Theme {
    std::string_view name;
    // Needs at least one colour, because farArt() reads the last one to tint distant land.
    std::vector<Color> sky;  // top to horizon
    Sky skyFeature;
    Color sunColour;
    Far far;
    Color farColour;
    Near near;
    // Also the base for the scenery outline, the trunks, the bare trees and the rocks, which are
    // darkened from it, so editing it shifts all of those.
    Color nearColour;
    Color accent;      // tree tops, snow, lava: the near layer's second colour
    Color groundTop;   // grass, sand, snow
    Color groundBody;  // soil
    // Fills the soil below the seam, tints the buried stones and, darkened by half, outlines the
    // platform.
    Color groundDeep;
    Color cloud;
    Color cloudShade;
    Platform platform;
};

const std::array<Theme, kBackgroundCount>& themes() {
    // An entry's place in this array is its background index. The painters test some indices
    // directly: 1 puts the low sun on the left, 0 and 4 get flowers and leaves, 7 gets grey peaks
    // and an extra cloud, 9 gets lava cracks. Reordering the entries means updating those tests
    // too. The table is built on the first call and shared afterwards.
    static const std::array<Theme, kBackgroundCount> all{{
        {"meadow",
         {rgb(0x4FA3E0), rgb(0x8CCBF0), rgb(0xD4EEFA)},
         Sky::sun,
         rgb(0xFFF1A8),
         Far::hills,
         rgb(0x9FCB9C),
         Near::trees,
         rgb(0x6FAA52),
         rgb(0x4C8A3A),
         rgb(0x5E9E3A),
         rgb(0x7A5230),
         rgb(0x5A3C24),
         rgb(0xFFFFFF),
         rgb(0xD8E6F0),
         Platform::earth},
        {"dawn",
         {rgb(0x3B4E8C), rgb(0xC37A8E), rgb(0xF6A77C), rgb(0xFFD9A0)},
         Sky::lowSun,
         rgb(0xFFE9B0),
         Far::hills,
         rgb(0x9A7AA6),
         Near::bareHills,
         rgb(0x6C6288),
         rgb(0x8A7AA0),
         rgb(0x6F8E42),
         rgb(0x6E4A36),
         rgb(0x4E3428),
         rgb(0xFFE0D6),
         rgb(0xE0A8B0),
         Platform::earth},
        {"forest",
         {rgb(0x6DB8C4), rgb(0xA8DCD4), rgb(0xE0F4E6)},
         Sky::sun,
         rgb(0xFFF6C8),
         Far::pines,
         rgb(0x7DAE94),
         Near::pines,
         rgb(0x2F6A4A),
         rgb(0x245A3C),
         rgb(0x3E7A34),
         rgb(0x5A4228),
         rgb(0x3C2C1C),
         rgb(0xF4FAF6),
         rgb(0xC8DDD6),
         Platform::planks},
        {"desert",
         {rgb(0x4FA6E6), rgb(0x9FD0EE), rgb(0xF7E6B4)},
         Sky::sun,
         rgb(0xFFFBE0),
         Far::mesas,
         rgb(0xD9A066),
         Near::dunes,
         rgb(0xE6B872),
         rgb(0x5E8E4A),
         rgb(0xE3B868),
         rgb(0xC08F4A),
         rgb(0x9A6E36),
         rgb(0xFFFFFF),
         rgb(0xF0E4D0),
         Platform::stone},
        {"autumn",
         {rgb(0x6F9FD6), rgb(0xB9CBE0), rgb(0xF2D2B0)},
         Sky::sun,
         rgb(0xFFEBB0),
         Far::hills,
         rgb(0xA67F86),
         Near::autumnTrees,
         rgb(0x9A7A3A),
         rgb(0xE0782A),
         rgb(0xA58A34),
         rgb(0x6E4A2A),
         rgb(0x4A321E),
         rgb(0xFFF8EC),
         rgb(0xE8D6C0),
         Platform::planks},
        {"dusk",
         {rgb(0x251F52), rgb(0x6A3278), rgb(0xC4507A), rgb(0xF79A4C)},
         Sky::lowSun,
         rgb(0xFFB255),
         Far::hills,
         rgb(0x5A3062),
         Near::bareHills,
         rgb(0x3A2244),
         rgb(0x54305A),
         rgb(0x45502E),
         rgb(0x3E3024),
         rgb(0x2A2018),
         rgb(0xE89AA8),
         rgb(0x9A5A8A),
         Platform::stone},
        {"snow",
         {rgb(0x8DB8E2), rgb(0xBCD6EE), rgb(0xEAF3FA)},
         Sky::sun,
         rgb(0xFFFFF0),
         Far::mountains,
         rgb(0x8EA2BE),
         Near::snowPines,
         rgb(0xC8D8E8),
         rgb(0x2F5A4A),
         rgb(0xF2F7FC),
         rgb(0xB8CCE0),
         rgb(0x8AA0BA),
         rgb(0xFFFFFF),
         rgb(0xD0DCEA),
         Platform::ice},
        {"storm",
         {rgb(0x262C36), rgb(0x4A525E), rgb(0x727C88)},
         Sky::storm,
         rgb(0xF4F0C0),
         Far::mountains,
         rgb(0x3E4852),
         Near::rocks,
         rgb(0x2C363C),
         rgb(0x4A5560),
         rgb(0x3D5234),
         rgb(0x3A3430),
         rgb(0x262220),
         rgb(0x6A727E),
         rgb(0x4A525C),
         Platform::stone},
        {"night",
         {rgb(0x080C26), rgb(0x162452), rgb(0x2E4A7E)},
         Sky::moon,
         rgb(0xF2EED8),
         Far::hills,
         rgb(0x1E2C50),
         Near::pines,
         rgb(0x121C34),
         rgb(0x0E1628),
         rgb(0x22402E),
         rgb(0x2A2630),
         rgb(0x1A1820),
         rgb(0x3A4A78, 0.8f),
         rgb(0x283660, 0.8f),
         Platform::stone},
        {"volcano",
         {rgb(0x160808), rgb(0x4E1410), rgb(0xA8341A), rgb(0xE0682A)},
         Sky::embers,
         rgb(0xFFB040),
         Far::volcanoes,
         rgb(0x2C1A1A),
         Near::rocks,
         rgb(0x1C1414),
         rgb(0xFF6A1E),
         rgb(0x3A2E2C),
         rgb(0x2A2020),
         rgb(0x1A1414),
         rgb(0x5A4440, 0.9f),
         rgb(0x3A2C2A, 0.9f),
         Platform::basalt},
    }};
    return all;
}

// Takes the rim from the near colour at 45% brightness, so outlines stay in the theme's own tone:
// a channel of 200 becomes 90.
Outline sceneryInk(const Theme& t) {
    return Outline{darker(t.nearColour, 0.55f), 0.03f};
}

// ---------------------------------------------------------------- ridges

// A rolling ridge line across the view: base height plus a few seeded sine waves.
Points ridge(float base, float amplitude, unsigned seed, float step = 0.4f) {
    Points line;
    const float p1 = hash01(seed, 1) * 6.28f;
    const float p2 = hash01(seed, 2) * 6.28f;
    const float p3 = hash01(seed, 3) * 6.28f;
    // The small tolerance keeps the last point when repeated additions of 0.4 drift slightly past
    // kRight; without it the ridge could stop one step short of the edge.
    for (float x = kLeft; x <= kRight + 1e-3f; x += step) {
        // The three weights add up to 1, so the line stays within amplitude of base: the rear
        // hills, with base -0.6 and amplitude 1.4, lie between -2.0 and 0.8. The seeded phases
        // only slide the waves sideways.
        float y = base + amplitude * (0.55f * std::sin(x * 0.32f + p1) + 0.3f * std::sin(x * 0.71f + p2) +
                                      0.15f * std::sin(x * 1.53f + p3));
        line.push_back({x, y});
    }
    return line;
}

// Closes a ridge line down to the bottom of the view.
Points landBelow(Points line) {
    // The line has to run left to right. Adding the right corner before the left one walks round
    // the land once; the other order would make the polygon cross itself.
    line.push_back({kRight, kBottom});
    line.push_back({kLeft, kBottom});
    return line;
}

// Finds the first segment whose right end reaches x and blends its two heights. With points at
// -13.0 and -12.6, x = -12.9 gives t = 0.25. The points must be ordered by x and the line must not
// be empty; x beyond the last point gets that point's height. The 1e-4 floor prevents a division
// by zero when two points share an x.
float heightAt(const Points& line, float x) {
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i].x >= x) {
            float t = (x - line[i - 1].x) / std::max(line[i].x - line[i - 1].x, 1e-4f);
            return line[i - 1].y + (line[i].y - line[i - 1].y) * t;
        }
    }
    return line.back().y;
}

// ---------------------------------------------------------------- scenery pieces

void roundTree(ArtBuilder& b, Vec2 foot, float size, Color trunk, Color crown) {
    b.fill(rect(foot + Vec2{-0.07f * size, 0.0f}, foot + Vec2{0.07f * size, 0.6f * size}), trunk);
    // Through int: trees left of the centre have a negative x, which no unsigned can hold.
    const auto seed = static_cast<unsigned>(static_cast<int>(foot.x * 100.0f));
    // The seed comes from the tree's position, so neighbours get different crowns and moving a
    // tree reshapes its crown. Drawn after the trunk, the crown hides the trunk's top end.
    b.fill(cloudOutline(foot + Vec2{0.0f, 0.85f * size}, 0.9f * size, 0.8f * size, 3, seed), crown);
}

void pine(ArtBuilder& b, Vec2 foot, float size, Color colour, Color snow, bool snowy) {
    b.fill(rect(foot + Vec2{-0.05f * size, 0.0f}, foot + Vec2{0.05f * size, 0.3f * size}),
           darker(colour, 0.4f));
    // Three triangles stacked from the bottom up. Their bases lie at 0.2, 0.55 and 0.9 and each is
    // 0.55 tall, so a tier starts 0.2 below the tip of the one under it and leaves no gap. Half
    // widths shrink from 0.45 to 0.34 to 0.23.
    for (int tier = 0; tier < 3; ++tier) {
        float y = 0.2f + 0.35f * static_cast<float>(tier);
        float w = 0.45f - 0.11f * static_cast<float>(tier);
        Points t{foot + Vec2{-w * size, y * size}, foot + Vec2{w * size, y * size},
                 foot + Vec2{0.0f, (y + 0.55f) * size}};
        b.fill(t, colour);
        if (snowy) {
            // The cap starts 0.3 up a tier that is 0.55 tall, where the triangle has narrowed to
            // about 0.45 of its base width. That is where the factor comes from, and it keeps the
            // snow flush with the sloping sides.
            Points cap{foot + Vec2{-w * 0.45f * size, (y + 0.3f) * size},
                       foot + Vec2{w * 0.45f * size, (y + 0.3f) * size},
                       foot + Vec2{0.0f, (y + 0.55f) * size}};
            b.plain(cap, snow);
        }
    }
}

void bareTree(ArtBuilder& b, Vec2 foot, float size, Color colour) {
    b.fill(band({foot, foot + Vec2{0.05f, 0.9f} * size}, 0.07f * size, 0.025f * size), colour);
    // Both branches start close to the leaning trunk's centre line, so their thick ends are buried
    // in it.
    b.fill(band({foot + Vec2{0.02f, 0.45f} * size, foot + Vec2{0.35f, 0.85f} * size}, 0.035f * size,
                0.01f * size),
           colour);
    b.fill(
        band({foot + Vec2{0.03f, 0.6f} * size, foot + Vec2{-0.3f, 0.95f} * size}, 0.03f * size, 0.01f * size),
        colour);
}

void cactus(ArtBuilder& b, Vec2 foot, float size, Color colour) {
    b.fill(capsule(foot, foot + Vec2{0.0f, 0.9f * size}, 0.09f * size, 0.09f * size), colour);
    // The arm is two capsules sharing the elbow point (0.26, 0.42) with equal radii, so their
    // round ends merge into a smooth bend.
    b.fill(
        capsule(foot + Vec2{0.0f, 0.4f * size}, foot + Vec2{0.26f, 0.42f} * size, 0.06f * size, 0.06f * size),
        colour);
    b.fill(capsule(foot + Vec2{0.26f, 0.42f} * size, foot + Vec2{0.26f, 0.7f} * size, 0.06f * size,
                   0.06f * size),
           colour);
}

void rock(ArtBuilder& b, Vec2 foot, float size, Color colour, unsigned seed) {
    Points r;
    // Seven points sweep the upper half circle from 0 to 180 degrees, and closing the polygon
    // gives a flat base at foot height. The radius varies between 0.7 and 1.0 of size, and heights
    // are squashed to 0.8 so the rock looks settled.
    for (int i = 0; i < 7; ++i) {
        float a = 3.14159f * static_cast<float>(i) / 6.0f;
        float rad = size * (0.7f + 0.3f * hash01(seed, i));
        r.push_back(foot + Vec2{std::cos(a) * rad, std::sin(a) * rad * 0.8f});
    }
    b.fill(r, colour);
}

// ---------------------------------------------------------------- layers

VectorArt skyArt(int index, const Theme& t) {
    ArtBuilder b("bg/" + std::to_string(index) + "/sky");
    // Each neighbouring pair of sky colours gets 16 bands, so a theme with three colours has 32
    // and one with four has 48. The gradient covers the whole view and has to be drawn before the
    // sky feature.
    b.verticalGradient({kLeft, kBottom}, {kRight, kTop}, t.sky, 16);
    switch (t.skyFeature) {
        case Sky::sun:
            // Low on the right, clear of the labels along the top edge.
            b.radialGlow({8.6f, 3.4f}, 1.6f, 0.8f, withAlpha(t.sunColour, 0.0f), withAlpha(t.sunColour, 0.5f),
                         4);
            b.plain(circle({8.6f, 3.4f}, 0.75f, 36), t.sunColour);
            break;
        case Sky::lowSun:
            // The glow is laid down first and fades to zero alpha at its rim; the solid disc then
            // covers its centre. Both calls repeat the same position test and must stay in step.
            b.radialGlow({index == 1 ? -7.0f : 6.5f, -0.4f}, 3.2f, 1.4f, withAlpha(t.sunColour, 0.0f),
                         withAlpha(t.sunColour, 0.45f), 5);
            b.plain(circle({index == 1 ? -7.0f : 6.5f, -0.4f}, 1.3f, 40), t.sunColour);
            break;
        case Sky::moon: {
            for (int i = 0; i < 46; ++i) {
                // Each property has its own seed, so position, size and brightness vary
                // independently. Reusing one seed would tie them together and line the stars up
                // along a diagonal. Heights run from -1 to just under 7, above most of the land.
                Vec2 at{kLeft + 26.0f * hash01(91u, i), -1.0f + 8.0f * hash01(92u, i)};
                float s = 0.04f + 0.06f * hash01(93u, i);
                b.plain(star(at, s, s * 0.35f, 4, 0.0f),
                        withAlpha(rgb(0xFFF8E0), 0.6f + 0.4f * hash01(94u, i)));
            }
            b.radialGlow({6.0f, 4.2f}, 1.5f, 0.7f, withAlpha(t.sunColour, 0.0f),
                         withAlpha(t.sunColour, 0.25f), 3);
            // The crescent is one polygon made of two arcs. The outer arc runs from 60 to 300
            // degrees round the left side, and the inner one comes back from 255 to 105 on a
            // centre shifted right. The reversed direction matters: with both arcs running the
            // same way, the outline would cross itself.
            Points moon = arcPath({6.0f, 4.2f}, 0.7f, 60.0f, 300.0f, 24);
            Points inner = arcPath({6.35f, 4.3f}, 0.55f, 255.0f, 105.0f, 18);
            moon.insert(moon.end(), inner.begin(), inner.end());
            b.plain(moon, t.sunColour);
            break;
        }
        case Sky::storm: {
            for (int i = 0; i < 70; ++i) {  // slanted rain
                Vec2 at{kLeft + 26.0f * hash01(81u, i), kBottom + 15.0f * hash01(82u, i)};
                b.plain(band({at, at + Vec2{-0.18f, -0.7f}}, 0.012f, 0.012f), rgb(0xB8C4D0, 0.35f));
            }
            Points bolt{{3.2f, 6.8f}, {2.7f, 5.0f},  {3.2f, 5.1f}, {2.5f, 3.0f},
                        {3.6f, 5.4f}, {3.05f, 5.3f}, {3.7f, 6.8f}};
            b.plain(bolt, withAlpha(t.sunColour, 0.9f));
            break;
        }
        case Sky::embers:
            for (int i = 0; i < 40; ++i) {
                Vec2 at{kLeft + 26.0f * hash01(71u, i), -3.0f + 10.0f * hash01(72u, i)};
                b.plain(circle(at, 0.03f + 0.05f * hash01(73u, i), 8),
                        withAlpha(t.sunColour, 0.5f + 0.5f * hash01(74u, i)));
            }
            break;
    }
    return std::move(b).build();
}

VectorArt farArt(int index, const Theme& t) {
    const unsigned seed = 100u + static_cast<unsigned>(index);
    ArtBuilder b("bg/" + std::to_string(index) + "/far");
    // Pulls the far colour 35% toward the horizon colour, so the rearmost land looks paler with
    // distance.
    const Color haze = mix(t.farColour, t.sky.back(), 0.35f);
    switch (t.far) {
        case Far::hills:
            b.plain(landBelow(ridge(-0.6f, 1.4f, seed)), haze);
            // The offset seed gives the front ridge a different shape; with the same seed it would
            // repeat the waves of the one behind it.
            b.plain(landBelow(ridge(-1.6f, 1.0f, seed + 7u)), t.farColour);
            break;
        case Far::pines: {
            Points line = ridge(-1.0f, 0.6f, seed);
            b.plain(landBelow(line), t.farColour);
            ArtBuilder trees("");
            // Trees share the land's colour and are sunk 0.1 into it, so ridge and trees read as
            // one silhouette. Their x times ten, cut to an int, serves as the hash index; steps of
            // 0.55 keep those indices distinct.
            for (float x = kLeft; x < kRight; x += 0.55f) {
                float size = 1.1f + 0.7f * hash01(seed, static_cast<int>(x * 10.0f));
                Vec2 foot{x, heightAt(line, x) - 0.1f};
                trees.plain({foot + Vec2{-0.4f * size, 0.0f}, foot + Vec2{0.4f * size, 0.0f},
                             foot + Vec2{0.0f, 1.6f * size}},
                            t.farColour);
            }
            b.add(std::move(trees).build());
            break;
        }
        case Far::mesas: {
            b.plain(landBelow(ridge(-2.2f, 0.3f, seed)), haze);
            const float xs[] = {-9.5f, -3.0f, 4.5f, 10.0f};
            const float ws[] = {2.6f, 1.8f, 3.2f, 2.0f};
            const float hs[] = {1.4f, 2.4f, 1.8f, 1.1f};
            for (int i = 0; i < 4; ++i) {
                // A mesa is a trapezoid whose foot sticks out 0.6 on each side. The second one,
                // with x -3.0, width 1.8 and height 2.4, has its flat top from -3.9 to -2.1 at y
                // 0.6. The strip drawn next darkens its top 0.2.
                Points mesa{{xs[i] - ws[i] * 0.5f - 0.6f, -2.6f},
                            {xs[i] + ws[i] * 0.5f + 0.6f, -2.6f},
                            {xs[i] + ws[i] * 0.5f, hs[i] - 1.8f},
                            {xs[i] - ws[i] * 0.5f, hs[i] - 1.8f}};
                b.plain(mesa, t.farColour);
                b.plain(rect({xs[i] - ws[i] * 0.5f, hs[i] - 2.0f}, {xs[i] + ws[i] * 0.5f, hs[i] - 1.8f}),
                        darker(t.farColour, 0.18f));
            }
            break;
        }
        case Far::mountains:
        case Far::volcanoes: {
            const bool volcano = t.far == Far::volcanoes;
            Points line{{kLeft, -1.5f}};
            struct Peak {
                Vec2 top;
                Vec2 left;
                Vec2 right;
            };
            std::vector<Peak> peaks;
            for (int i = 0; i < 6; ++i) {
                // Peaks sit 4.4 apart and shift by at most 0.8 either way, with a valley 2.2 to
                // the right of each. The next peak is therefore more than 0.6 past that valley, or
                // 0.15 for a crater's rim, so the skyline never doubles back between peaks. A
                // larger shift would break that.
                float x = kLeft + 2.0f + 4.4f * static_cast<float>(i) + (hash01(seed, i) - 0.5f) * 1.6f;
                float h = (volcano ? 2.0f : 1.6f) + 2.2f * hash01(seed + 1u, i);
                // Has to be read before the peak is added, while the last point is still the
                // valley on the left. The snow cap needs that valley to follow the slope.
                Vec2 before = line.back();
                if (volcano) {  // flat crater tops
                    line.push_back({x - 0.45f, h});
                    line.push_back({x - 0.2f, h - 0.25f});
                    line.push_back({x + 0.2f, h - 0.25f});
                    line.push_back({x + 0.45f, h});
                } else {
                    line.push_back({x, h});
                }
                Vec2 after{x + 2.2f, -0.8f + 0.8f * hash01(seed + 2u, i)};
                line.push_back(after);
                peaks.push_back({{x, h}, before, after});
            }
            line.push_back({kRight, -1.5f});
            b.plain(landBelow(line), t.farColour);
            for (const Peak& p : peaks) {
                if (volcano) {  // lava running down from the crater
                    // The stream starts on the crater floor, 0.25 below the rim, and narrows as it
                    // runs down.
                    b.plain(band({p.top + Vec2{-0.1f, -0.25f}, p.top + Vec2{-0.35f, -1.4f},
                                  p.top + Vec2{-0.2f, -2.6f}},
                                 0.07f, 0.02f),
                            t.accent);
                    b.plain(circle(p.top + Vec2{0.0f, -0.15f}, 0.35f, 16), withAlpha(t.accent, 0.35f));
                    continue;
                }
                // The cap follows both slopes down a fixed drop, with a ragged lower edge.
                const float drop = 0.8f;
                // The fraction is the drop divided by the slope's height, so the cap ends 0.8
                // below the summit: a peak at 3.0 over a valley at -0.5 gives 0.8 / 3.5, about
                // 0.23, and a point at y 2.2. For a slope shorter than the drop, the inner max
                // holds the fraction at 1 and the cap ends in the valley.
                Vec2 l = Vec2::lerp(p.top, p.left, std::min(drop / std::max(p.top.y - p.left.y, drop), 1.0f));
                Vec2 r =
                    Vec2::lerp(p.top, p.right, std::min(drop / std::max(p.top.y - p.right.y, drop), 1.0f));
                Points cap{p.top,
                           r,
                           Vec2::lerp(p.top, r, 0.55f) + Vec2{-0.05f, -0.22f},
                           p.top + Vec2{0.0f, -drop * 0.75f},
                           Vec2::lerp(p.top, l, 0.55f) + Vec2{0.05f, -0.22f},
                           l};
                b.plain(cap, index == 7 ? mix(t.farColour, rgb(0xC8D0DA), 0.45f) : rgb(0xF4F8FC));
            }
            break;
        }
    }
    return std::move(b).build();
}

VectorArt nearArt(int index, const Theme& t) {
    const unsigned seed = 200u + static_cast<unsigned>(index);
    ArtBuilder b("bg/" + std::to_string(index) + "/near", sceneryInk(t));
    Points line = ridge(-2.6f, 0.7f, seed);
    // The line is replaced before anything is drawn, because the land and the foot heights below
    // must both use the same ridge.
    if (t.near == Near::dunes) line = ridge(-2.5f, 0.5f, seed, 0.3f);
    b.plain(landBelow(line), t.nearColour);
    const Color trunk = darker(t.nearColour, 0.5f);
    // Keep the middle of the field clear, where the arrows fly, and dress the sides.
    const float spots[] = {-11.2f, -9.6f, -8.3f, -4.4f, 1.8f, 5.2f, 8.1f, 10.6f};
    for (int i = 0; i < 8; ++i) {
        // Shifts each spot by up to 0.3 either way. The foot is then sunk 0.15 into the land so
        // that no gap shows on sloping ground.
        float x = spots[i] + (hash01(seed, i) - 0.5f) * 0.6f;
        Vec2 foot{x, heightAt(line, x) - 0.15f};
        float size = 0.9f + 0.5f * hash01(seed + 3u, i);
        switch (t.near) {
            case Near::trees:
                roundTree(b, foot, size, trunk, i % 2 ? t.accent : lighter(t.accent, 0.15f));
                break;
            case Near::autumnTrees:
                roundTree(b, foot, size, trunk,
                          i % 3 == 0 ? rgb(0xC23A1E) : (i % 3 == 1 ? t.accent : rgb(0xE8B030)));
                break;
            case Near::pines:
                // The snow colour is not used when the last argument is false, so passing the
                // accent twice has no effect on the picture.
                pine(b, foot, size * 1.2f, t.accent, t.accent, false);
                break;
            case Near::snowPines:
                pine(b, foot, size * 1.2f, t.accent, rgb(0xF4F8FC), true);
                break;
            case Near::dunes:
                // Cacti take the even spots and bare trees, below, the odd ones, so these two
                // themes have four plants instead of eight.
                if (i % 2 == 0) cactus(b, foot, size, t.accent);
                break;
            case Near::bareHills:
                if (i % 2 == 1) bareTree(b, foot, size * 1.3f, darker(t.nearColour, 0.45f));
                break;
            case Near::rocks:
                rock(b, foot, 0.35f * size, darker(t.nearColour, 0.25f), seed + static_cast<unsigned>(i));
                break;
        }
    }
    return std::move(b).build();
}

VectorArt cloudArt(int index, int k, const Theme& t) {
    ArtBuilder b("bg/" + std::to_string(index) + "/cloud_" + std::to_string(k));
    const float w = 1.5f + 0.45f * static_cast<float>(k);
    // Multiplying the index by 7 keeps the seeds of different backgrounds apart as long as k stays
    // below 7.
    const unsigned seed = 300u + static_cast<unsigned>(index * 7 + k);
    // The shade uses the same seed as the cloud above it, so it is an identical shape shifted
    // right and down, and only a thin rim of it shows.
    b.plain(cloudOutline({0.08f, -0.06f}, w, w * 0.5f, 4 + k, seed), t.cloudShade);
    b.plain(cloudOutline({0.0f, 0.0f}, w, w * 0.5f, 4 + k, seed), t.cloud);
    // The highlight's alpha scales with the cloud's own: a cloud at 0.8 gets a highlight at 0.4,
    // so it does not stand out on translucent clouds.
    b.plain(ellipse({-w * 0.15f, w * 0.1f}, {w * 0.18f, w * 0.07f}, 16),
            withAlpha(lighter(t.cloud, 0.5f), 0.5f * t.cloud.a));
    return std::move(b).build();
}

VectorArt groundArt(int index, const Theme& t) {
    ArtBuilder b("bg/" + std::to_string(index) + "/ground", sceneryInk(t));
    const float top = kGroundTop;
    b.plain(rect({kLeft, kBottom}, {kRight, top - 0.3f}), t.groundBody);
    // A darker seam further down and some stones, so the soil is not one flat block.
    Points seam = ridge(top - 1.6f, 0.25f, 400u + static_cast<unsigned>(index), 0.5f);
    b.plain(landBelow(seam), t.groundDeep);
    for (int i = 0; i < 14; ++i) {
        // Adding the index to the seed moves the stones per background, while depth and size use
        // fixed seeds. With ten backgrounds these seeds end at 419, just short of the 420 used for
        // depth; an eleventh would share it and tie x to depth.
        Vec2 at{kLeft + 26.0f * hash01(410u + static_cast<unsigned>(index), i),
                top - 0.7f - 2.2f * hash01(420u, i)};
        b.plain(ellipse(at, {0.14f + 0.12f * hash01(430u, i), 0.08f + 0.05f * hash01(440u, i)}, 12),
                mix(t.groundBody, t.groundDeep, 0.6f));
    }
    // The top band with a scalloped lower edge; its upper edge is flat at the standing height.
    Points topBand{{kLeft, top}, {kLeft, top - 0.3f}};
    // The scallops dip 0.36 to 0.42 below the top while the soil starts at 0.3, so the two overlap
    // and no sky shows between them. A step of 0.5 is exact in floating point, so this loop needs
    // no tolerance.
    for (float x = kLeft; x <= kRight; x += 0.5f)
        topBand.push_back({x + 0.25f, top - 0.36f - 0.06f * hash01(450u, static_cast<int>(x * 4.0f))});
    topBand.push_back({kRight, top - 0.3f});
    topBand.push_back({kRight, top});
    b.fill(topBand, t.groundTop, Outline{darker(t.groundTop, 0.45f), 0.03f});
    b.plain(rect({kLeft, top - 0.08f}, {kRight, top}), lighter(t.groundTop, 0.2f));
    for (int i = 0; i < 24; ++i) {  // tufts on the surface
        float x = kLeft + 26.0f * hash01(460u + static_cast<unsigned>(index), i);
        Points tuft{{x - 0.09f, top - 0.02f},
                    {x - 0.05f, top + 0.12f},
                    {x, top + 0.02f},
                    {x + 0.04f, top + 0.16f},
                    {x + 0.09f, top - 0.02f}};
        b.plain(tuft, darker(t.groundTop, 0.18f));
    }
    if (index == 0 || index == 4) {  // meadow flowers, fallen leaves
        for (int i = 0; i < 30; ++i) {
            // Keeps flowers and leaves between 0.05 and 0.25 below the surface, inside the top
            // band.
            Vec2 at{kLeft + 26.0f * hash01(480u + static_cast<unsigned>(index), i),
                    top - 0.05f - 0.2f * hash01(481u, i)};
            if (index == 0) {
                b.plain(circle(at, 0.045f, 8), i % 3 ? rgb(0xFFF4C0) : rgb(0xF08AB0));
            } else {
                b.plain(ellipse(at, {0.07f, 0.03f}, 10, 40.0f * hash01(482u, i) - 20.0f),
                        i % 3 == 0 ? rgb(0xC23A1E) : (i % 3 == 1 ? rgb(0xE0782A) : rgb(0xE8B030)));
            }
        }
    }
    if (index == 9) {  // lava cracks in the basalt
        for (int i = 0; i < 7; ++i) {
            // Starts cracks from -11.5 in steps of 3.6 plus up to 1.2, so even the last one, with
            // its sideways run, ends before the right edge.
            float x = kLeft + 1.5f + 3.6f * static_cast<float>(i) + hash01(470u, i) * 1.2f;
            float y = top - 0.5f - 1.2f * hash01(471u, i);
            float s = 0.6f + 0.6f * hash01(472u, i);
            Points crack{{x, y},
                         {x + 0.3f * s, y - 0.35f * s},
                         {x + 0.1f * s, y - 0.7f * s},
                         {x + 0.45f * s, y - 1.0f * s}};
            b.plain(band(crack, 0.06f * s, 0.008f), t.accent);
        }
    }
    return std::move(b).build();
}

// The top edge is y = 0 and runs from -1.1 to 1.1, and the body hangs below it, so whoever places
// the picture positions that top edge.
VectorArt platformArt(int index, const Theme& t) {
    ArtBuilder b("bg/" + std::to_string(index) + "/platform", Outline{darker(t.groundDeep, 0.5f), 0.035f});
    const float half = 1.1f;
    switch (t.platform) {
        case Platform::planks: {  // timber stained by the season's light
            Color wood = mix(rgb(0x9A6536), t.groundTop, 0.25f);
            // The posts go first so that the deck covers their upper ends.
            for (float x : {-0.8f, 0.8f})
                b.fill(rect({x - 0.07f, -0.8f}, {x + 0.07f, 0.0f}), darker(wood, 0.4f));
            b.fill(roundedRect({-half, -0.22f}, {half, 0.0f}, 0.04f), wood);
            for (float x : {-0.55f, 0.0f, 0.55f})
                b.plain(band({{x, -0.2f}, {x, -0.02f}}, 0.012f, 0.012f), darker(wood, 0.4f));
            break;
        }
        case Platform::ice:
            b.fill({{-half, 0.0f},
                    {half, 0.0f},
                    {0.8f, -0.4f},
                    {0.3f, -0.55f},
                    {0.0f, -0.9f},
                    {-0.3f, -0.5f},
                    {-0.85f, -0.35f}},
                   rgb(0xBFE6F5, 0.95f));
            b.plain({{-0.9f, -0.05f}, {-0.2f, -0.05f}, {-0.7f, -0.3f}}, withAlpha(rgb(0xFFFFFF), 0.7f));
            // Drawn last, so the slab covers the block's upper edge and the top of the highlight.
            b.fill(rect({-half, -0.08f}, {half, 0.0f}), rgb(0xF4F8FC));
            break;
        default: {
            // Earth keeps the theme's grass or sand on top. Stone and basalt both use soil mixed
            // 40% toward grey, and basalt also swaps its body for a fixed dark colour.
            Color top = t.platform == Platform::earth ? t.groundTop : mix(t.groundBody, rgb(0x9A9A9A), 0.4f);
            Color body = t.platform == Platform::basalt ? rgb(0x2A2222) : t.groundBody;
            Points chunk{{-half, 0.0f}, {half, 0.0f},    {1.0f, -0.3f},  {0.6f, -0.5f},  {0.35f, -0.85f},
                         {0.0f, -0.6f}, {-0.3f, -0.95f}, {-0.6f, -0.5f}, {-1.0f, -0.32f}};
            b.fill(chunk, body);
            b.fill(roundedRect({-half, -0.16f}, {half, 0.0f}, 0.05f), top);
            if (t.platform == Platform::basalt)
                b.plain(band({{-0.4f, -0.25f}, {-0.1f, -0.5f}, {0.2f, -0.4f}}, 0.035f, 0.01f), t.accent);
            break;
        }
    }
    return std::move(b).build();
}

}  // namespace

std::string_view backgroundTheme(int index) {
    // The range check has to come before the cast, since a negative index would turn into a huge
    // array position.
    if (index < 0 || index >= kBackgroundCount) return "";
    return themes()[static_cast<size_t>(index)].name;
}

const std::vector<std::string_view>& backgroundParts() {
    // This list decides which parts the library draws, so a new part needs an entry here as well
    // as a branch in backgroundArt(). The clouds are spelled out, so raising kCloudsPerBackground
    // past three needs more names here.
    static const std::vector<std::string_view> parts{"sky",     "far",     "near",   "cloud_0",
                                                     "cloud_1", "cloud_2", "ground", "platform"};
    return parts;
}

VectorArt backgroundArt(int index, std::string_view part) {
    if (index < 0 || index >= kBackgroundCount) return {};
    const Theme& t = themes()[static_cast<size_t>(index)];
    if (part == "sky") return skyArt(index, t);
    if (part == "far") return farArt(index, t);
    if (part == "near") return nearArt(index, t);
    if (part == "ground") return groundArt(index, t);
    if (part == "platform") return platformArt(index, t);
    // Cloud names are matched by building each candidate, so only numbers below
    // kCloudsPerBackground are accepted. An unknown part gets a default picture instead of an
    // error.
    for (int k = 0; k < kCloudsPerBackground; ++k) {
        if (part == "cloud_" + std::to_string(k)) return cloudArt(index, k, t);
    }
    return {};
}

std::vector<BackgroundPiece> backgroundLayout(int index) {
    if (index < 0 || index >= kBackgroundCount) return {};
    const std::string prefix = "bg/" + std::to_string(index) + "/";
    // These layers are drawn in view coordinates, so they all sit at the origin. The platform is
    // left out of the layout.
    std::vector<BackgroundPiece> pieces{
        {prefix + "sky", {0.0f, 0.0f}, -100, false},
        {prefix + "far", {0.0f, 0.0f}, -90, false},
        {prefix + "near", {0.0f, 0.0f}, -70, false},
        {prefix + "ground", {0.0f, 0.0f}, -60, false},
    };
    // Clouds high in the sky, spread so they do not bunch up when they start drifting.
    const Vec2 cloudSpots[] = {{-7.5f, 4.6f}, {-1.0f, 5.6f}, {5.0f, 3.4f}, {10.0f, 5.2f}, {1.5f, 2.6f}};
    const int cloudCount = index == 7 ? 5 : 4;  // the storm is overcast
    for (int i = 0; i < cloudCount; ++i) {
        // Clouds share the value -80, between the far land at -90 and the near land at -70. The
        // remainder reuses the pictures when there are more spots than kinds: with three kinds,
        // the fourth cloud is cloud_0 again.
        pieces.push_back(
            {prefix + "cloud_" + std::to_string(i % kCloudsPerBackground), cloudSpots[i], -80, true});
    }
    return pieces;
}

}  // namespace art
