/*
 * Turns a member name into a layered vector picture for hats, shields, armour and cloaks. A hat,
 * shield or armour name is matched against a constant table whose row holds a drawing function,
 * which builds the picture anew on each call; later shapes cover earlier ones, so the order of
 * calls inside a drawing is its depth order. Cloaks take another path: the armour name becomes a
 * 1-based index, and a switch feeds lengths, flare and a hem pattern to one shared routine. The
 * armour icon joins both results, cloak first. A name that matches no row yields a picture that
 * has a name but no shapes.
 */
#include "game/content/art/WearableArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/content/art/ArtKit.h"
#include "game/content/art/Palette.h"

namespace art {

using namespace palette;

namespace {

// ---------------------------------------------------------------- hats

// The top of the head from `fromDeg` to `toDeg`, as a dome polygon closed by its chord.
Points dome(float radius, float baseY) {
    // Finds the angle at which the circle reaches height baseY, so the closing chord lies level at
    // baseY. For radius 0.3 and baseY 0.06, asin(0.2) is about 11.5 degrees, and the arc runs from
    // 11.5 to 168.5. The clamp keeps asin inside its domain and leaves a small cap even when baseY
    // reaches the radius.
    float a = std::asin(std::clamp(baseY / radius, -0.99f, 0.99f)) * nock::kRadToDeg;
    return arcPath(kO, radius, a, 180.0f - a, 20);
}

VectorArt leatherCap() {
    // The visor is drawn before the dome, so its inner end disappears under the cap and only the
    // front part sticks out.
    ArtBuilder b("hat/hat_1", ink());
    b.fill(ellipse({0.3f, 0.08f}, {0.16f, 0.045f}, 16, -8.0f), kLeatherDark);  // short visor
    b.fill(dome(0.315f, 0.04f), kLeather);
    b.plain(band(arcPath(kO, 0.26f, 100.0f, 40.0f, 8), 0.012f, 0.012f), kLeatherDark);
    b.fill(circle({0.0f, 0.315f}, 0.04f, 10), kLeatherDark);
    return std::move(b).build();
}

VectorArt hunterHat() {
    ArtBuilder b("hat/hat_2", ink());
    // The feather goes first, tucked behind the crown.
    b.fill(ellipse({-0.2f, 0.42f}, {0.06f, 0.24f}, 20, 35.0f), kRed);
    b.plain(band({{-0.08f, 0.24f}, {-0.34f, 0.6f}}, 0.008f, 0.004f), kRedDark);
    b.fill({{0.42f, 0.08f}, {0.2f, 0.3f}, {0.02f, 0.43f}, {-0.2f, 0.34f}, {-0.46f, 0.22f}, {-0.3f, 0.06f}},
           kGreen);
    // Shares the points (0.42, 0.08) and (-0.3, 0.06) with the crown polygon, so the brim's lower
    // edge follows the hat's; move them together.
    b.fill({{0.42f, 0.08f}, {-0.3f, 0.06f}, {-0.31f, 0.14f}, {0.3f, 0.17f}}, kGreenDark);  // turned-up brim
    return std::move(b).build();
}

VectorArt kettleHelmet() {
    ArtBuilder b("hat/hat_3", ink(kInkSteel));
    b.fill(dome(0.3f, 0.06f), kIron);
    b.plain(band(arcPath(kO, 0.24f, 120.0f, 70.0f, 6), 0.025f, 0.025f), kSteelLight);
    b.fill(ellipse({0.0f, 0.07f}, {0.5f, 0.07f}, 28), kSteel);  // the wide brim is its silhouette
    for (float x : {-0.3f, -0.1f, 0.1f, 0.3f}) b.plain(circle({x, 0.07f}, 0.02f, 8), kSteelDark);
    return std::move(b).build();
}

VectorArt hornedHelmet() {
    ArtBuilder b("hat/hat_4", ink(kInkSteel));
    for (float side : {1.0f, -1.0f}) {
        // Multiplying only x by side mirrors the horn for the second pass. The root at (0.2, 0.14)
        // lies about 0.24 from the origin, inside the 0.31 dome drawn afterwards, which hides the
        // joint.
        Points horn = smoothPath(
            {{0.2f * side, 0.14f}, {0.38f * side, 0.22f}, {0.46f * side, 0.42f}, {0.4f * side, 0.62f}}, 5);
        // The end width of zero brings the horn to a point.
        b.fill(band(horn, 0.07f, 0.0f), kBone);
    }
    b.fill(dome(0.31f, 0.04f), kSteel);
    b.fill(rect({-0.31f, 0.03f}, {0.31f, 0.11f}), kGoldDark);
    b.fill(roundedRect({0.22f, -0.14f}, {0.28f, 0.1f}, 0.02f), kGoldDark);  // nose guard
    return std::move(b).build();
}

VectorArt greatHelm() {
    ArtBuilder b("hat/hat_5", ink(kInkSteel));
    // Covers the whole head: a flat-topped bucket with an eye slit, unlike any open helmet.
    b.fill(roundedRect({-0.33f, -0.3f}, {0.34f, 0.36f}, 0.1f), kSteel);
    b.plain(rect({-0.12f, -0.28f}, {-0.04f, 0.34f}), withAlpha(kSteelLight, 0.7f));
    b.fill(rect({0.04f, 0.05f}, {0.36f, 0.1f}), rgb(0x14171A), Outline{});
    for (int i = 0; i < 3; ++i)
        b.plain(circle({0.22f + 0.045f * static_cast<float>(i), -0.08f}, 0.016f, 8), rgb(0x14171A));
    b.fill(rect({0.3f, -0.3f}, {0.35f, 0.36f}), kSteelDark);  // front ridge
    return std::move(b).build();
}

VectorArt pointedHat() {
    ArtBuilder b("hat/hat_6", ink(kInkPurple));
    const Color blue = rgb(0x2E4FA8);
    // The outline climbs the front to the tip at (-0.22, 0.98), then comes down the back. Both
    // curves contain the tip, so the second is joined from its second point to avoid a duplicate
    // vertex.
    Points cone = smoothPath({{0.27f, 0.1f}, {0.16f, 0.5f}, {0.02f, 0.85f}, {-0.22f, 0.98f}}, 5);
    Points back = smoothPath({{-0.22f, 0.98f}, {-0.1f, 0.7f}, {-0.2f, 0.4f}, {-0.27f, 0.1f}}, 5);
    cone.insert(cone.end(), back.begin() + 1, back.end());
    b.fill(cone, blue);
    // Drawn after the cone to cover its straight closing edge at y = 0.1.
    b.fill(ellipse({0.0f, 0.1f}, {0.5f, 0.075f}, 28), darker(blue, 0.2f));
    b.fill(rect({-0.25f, 0.13f}, {0.26f, 0.21f}), kGold);
    b.fill(star({0.06f, 0.45f}, 0.07f, 0.03f, 5), kFireCore, Outline{kInkPurple, kFineLine});
    b.fill(star({-0.06f, 0.7f}, 0.05f, 0.022f, 5), kFireCore, Outline{kInkPurple, kFineLine});
    return std::move(b).build();
}

VectorArt crown() {
    ArtBuilder b("hat/hat_7", ink(rgb(0x3A2508)));
    Points top{{-0.26f, 0.12f}, {0.26f, 0.12f}, {0.28f, 0.46f}, {0.14f, 0.3f},
               {0.0f, 0.5f},    {-0.14f, 0.3f}, {-0.28f, 0.46f}};
    b.fill(top, kGold);
    for (Vec2 p : {Vec2{0.28f, 0.48f}, Vec2{0.0f, 0.52f}, Vec2{-0.28f, 0.48f}})
        b.fill(circle(p, 0.035f, 10), kGold);
    // Overlaps the bottom edge of the points, which sits at y = 0.12, so the band forms the
    // visible base. The three gems come later because they sit on it at y = 0.15.
    b.fill(rect({-0.26f, 0.1f}, {0.26f, 0.2f}), kGoldDark);
    b.fill(ellipse({0.0f, 0.15f}, {0.05f, 0.035f}, 12), rgb(0xD81E3A), Outline{rgb(0x3A2508), kFineLine});
    b.fill(circle({0.15f, 0.15f}, 0.028f, 10), rgb(0x2F6BDD), Outline{rgb(0x3A2508), kFineLine});
    b.fill(circle({-0.15f, 0.15f}, 0.028f, 10), rgb(0x2FAA55), Outline{rgb(0x3A2508), kFineLine});
    return std::move(b).build();
}

VectorArt crestedHelmet() {
    ArtBuilder b("hat/hat_8", ink(rgb(0x2A1A0C)));
    const Color bronze = rgb(0xC58A3C);
    // A tall brush crest from brow to nape: serrated so it reads as horsehair.
    Points crest = arcPath({0.0f, 0.16f}, 0.46f, 10.0f, 170.0f, 20);
    // Pulls every second point of the outer arc towards the arc's centre, from radius 0.46 to
    // about 0.43, which makes the teeth. The bounds leave the first and last points alone, so the
    // crest keeps its full height at both ends.
    for (size_t i = 1; i + 1 < crest.size(); i += 2)
        crest[i] = (crest[i] - Vec2{0.0f, 0.16f}) * 0.93f + Vec2{0.0f, 0.16f};
    // Runs in the opposite direction to the outer arc, so that appending it gives one closed band;
    // with the same direction the polygon would cross itself.
    Points inner = arcPath({0.0f, 0.16f}, 0.26f, 170.0f, 10.0f, 12);
    crest.insert(crest.end(), inner.begin(), inner.end());
    b.fill(crest, kRed);
    b.fill(dome(0.31f, 0.0f), bronze);
    b.fill({{0.14f, 0.02f}, {0.3f, 0.04f}, {0.26f, -0.18f}, {0.12f, -0.12f}}, bronze);  // cheek guard
    b.fill(rect({-0.31f, 0.0f}, {0.31f, 0.07f}), darker(bronze, 0.3f));
    return std::move(b).build();
}

// ---------------------------------------------------------------- shields

VectorArt buckler() {
    ArtBuilder b("shield/shield_1", ink());
    b.fill(circle(kO, 0.4f, 32), kWood);
    for (float x : {-0.2f, 0.0f, 0.2f}) b.plain(band({{x, -0.37f}, {x, 0.37f}}, 0.012f, 0.012f), kWoodDark);
    // The ring stops at 359 degrees, so its start and end edges do not coincide. It spans radii
    // 0.34 to 0.41 and therefore covers the edge of the wooden disc at 0.4.
    b.fill(arcBand(kO, 0.34f, 0.41f, 0.0f, 359.0f, 32), kIron);
    b.fill(circle(kO, 0.1f, 18), kSteel);
    return std::move(b).build();
}

VectorArt kiteShield() {
    ArtBuilder b("shield/shield_2", ink());
    const Color blue = rgb(0x2F5FA8);
    // The upper arc ends at (-0.36, 0.2), where the lower curve begins, and the lower curve ends
    // where the arc began. Both shared points are dropped from the lower curve, leaving each
    // vertex once in the closed outline.
    Points kite = arcPath({0.0f, 0.2f}, 0.36f, 0.0f, 180.0f, 16);
    Points bottom =
        smoothPath({{-0.36f, 0.2f}, {-0.28f, -0.2f}, {0.0f, -0.62f}, {0.28f, -0.2f}, {0.36f, 0.2f}}, 6);
    kite.insert(kite.end(), bottom.begin() + 1, bottom.end() - 1);
    b.fill(kite, blue);
    b.plain({{-0.36f, 0.2f}, {-0.32f, 0.02f}, {0.3f, 0.33f}, {0.25f, 0.46f}}, withAlpha(kWhite, 0.85f));
    b.outlineOnly(kite);  // the stripe must not cover the rim
    return std::move(b).build();
}

VectorArt heaterShield() {
    ArtBuilder b("shield/shield_3", ink());
    const Color red = rgb(0xB02A2A);
    // Traced from the top left corner along the top edge, down the right side to the tip and up
    // the left side. Each added curve starts on a point already present, and the last one also
    // ends on the very first point, hence the trimmed ends.
    Points heater{{-0.38f, 0.44f}, {0.0f, 0.4f}, {0.38f, 0.44f}};
    Points sides = smoothPath({{0.38f, 0.44f}, {0.36f, 0.0f}, {0.2f, -0.32f}, {0.0f, -0.5f}}, 5);
    Points left = smoothPath({{0.0f, -0.5f}, {-0.2f, -0.32f}, {-0.36f, 0.0f}, {-0.38f, 0.44f}}, 5);
    heater.insert(heater.end(), sides.begin() + 1, sides.end());
    heater.insert(heater.end(), left.begin() + 1, left.end() - 1);
    b.fill(heater, red);
    b.fill(rect({-0.06f, -0.38f}, {0.06f, 0.36f}), kGold);  // cross
    b.fill(rect({-0.3f, 0.08f}, {0.3f, 0.2f}), kGold);
    return std::move(b).build();
}

VectorArt towerShield() {
    ArtBuilder b("shield/shield_4", ink());
    b.fill(roundedRect({-0.32f, -0.56f}, {0.32f, 0.5f}, 0.07f), kWood);
    b.fill(ellipse({0.0f, 0.48f}, {0.32f, 0.1f}, 24), kWood);  // arched top
    for (float x : {-0.16f, 0.0f, 0.16f}) b.plain(band({{x, -0.54f}, {x, 0.52f}}, 0.01f, 0.01f), kWoodDark);
    for (float y : {-0.34f, 0.26f}) {
        // The straps reach 0.02 past the boards on each side and are drawn after the plank lines,
        // so the lines pass beneath them.
        b.fill(rect({-0.34f, y - 0.05f}, {0.34f, y + 0.05f}), kIron);
        for (float x : {-0.24f, 0.0f, 0.24f}) b.plain(circle({x, y}, 0.018f, 8), kSteelDark);
    }
    return std::move(b).build();
}

VectorArt ovalShield() {
    ArtBuilder b("shield/shield_5", ink(kInkSteel));
    b.fill(ellipse(kO, {0.36f, 0.52f}, 32), kSteel);
    b.fill(ellipse(kO, {0.27f, 0.42f}, 28), kIron);
    b.fill(rect({-0.04f, -0.44f}, {0.04f, 0.44f}), kSteelLight);  // ridge
    b.fill(circle(kO, 0.1f, 18), kSteelLight);
    for (int i = 0; i < 10; ++i) {
        // Ten rivets at 36 degree steps go round exactly once. Their ellipse, 0.315 by 0.47, is
        // the mean of the outer oval (0.36 by 0.52) and the inner one (0.27 by 0.42), which puts
        // them midway across the rim.
        float a = 36.0f * static_cast<float>(i) * nock::kDegToRad;
        b.plain(circle({0.315f * std::cos(a), 0.47f * std::sin(a)}, 0.018f, 8), kSteelDark);
    }
    return std::move(b).build();
}

VectorArt spikedShield() {
    ArtBuilder b("shield/shield_6", ink(kInkSteel));
    b.fill(star(kO, 0.52f, 0.36f, 8, 22.5f), kSteelDark);
    // An octagon of radius 0.4 is nowhere nearer the centre than 0.4 * cos(22.5 degrees), about
    // 0.37. That is just beyond the star's notches at 0.36, so only the spikes show around the
    // plate.
    b.fill(regularPolygon(kO, 0.4f, 8, 22.5f), rgb(0x4A4F57));
    b.plain(regularPolygon(kO, 0.3f, 8, 22.5f), rgb(0x5A606A));
    b.fill(star(kO, 0.16f, 0.07f, 4, 45.0f), kSteel);
    return std::move(b).build();
}

VectorArt sunShield() {
    ArtBuilder b("shield/shield_7", ink(rgb(0x3A2508)));
    // Two hexagons with the same rotation, 0.54 and 0.45 in radius, leave an even gold border
    // between them.
    b.fill(regularPolygon(kO, 0.54f, 6, 90.0f), kGold);
    b.fill(regularPolygon(kO, 0.45f, 6, 90.0f), rgb(0xF4EBD0));
    b.fill(star(kO, 0.3f, 0.17f, 12), kGold);
    b.fill(circle(kO, 0.13f, 20), rgb(0xD8741E));
    return std::move(b).build();
}

VectorArt dragonShield() {
    ArtBuilder b("shield/shield_8", ink(rgb(0x10241A)));
    const Color green = rgb(0x2F7A4A);
    // Each side is an arc of radius 1 centred 0.62 beyond the middle on the opposite side, so the
    // shield is 1 - 0.62 = 0.38 wide from the middle at y = 0. At 34 degrees the arc is still at x
    // = 0.21, which leaves the top and bottom blunt.
    Points right = arcPath({-0.62f, 0.0f}, 1.0f, -34.0f, 34.0f, 16);
    Points left = arcPath({0.62f, 0.0f}, 1.0f, 146.0f, 214.0f, 16);
    right.insert(right.end(), left.begin() + 1, left.end() - 1);
    b.fill(right, green);
    for (int row = 0; row < 6; ++row) {  // overlapping scales
        float y = 0.38f - 0.15f * static_cast<float>(row);
        // The top and bottom rows hold fewer scales because the shield narrows there.
        int count = row == 0 || row == 5 ? 2 : 3;
        for (int i = 0; i < count; ++i) {
            // Centres the row on x = 0: three scales fall at -0.15, 0 and 0.15, two at -0.075 and
            // 0.075.
            float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 0.15f;
            b.plain(arcBand({x, y}, 0.045f, 0.07f, 180.0f, 360.0f, 8), rgb(0x1D5233));
        }
    }
    b.outlineOnly(right);
    b.fill(ellipse({0.0f, 0.0f}, {0.06f, 0.11f}, 16), rgb(0xD8C13A));
    return std::move(b).build();
}

// ---------------------------------------------------------------- armour (torso frame)

Points vestShape(float bottom) {
    // The lower centre is kept at 0.18 or higher, so every bottom at or below -0.02 gives the same
    // shape. The rounded end reaches 0.228 below that centre: a bottom of 0.05 puts the centre at
    // 0.25 and the lowest edge near 0.02, not at 0.05 itself.
    return capsule({0.0f, std::max(bottom + 0.2f, 0.18f)}, {0.0f, 0.5f}, 0.228f, 0.2f);
}

VectorArt leatherJerkin() {
    ArtBuilder b("armor/armor_1", ink());
    b.fill(vestShape(-0.02f), kLeather);
    b.fill(rect({-0.23f, -0.02f}, {0.23f, 0.1f}), kLeatherDark);
    for (int i = 0; i < 3; ++i) {  // laces
        // Each pass draws two strips with swapped ends, which form one X of the lacing; the
        // crossings start at y = 0.2, 0.32 and 0.44.
        float y = 0.2f + 0.12f * static_cast<float>(i);
        b.plain(band({{0.1f, y}, {0.18f, y + 0.07f}}, 0.008f, 0.008f), kBone);
        b.plain(band({{0.18f, y}, {0.1f, y + 0.07f}}, 0.008f, 0.008f), kBone);
    }
    return std::move(b).build();
}

VectorArt chainmail() {
    ArtBuilder b("armor/armor_2", ink(kInkSteel));
    Points mail = vestShape(0.0f);
    // The ragged skirt goes first and reaches up to y = 0.3, well under the vest, so its top edge
    // is covered.
    b.fill({{-0.25f, -0.16f},
            {-0.15f, -0.1f},
            {-0.06f, -0.17f},
            {0.04f, -0.1f},
            {0.14f, -0.17f},
            {0.25f, -0.11f},
            {0.23f, 0.3f},
            {-0.23f, 0.3f}},
           kIron);
    b.fill(mail, kIron);
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Odd rows shift by 0.05, half the 0.1 column spacing, so the rings interlock like
            // brickwork. The lowest row, at y = -0.06, falls on the skirt.
            float x = -0.15f + 0.1f * static_cast<float>(col) + (row % 2 ? 0.05f : 0.0f);
            float y = -0.06f + 0.1f * static_cast<float>(row);
            b.plain(arcBand({x, y}, 0.018f, 0.03f, 0.0f, 359.0f, 10), kSteelDark);
        }
    }
    return std::move(b).build();
}

VectorArt scaleArmor() {
    ArtBuilder b("armor/armor_3", ink());
    const Color bronze = rgb(0x8C8A3A);
    Points body = vestShape(-0.08f);
    b.fill(body, bronze);
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 4; ++col) {
            float x = -0.16f + 0.105f * static_cast<float>(col) + (row % 2 ? 0.05f : 0.0f);
            // Rows go from the shoulders down, 0.56 to 0.01, and odd rows shift by about half a
            // column. The arcs cover only the lower side of each circle, so they read as hanging
            // scales.
            float y = 0.56f - 0.11f * static_cast<float>(row);
            b.plain(arcBand({x, y}, 0.035f, 0.055f, 190.0f, 350.0f, 8), darker(bronze, 0.35f));
        }
    }
    b.fill(rect({-0.23f, 0.1f}, {0.23f, 0.17f}), kLeatherDark);
    return std::move(b).build();
}

VectorArt platedArmor() {
    ArtBuilder b("armor/armor_4", ink(kInkSteel));
    for (int i = 0; i < 2; ++i) {  // faulds
        // The plates span -0.1 to 0 and -0.01 to 0.09. The upper one is drawn second and overlaps
        // the lower by 0.01, and the breastplate then covers the top of both.
        float y = -0.1f + 0.09f * static_cast<float>(i);
        b.fill(roundedRect({-0.25f, y}, {0.25f, y + 0.1f}, 0.03f), kIron);
    }
    b.fill(vestShape(0.05f), kSteel);
    b.plain(capsule({0.09f, 0.26f}, {0.09f, 0.5f}, 0.06f, 0.05f), withAlpha(kSteelLight, 0.85f));
    // An inner radius of zero makes this a filled sector rather than a ring. It covers 240
    // degrees, open at the bottom, and the narrower iron band is laid over its lower part.
    b.fill(arcBand({0.02f, 0.6f}, 0.0f, 0.17f, -30.0f, 210.0f, 14), kSteel);  // pauldron
    b.fill(arcBand({0.02f, 0.52f}, 0.12f, 0.165f, -25.0f, 205.0f, 12), kIron);
    return std::move(b).build();
}

VectorArt goldenArmor() {
    ArtBuilder b("armor/armor_5", ink(rgb(0x3A2508)));
    b.fill(vestShape(0.0f), kGold);
    b.plain(capsule({0.09f, 0.24f}, {0.09f, 0.48f}, 0.06f, 0.05f), withAlpha(rgb(0xFFF2B0), 0.8f));
    b.fill(star({0.02f, 0.34f}, 0.12f, 0.06f, 8), rgb(0xF6D77A));
    b.fill(circle({0.02f, 0.34f}, 0.045f, 12), rgb(0xD81E3A));
    b.fill(roundedRect({-0.19f, 0.6f}, {0.2f, 0.72f}, 0.05f), kGoldDark);  // gorget
    b.fill(rect({-0.23f, 0.08f}, {0.23f, 0.15f}), kGoldDark);
    return std::move(b).build();
}

VectorArt dragonArmor() {
    ArtBuilder b("armor/armor_6", ink(rgb(0x120708)));
    const Color plate = rgb(0x3B2A2E);
    // The back spikes are drawn before the vest so that their bases at x = -0.2 merge into it,
    // while the tips at -0.38 stand clear. The shoulder horn further down comes after the vest and
    // stays in front.
    for (float y : {0.22f, 0.4f, 0.58f})
        b.fill({{-0.2f, y}, {-0.38f, y + 0.05f}, {-0.2f, y + 0.12f}}, rgb(0x5C2A2A));
    b.fill(vestShape(-0.04f), plate);
    for (float y : {0.15f, 0.3f, 0.45f})
        b.plain(band({{-0.17f, y}, {0.0f, y - 0.04f}, {0.19f, y}}, 0.012f, 0.012f), rgb(0xE0461E));
    b.fill({{-0.04f, 0.6f}, {0.04f, 0.86f}, {0.12f, 0.6f}}, rgb(0x5C2A2A));  // shoulder horn
    return std::move(b).build();
}

// ---------------------------------------------------------------- cloaks

// Pin at the origin; the front edge drops behind the body, the back edge flares out by `flare`.
Points cloakBody(float length, float flare, const Points& hem) {
    // The outline runs from the pin down the front edge, along the hem towards the back, then up
    // the back edge to the pin. The hem must therefore be ordered front to back, as hemLine
    // returns it; the reverse order would make the polygon cross itself.
    Points p{{0.04f, 0.02f}, {0.1f, -0.1f}, {0.1f, -length * 0.6f}, {0.08f, -length}};
    p.insert(p.end(), hem.begin(), hem.end());
    // Starts at the flared corner, which is where hemLine would arrive at t = 1.
    Points back = smoothPath({{-0.24f - flare, -length + 0.04f},
                              {-0.12f - flare * 0.5f, -length * 0.45f},
                              {-0.14f, -0.08f},
                              {-0.06f, 0.03f}},
                             5);
    p.insert(p.end(), back.begin(), back.end());
    return p;
}

// A hem from x = 0.08 back to the flared end, with a shape drawn by `dip` at each step.
Points hemLine(float length, float flare, int steps, float (*dip)(int)) {
    Points hem;
    // Leaves out both end points, because cloakBody supplies the two corners. With 6 steps this
    // gives 5 points; with fewer than 2 steps the hem is empty and the corners are joined by a
    // straight line.
    for (int i = 1; i < steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        // Moves from x = 0.08 to -0.24 - flare in equal steps. For a flare of 0.12 that is 0.08 to
        // -0.36. The height rises by 0.04 over the same way, and a positive dip lowers the point.
        float x = 0.08f + (-0.24f - flare - 0.08f) * t;
        hem.push_back({x, -length + 0.04f * t - dip(i)});
    }
    return hem;
}

float flatDip(int) {
    return 0.0f;
}
float roundDip(int i) {
    // One full wave takes about 14 steps, so a 10-step hem sags first and then rises slightly once
    // the sine turns negative, from step 7.
    return 0.06f * std::sin(static_cast<float>(i) * 0.45f);
}
float dagDip(int i) {
    // Integer division changes the value every two steps: steps 2 and 3 hang low, 4 and 5 high, 6
    // and 7 low. The pairs give square tabs, where zigDip's alternation gives points.
    return (i / 2) % 2 ? 0.09f : 0.0f;
}
float zigDip(int i) {
    return i % 2 ? 0.1f : 0.0f;
}
float tornDip(int i) {
    // Passes a fixed 77 with the step index, so repeated drawings ask for the same tears.
    return hash01(77u, i) * 0.24f;
}

VectorArt cloakPicture(const std::string& member, float length, float flare, int steps, float (*dip)(int),
                       Color cloth, Outline outline) {
    ArtBuilder b("cloak/" + member, outline);
    b.fill(cloakBody(length, flare, hemLine(length, flare, steps, dip)), cloth);
    // The fold scales with length and flare, so it leans with the back edge, and it stops at 90%
    // of the length to stay above the hem. For length 1.3 and flare 0.5 it ends at (-0.37, -1.17).
    b.plain(band(smoothPath({{-0.08f, -0.1f},
                             {-0.1f - flare * 0.3f, -length * 0.5f},
                             {-0.12f - flare * 0.5f, -length * 0.9f}},
                            4),
                 0.02f, 0.035f),
            darker(cloth, 0.25f));
    b.fill(circle({0.02f, 0.0f}, 0.05f, 12), kGold);  // clasp
    return std::move(b).build();
}

VectorArt cloakFor(int index) {
    // The index is the armour's position in kArmors plus one. The names passed here are written
    // out by hand and must agree with that table.
    switch (index) {
        case 1:
            return cloakPicture("armor_1", 0.55f, 0.12f, 6, flatDip, rgb(0x8A5A32), ink());
        case 2:
            return cloakPicture("armor_2", 1.0f, 0.26f, 10, roundDip, rgb(0x7D838C), ink());
        case 3:
            return cloakPicture("armor_3", 1.2f, 0.36f, 12, dagDip, rgb(0x3E7A3A), ink());
        case 4:
            return cloakPicture("armor_4", 1.15f, 0.4f, 11, zigDip, rgb(0x2F55A0), ink());
        case 5: {
            // The finished cloak becomes the bottom layer of a second builder with the same name,
            // so that the trim, collar and spots can be laid over it.
            VectorArt cloak = cloakPicture("armor_5", 1.3f, 0.5f, 12, roundDip, rgb(0xB3202E), ink());
            ArtBuilder b(cloak.name, ink());
            b.add(cloak);
            // Uses the same step count and dip as the cloak itself, so the trim follows the waves
            // of the hem. The shorter length, 1.22 against 1.3, lifts it 0.08 above the edge.
            b.fill(band(hemLine(1.22f, 0.46f, 12, roundDip), 0.035f, 0.035f), kGold);
            b.fill(ellipse({-0.04f, -0.02f}, {0.16f, 0.08f}, 20), kWhite);  // ermine collar
            for (float x : {-0.12f, -0.04f, 0.04f}) b.plain(ellipse({x, -0.02f}, {0.012f, 0.025f}, 8), kInk);
            return std::move(b).build();
        }
        case 6:
            return cloakPicture("armor_6", 1.25f, 0.44f, 14, tornDip, rgb(0x26222A), ink(rgb(0x0A080C)));
        default:
            return {};
    }
}

// One table row: a name and the function that draws it. A row stores no picture, so the tables can
// be constexpr.
struct Entry {
    std::string_view member;
    VectorArt (*draw)();
};

constexpr std::array<Entry, 8> kHats{{{"hat_1", leatherCap},
                                      {"hat_2", hunterHat},
                                      {"hat_3", kettleHelmet},
                                      {"hat_4", hornedHelmet},
                                      {"hat_5", greatHelm},
                                      {"hat_6", pointedHat},
                                      {"hat_7", crown},
                                      {"hat_8", crestedHelmet}}};

constexpr std::array<Entry, 8> kShields{{{"shield_1", buckler},
                                         {"shield_2", kiteShield},
                                         {"shield_3", heaterShield},
                                         {"shield_4", towerShield},
                                         {"shield_5", ovalShield},
                                         {"shield_6", spikedShield},
                                         {"shield_7", sunShield},
                                         {"shield_8", dragonShield}}};

// The order matters here, unlike in the hat and shield tables: armorIndex turns the position into
// the case number used by cloakFor. Inserting or swapping rows without changing that switch would
// pair armour with the wrong cloak.
constexpr std::array<Entry, 6> kArmors{{{"armor_1", leatherJerkin},
                                        {"armor_2", chainmail},
                                        {"armor_3", scaleArmor},
                                        {"armor_4", platedArmor},
                                        {"armor_5", goldenArmor},
                                        {"armor_6", dragonArmor}}};

// Compares the whole name exactly and draws the first match. Otherwise the result carries the
// prefixed name, such as "hat/" plus the requested member, with no shapes, so a caller can still
// see what was asked for.
template <size_t N>
VectorArt lookup(const std::array<Entry, N>& table, std::string_view member, const char* prefix) {
    for (const Entry& entry : table) {
        if (entry.member == member) return entry.draw();
    }
    return VectorArt{std::string(prefix) + std::string(member), {}};
}

// Returns 1 for the first row, which keeps 0 free to mean that the name is not in the table.
int armorIndex(std::string_view member) {
    for (size_t i = 0; i < kArmors.size(); ++i) {
        if (kArmors[i].member == member) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace

VectorArt hatArt(std::string_view member) {
    return lookup(kHats, member, "hat/");
}
VectorArt shieldArt(std::string_view member) {
    return lookup(kShields, member, "shield/");
}
VectorArt armorArt(std::string_view member) {
    return lookup(kArmors, member, "armor/");
}

VectorArt cloakArt(std::string_view armorMember) {
    int index = armorIndex(armorMember);
    // Handled before cloakFor, whose default case returns a picture without a name.
    if (index == 0) return VectorArt{"cloak/" + std::string(armorMember), {}};
    return cloakFor(index);
}

VectorArt armorIconArt(std::string_view armorMember) {
    const std::string name = "armor_icon/" + std::string(armorMember);
    int index = armorIndex(armorMember);
    if (index == 0) return VectorArt{name, {}};
    // The cloak hangs from the back of the neck as on a figure; the pair is then centred.
    VectorArt icon;
    icon.name = name;
    // Moves the cloak's pin from the origin to (-0.12, 0.66) in the torso frame, just below the
    // vest's top at 0.7. It is appended before the armour so that it lies behind it.
    append(icon, transformed(cloakFor(index), {-0.12f, 0.66f}));
    append(icon, armorArt(armorMember));
    // Measured only after both parts are in place, so the shift centres the pair as a whole and
    // keeps their relative position.
    Bounds box = bounds(icon);
    icon = transformed(icon, Vec2{} - box.centre());
    // Set again because icon has just been replaced by the transformed picture.
    icon.name = name;
    return icon;
}

}  // namespace art
