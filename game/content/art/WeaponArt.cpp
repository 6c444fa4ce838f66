/*
 * Draws bows, soldier weapons, fireballs and arrows as vector pictures and hands them out by
 * member name. weaponArt looks the name up in kWeapons and runs the drawing function found there;
 * arrowArt uses the position of a bow in that same table to pick its colours from arrowStyles, so
 * the two tables must stay in step. Most bows first compute a Bow, the line and thickness of the
 * limbs, and then pass it to shared helpers for string, limbs and grip. The order of the drawing
 * calls matters throughout, because later shapes cover the ends and joins of earlier ones. Nothing
 * is cached here: a call draws the picture anew.
 */
#include "game/content/art/WeaponArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "game/content/art/ArtKit.h"
#include "game/content/art/Palette.h"

namespace art {

using namespace palette;

namespace {

// ---------------------------------------------------------------- bows

struct Bow {
    // Runs in one direction through the grip, which lies at its middle; upperHalf depends on that.
    Points path;                // lower tip -> grip -> upper tip
    // Must stay as long as path, since the two are handed to band together.
    std::vector<float> widths;  // half width at each path point
    // Not always the end of the path: on a recurved bow the tip curls on past this point. The
    // lower tie is the same point with y negated.
    Vec2 upperNock;             // where the string is tied
};

// The lower half mirrors the upper one and the whole line is smoothed at once, so the grip has no
// kink; widths swell from the tips to the grip. `steps` 1 keeps the corners (crystal, lightning).
Bow bowFromUpper(const Points& upperThrough, int steps, float gripHalf, float tipHalf, Vec2 upperNock) {
    Points through;
    // The loop stops at index 1, so the grip point at index 0 is not mirrored and appears once in
    // the joined line. Four upper points thus give 3 + 4 = 7. The input must run from the grip to
    // the tip and hold at least two points, or n - 1 below could be 0.
    for (size_t i = upperThrough.size(); i-- > 1;) through.push_back({upperThrough[i].x, -upperThrough[i].y});
    through.insert(through.end(), upperThrough.begin(), upperThrough.end());
    Bow bow;
    bow.path = steps > 1 ? smoothPath(through, steps) : through;
    const size_t n = bow.path.size();
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        // The value is 0 at both tips and 1 at the grip, and the power of 0.6 keeps the limbs
        // stout for longer than a straight taper. A quarter of the way along, 0.5 becomes about
        // 0.66, so with a grip of 0.05 and a tip of 0.018 the half width there is about 0.039.
        float swell = std::pow(1.0f - std::fabs(2.0f * t - 1.0f), 0.6f);
        bow.widths.push_back(tipHalf + (gripHalf - tipHalf) * swell);
    }
    bow.upperNock = upperNock;
    return bow;
}

// A classic curved limb: leaves the grip upward, bows back to the tip, optionally curls forward
// along a quarter circle (a tighter turn would fold the stroke over itself).
Bow curvedBow(float halfHeight, float depth, float gripHalf, float tipHalf, float recurve = 0.0f) {
    Points through{
        {0.0f, 0.0f}, {0.05f, halfHeight * 0.35f}, {0.0f, halfHeight * 0.72f}, {-depth, halfHeight}};
    // The two extra points lie on a circle of radius recurve around (-depth + recurve,
    // halfHeight): the first at 45 degrees, where 1 - 0.71 = 0.29, the second at its top. With
    // depth 0.24, height 0.56 and recurve 0.13 the tip ends at (-0.11, 0.69).
    if (recurve > 0.0f) {
        through.push_back({-depth + recurve * 0.29f, halfHeight + recurve * 0.71f});
        through.push_back({-depth + recurve, halfHeight + recurve});
    }
    // The string is tied where the curl begins, not at the curled tip, so the recurve stands free
    // beyond it.
    return bowFromUpper(through, 6, gripHalf, tipHalf, {-depth, halfHeight});
}

// Gives the line from about the grip to the upper tip, the direction markAlong needs for its
// normals to point to the bow's back. It returns a copy, so the decorating lambdas can use it
// independently of the Bow.
Points upperHalf(const Bow& bow) {
    return Points(bow.path.begin() + static_cast<long>(bow.path.size() / 2), bow.path.end());
}

// Both ends share the x of upperNock, which makes the string vertical. Call it before the limbs
// are drawn, so that they cover its ends. It passes its own thin outline, because the usual one
// would be wider than the string itself.
void drawString(ArtBuilder& b, const Bow& bow, Color colour = kString) {
    Vec2 top = bow.upperNock;
    b.fill(band({{top.x, -top.y}, top}, 0.011f, 0.011f), colour, Outline{kInk, 0.012f});
}

void drawLimbs(ArtBuilder& b, const Bow& bow, Color wood, Color highlight) {
    b.fill(band(bow.path, bow.widths), wood);
    // The highlight follows the same path at 30 percent of the width, so it tapers together with
    // the limb. The shift of 0.012 moves it toward the bow's back.
    std::vector<float> thin;
    for (float w : bow.widths) thin.push_back(w * 0.3f);
    Points shine = moved(bow.path, {0.012f, 0.0f});
    b.plain(band(shine, thin), withAlpha(highlight, 0.55f));
}

// Goes on after the limbs, since it covers the middle of the bow. The three lacing strips climb by
// 0.04 from left to right and sit at the centre and at 45 percent of the half height above and
// below it.
void drawGrip(ArtBuilder& b, Color colour, float halfWidth = 0.055f, float halfHeight = 0.11f) {
    b.fill(roundedRect({-halfWidth, -halfHeight}, {halfWidth + 0.01f, halfHeight}, 0.03f), colour);
    for (float y : {-halfHeight * 0.45f, 0.0f, halfHeight * 0.45f})
        b.plain(band({{-halfWidth + 0.01f, y - 0.02f}, {halfWidth, y + 0.02f}}, 0.008f, 0.008f),
                darker(colour, 0.35f));
}

// Points at fractions of the upper limb, with the outward normal (toward the bow's back, +x side).
struct LimbMark {
    Vec2 at;
    Vec2 normal;
};
// The normal is the tangent turned clockwise by 90 degrees: where the limb runs straight up, (0,
// 1) gives (1, 0). On a line running downward it would point to the string side instead, so pass
// the upper half and let onBothLimbs do the mirroring.
LimbMark markAlong(const Points& upper, float t) {
    Vec2 tangent;
    Vec2 at = pointAlong(upper, t, &tangent);
    return {at, Vec2{tangent.y, -tangent.x}};
}

// Draws the same decoration on the upper limb and mirrored on the lower limb.
void onBothLimbs(ArtBuilder& b, const std::function<void(ArtBuilder&)>& drawUpper) {
    // The callback runs once, on a scratch builder that starts with the outline of the target. It
    // should draw at positive y; the result is added as it is and again with y negated. Offsets
    // such as "up" therefore become "down" on the lower limb, which keeps decorations pointing to
    // their own tip.
    ArtBuilder upper("", b.outline());
    drawUpper(upper);
    VectorArt top = std::move(upper).build();
    b.add(top);
    b.add(transformed(top, {0.0f, 0.0f}, 0.0f, {1.0f, -1.0f}));
}

// The member must be spelled as in kWeapons, because the lookup goes by the table while the
// finished picture carries the name given here. The callback is run before the function returns.
VectorArt bowPicture(const std::string& member, const std::function<void(ArtBuilder&)>& draw) {
    ArtBuilder b("weapon/" + member, ink());
    draw(b);
    return std::move(b).build();
}

VectorArt bowDefault() {  // plain wooden short bow
    return bowPicture("weapon_defaul", [](ArtBuilder& b) {
        // The tips land at (-0.26, 0.55) and (-0.26, -0.55), so the string runs along x = -0.26.
        Bow bow = curvedBow(0.55f, 0.26f, 0.05f, 0.018f);
        drawString(b, bow);
        drawLimbs(b, bow, kWood, kWoodPale);
        drawGrip(b, kLeather);
    });
}

VectorArt bowLong() {  // tall longbow with horn nocks
    return bowPicture("weapon_2", [](ArtBuilder& b) {
        Bow bow = curvedBow(0.75f, 0.2f, 0.045f, 0.016f);
        drawString(b, bow);
        drawLimbs(b, bow, kWoodPale, kWhite);
        onBothLimbs(b, [&](ArtBuilder& u) {
            // The limb ends at (-0.2, 0.75); the horn piece runs from 0.7 to 0.78 and so caps the
            // tip.
            u.fill(capsule({-0.2f, 0.7f}, {-0.2f, 0.78f}, 0.03f, 0.02f), kBone);
        });
        drawGrip(b, kGreenDark);
    });
}

VectorArt bowRecurve() {  // tips curl forward
    return bowPicture("weapon_3", [](ArtBuilder& b) {
        Bow bow = curvedBow(0.56f, 0.24f, 0.055f, 0.02f, 0.13f);
        drawString(b, bow);
        drawLimbs(b, bow, kWoodDark, kWood);
        // The curl ends at (-0.11, 0.69), so this bead of radius 0.032 covers the tip. Changing
        // the curvedBow numbers means moving it too.
        onBothLimbs(b, [&](ArtBuilder& u) { u.fill(circle({-0.11f, 0.68f}, 0.032f, 12), kRedDark); });
        drawGrip(b, kRed);
    });
}

VectorArt bowFeathered() {  // hunter's bow with feathers dangling from the grip
    return bowPicture("weapon_4", [](ArtBuilder& b) {
        Bow bow = curvedBow(0.6f, 0.27f, 0.05f, 0.018f);
        drawString(b, bow);
        drawLimbs(b, bow, rgb(0xB07A45), kWoodPale);
        drawGrip(b, kLeatherDark);
        // The cord ends at (0.14, -0.32). The feathers hang from there, and the red bead comes
        // last at that very point to hide where they meet.
        b.fill(band({{0.04f, -0.06f}, {0.1f, -0.2f}, {0.14f, -0.32f}}, 0.01f, 0.01f), kLeather);
        b.fill(ellipse({0.1f, -0.45f}, {0.045f, 0.13f}, 16, 12.0f), rgb(0xE8E0CC));
        b.fill(ellipse({0.2f, -0.42f}, {0.04f, 0.12f}, 16, -10.0f), rgb(0x3F6FB0));
        b.fill(circle({0.14f, -0.32f}, 0.035f, 12), kRed);
    });
}

VectorArt bowCompound() {  // straight limbs, a machined riser and wheels at the tips
    return bowPicture("weapon_5", [](ArtBuilder& b) {
        // This bow has no curved path, so it builds no Bow and draws its own two strings. They lie
        // at x = -0.3 and -0.2, both within the wheels, which span -0.34 to -0.18 and are drawn
        // afterwards over the string ends.
        b.fill(band({{-0.3f, -0.6f}, {-0.3f, 0.6f}}, 0.01f, 0.01f), rgb(0x222222), Outline{});
        b.fill(band({{-0.2f, -0.63f}, {-0.2f, 0.63f}}, 0.008f, 0.008f), rgb(0x444444), Outline{});
        onBothLimbs(b, [](ArtBuilder& u) {
            u.fill(band({{0.0f, 0.28f}, {-0.26f, 0.6f}}, 0.045f, 0.03f), rgb(0x2C2F33));
            u.fill(circle({-0.26f, 0.62f}, 0.08f, 20), kSteel);
            u.fill(circle({-0.26f, 0.62f}, 0.028f, 10), kSteelDark);
        });
        // The limbs start at y = 0.28 and the riser reaches 0.36, so drawing it after them hides
        // their roots.
        b.fill(roundedRect({-0.05f, -0.36f}, {0.08f, 0.36f}, 0.04f), kSteelDark);
        b.plain(roundedRect({-0.01f, 0.08f}, {0.05f, 0.26f}, 0.02f), rgb(0x2C2F33));
        b.plain(roundedRect({-0.01f, -0.26f}, {0.05f, -0.08f}, 0.02f), rgb(0x2C2F33));
        drawGrip(b, rgb(0x1E1E1E), 0.05f, 0.07f);
        b.fill(circle({0.12f, 0.16f}, 0.035f, 12), kRed);  // sight pin
    });
}

VectorArt bowHorn() {  // Cupid's-bow double curve in horn with dark bands
    return bowPicture("weapon_6", [](ArtBuilder& b) {
        // The line swings out to x = 0.1, back to -0.19 and forward again to -0.08. The string is
        // tied at the last point here, so the limbs cross its line on the way; drawing them later
        // puts them in front.
        Bow bow = bowFromUpper({{0.0f, 0.0f},
                                {0.1f, 0.17f},
                                {0.07f, 0.4f},
                                {-0.12f, 0.53f},
                                {-0.19f, 0.62f},
                                {-0.16f, 0.71f},
                                {-0.08f, 0.76f}},
                               6, 0.055f, 0.02f, {-0.08f, 0.76f});
        Points upper = upperHalf(bow);
        drawString(b, bow);
        drawLimbs(b, bow, kBone, kWhite);
        onBothLimbs(b, [&](ArtBuilder& u) {
            for (float t : {0.3f, 0.55f, 0.8f}) {
                LimbMark m = markAlong(upper, t);
                // Half the length of a dark band, measured across the limb: it reaches 0.05 to
                // either side of the centre line.
                Vec2 side{-m.normal.x * 0.05f, -m.normal.y * 0.05f};
                u.plain(band({m.at - side, m.at + side}, 0.018f, 0.018f), rgb(0x6B4A2A));
            }
        });
        drawGrip(b, rgb(0x6B4A2A));
    });
}

VectorArt bowSpiked() {  // bone bow with thorns along its back
    return bowPicture("weapon_7", [](ArtBuilder& b) {
        Bow bow = curvedBow(0.6f, 0.26f, 0.055f, 0.02f);
        Points upper = upperHalf(bow);
        drawString(b, bow);
        // The thorns go in before the limbs, so that the limbs cover their bases.
        onBothLimbs(b, [&](ArtBuilder& u) {
            for (float t : {0.25f, 0.5f, 0.75f}) {
                LimbMark m = markAlong(upper, t);
                // Turning the normal back by 90 degrees recovers the tangent. The thorn's base is
                // 0.1 long on the limb, and its point sits 0.16 out and 0.04 further on, so it
                // leans toward the tip.
                Vec2 along{-m.normal.y, m.normal.x};
                u.fill({m.at - along * 0.05f, m.at + m.normal * 0.16f + along * 0.04f, m.at + along * 0.05f},
                       rgb(0xCFC4A8));
            }
        });
        drawLimbs(b, bow, kBone, kWhite);
        drawGrip(b, rgb(0x3A2A2A));
        b.fill(circle({0.02f, 0.0f}, 0.04f, 12), kRed);
    });
}

VectorArt bowLeaf() {  // elven bow: slim golden-green limbs sprouting leaves
    return bowPicture("weapon_8", [](ArtBuilder& b) {
        Bow bow = curvedBow(0.66f, 0.24f, 0.045f, 0.016f, 0.08f);
        Points upper = upperHalf(bow);
        drawString(b, bow, rgb(0xE8F4D0));
        onBothLimbs(b, [&](ArtBuilder& u) {
            for (float t : {0.45f, 0.98f}) {
                LimbMark m = markAlong(upper, t);
                // The ellipse takes degrees, hence the conversion. Where the limb runs straight up
                // the normal's angle is 0 and the leaf is tilted by 30 degrees; elsewhere it turns
                // with the limb.
                float angle = std::atan2(m.normal.y, m.normal.x) * nock::kRadToDeg + 30.0f;
                u.fill(ellipse(m.at + m.normal * 0.08f, {0.1f, 0.04f}, 16, angle), kGreenLight);
                u.plain(band({m.at, m.at + m.normal * 0.15f}, 0.006f, 0.003f), kGreenDark);
            }
        });
        drawLimbs(b, bow, rgb(0xC7B25A), rgb(0xF5E9A8));
        drawGrip(b, kGreen);
    });
}

VectorArt bowCrystal() {  // angular facets of ice with a diamond at the grip
    return bowPicture("weapon_9", [](ArtBuilder& b) {
        // With steps at 1 the five points keep their corners and mirror to a path of nine. The
        // limbs are filled directly instead of through drawLimbs, because they need a blue outline
        // of their own and have facets in place of the long highlight.
        Bow bow = bowFromUpper({{0.0f, 0.0f}, {0.1f, 0.2f}, {0.05f, 0.44f}, {-0.13f, 0.58f}, {-0.23f, 0.68f}},
                               1, 0.07f, 0.02f, {-0.23f, 0.68f});
        drawString(b, bow, rgb(0xDDF6FF));
        b.fill(band(bow.path, bow.widths), kIce, Outline{rgb(0x1B3A4D), kLine});
        onBothLimbs(b, [](ArtBuilder& u) {
            u.plain({{0.03f, 0.08f}, {0.08f, 0.2f}, {0.04f, 0.38f}}, withAlpha(kWhite, 0.7f));
        });
        // Drawn over the limbs to cover the point where the two halves meet.
        b.fill({{0.0f, -0.14f}, {0.09f, 0.0f}, {0.0f, 0.14f}, {-0.09f, 0.0f}}, kIceDeep,
               Outline{rgb(0x1B3A4D), kLine});
        b.plain({{0.0f, 0.1f}, {0.05f, 0.0f}, {0.0f, -0.02f}}, withAlpha(kWhite, 0.8f));
    });
}

VectorArt bowFlame() {  // limbs licked by flame tongues
    return bowPicture("weapon_10", [](ArtBuilder& b) {
        Bow bow = curvedBow(0.6f, 0.26f, 0.055f, 0.02f);
        Points upper = upperHalf(bow);
        drawString(b, bow, kFireCore);
        onBothLimbs(b, [&](ArtBuilder& u) {
            for (float t : {0.3f, 0.6f, 0.95f}) {
                LimbMark m = markAlong(upper, t);
                // The tip is 0.1 out along the normal and 0.14 further up, so a flame rises rather
                // than sticking straight out. On the mirrored limb it points downward.
                Vec2 tip = m.at + m.normal * 0.1f + Vec2{0.0f, 0.14f};
                Points flame = smoothPath({m.at - Vec2{0.0f, 0.05f}, m.at + m.normal * 0.1f, tip}, 4);
                Points back = smoothPath(
                    {tip, m.at + m.normal * 0.02f + Vec2{0.0f, 0.06f}, m.at + Vec2{0.0f, 0.04f}}, 4);
                // The first curve ends at the tip and the second begins there, so one of the two
                // equal points is dropped before joining them into a closed outline.
                flame.insert(flame.end(), back.begin() + 1, back.end());
                u.fill(flame, kFire);
            }
        });
        drawLimbs(b, bow, rgb(0xC8321C), kFireCore);
        drawGrip(b, rgb(0x3A1A12));
    });
}

VectorArt bowDragon() {  // dark limbs carrying red wing membranes, a dragon eye at the grip
    return bowPicture("weapon_11", [](ArtBuilder& b) {
        Bow bow = curvedBow(0.64f, 0.28f, 0.055f, 0.02f);
        Points upper = upperHalf(bow);
        drawString(b, bow);
        onBothLimbs(b, [&](ArtBuilder& u) {
            Points wing;
            // First the inner edge of the membrane, from near the grip up to near the tip. The
            // limb drawn later covers this edge.
            for (float t : {0.1f, 0.35f, 0.6f, 0.85f, 0.97f}) wing.push_back(markAlong(upper, t).at);
            const float out[] = {0.3f, 0.2f, 0.27f, 0.17f, 0.22f};
            // These fractions fall, so that the outer edge runs back from the tip to the grip and
            // the outline does not cross itself. The distances in out go with them one by one;
            // alternating between long and short, they give the scalloped rim.
            const float ts[] = {0.95f, 0.78f, 0.6f, 0.42f, 0.22f};
            for (int i = 0; i < 5; ++i) {
                LimbMark m = markAlong(upper, ts[i]);
                wing.push_back(m.at + m.normal * out[i] + Vec2{0.0f, 0.08f});
            }
            u.fill(wing, rgb(0x8E2431));
        });
        drawLimbs(b, bow, rgb(0x2E4538), rgb(0x6C8F76));
        // From here on the shapes lie on one another: a dark socket, the bright eye and a narrow
        // slit. They take the place of drawGrip.
        b.fill(ellipse({0.02f, 0.0f}, {0.08f, 0.12f}, 20), rgb(0x2E4538));
        b.plain(ellipse({0.025f, 0.0f}, {0.05f, 0.07f}, 16), kFireCore);
        b.plain(ellipse({0.025f, 0.0f}, {0.012f, 0.06f}, 10), kInk);
    });
}

VectorArt bowRoyal() {  // gilded recurve with curled tips and a star gem
    return bowPicture("weapon_12", [](ArtBuilder& b) {
        Bow bow = curvedBow(0.62f, 0.26f, 0.055f, 0.02f, 0.1f);
        drawString(b, bow, kWhite);
        drawLimbs(b, bow, kGold, rgb(0xFFF2B0));
        onBothLimbs(b, [](ArtBuilder& u) {
            // The recurve ends at (-0.16, 0.72), about 0.045 from the centre of this curl, which
            // has an outer radius of 0.05, so the two join.
            u.fill(arcBand({-0.12f, 0.74f}, 0.025f, 0.05f, -90.0f, 200.0f, 12), kGoldDark);
        });
        drawGrip(b, rgb(0x7A1530));
        b.fill(star({0.05f, 0.0f}, 0.11f, 0.05f, 5), rgb(0xE0283C));
    });
}

VectorArt bowThunder() {  // zig-zag lightning limbs around a storm orb
    return bowPicture("weapon_13", [](ArtBuilder& b) {
        // The points swing from side to side, and steps at 1 keeps the corners that make it a
        // bolt; smoothing would turn it into a wave. Seven points mirror to thirteen.
        Bow bow = bowFromUpper({{0.0f, 0.0f},
                                {0.1f, 0.14f},
                                {0.02f, 0.24f},
                                {0.11f, 0.37f},
                                {-0.04f, 0.48f},
                                {0.0f, 0.56f},
                                {-0.2f, 0.7f}},
                               1, 0.05f, 0.018f, {-0.2f, 0.7f});
        drawString(b, bow, rgb(0xE6DAFF));
        b.fill(band(bow.path, bow.widths), kFireCore, Outline{kInkPurple, kLine});
        b.fill(circle({0.02f, 0.0f}, 0.09f, 20), rgb(0x7A3FD0), Outline{kInkPurple, kLine});
        b.plain(circle({0.0f, 0.03f}, 0.03f, 10), withAlpha(kWhite, 0.8f));
    });
}

VectorArt bowCrescent() {  // the bow is a crescent moon with stars at its horns
    return bowPicture("weapon_14", [](ArtBuilder& b) {
        // Made just to carry the tie point to drawString; its path and widths are not drawn.
        Bow stringOnly = bowFromUpper({{0.0f, 0.0f}, {-0.25f, 0.62f}}, 1, 0.01f, 0.01f, {-0.25f, 0.62f});
        drawString(b, stringOnly, rgb(0xE8F0FF));
        Points moon = arcPath({-0.45f, 0.0f}, 0.67f, -68.0f, 68.0f, 24);
        // The inner arc runs the other way, from 62 down to -62 degrees, so that joined to the
        // outer arc it closes the crescent without crossing. At the middle the outer arc reaches x
        // = 0.22 and the inner one 0.02, which makes the moon 0.2 thick there.
        Points inner = arcPath({-0.6f, 0.0f}, 0.62f, 62.0f, -62.0f, 24);
        moon.insert(moon.end(), inner.begin(), inner.end());
        b.fill(moon, rgb(0xCFE0F5), Outline{rgb(0x1C2440), kLine});
        // The highlight is the same crescent made narrower and shorter. At its middle it covers x
        // from 0.08 to 0.18, inside the 0.02 to 0.22 of the moon.
        b.plain(moved(scaled(moon, {0.5f, 0.8f}), {0.07f, 0.0f}), withAlpha(kWhite, 0.5f));
        b.fill(star({-0.2f, 0.63f}, 0.08f, 0.035f, 4), rgb(0xFFF3B0), Outline{rgb(0x1C2440), kFineLine});
        b.fill(star({-0.2f, -0.63f}, 0.08f, 0.035f, 4), rgb(0xFFF3B0), Outline{rgb(0x1C2440), kFineLine});
        b.fill(star({0.1f, 0.0f}, 0.07f, 0.03f, 4), rgb(0xFFF3B0), Outline{rgb(0x1C2440), kFineLine});
    });
}

// ---------------------------------------------------------------- soldier weapons

VectorArt soldierPicture(const std::string& member, const std::function<void(ArtBuilder&)>& draw) {
    // Works as bowPicture does, but with the soldiers' steel-tinted outline. These weapons stand
    // upright along y, with the place for the hand around the origin.
    ArtBuilder b("weapon/" + member, ink(kInkSteel));
    draw(b);
    return std::move(b).build();
}

// The leather wrap is centred on the origin whatever the length of the shaft, so from must be
// below -0.12 and to above 0.12 for the wood to show at both ends.
void haft(ArtBuilder& b, float from, float to, float halfWidth = 0.035f) {
    b.fill(capsule({0.0f, from}, {0.0f, to}, halfWidth, halfWidth), kWood);
    b.fill(roundedRect({-halfWidth - 0.008f, -0.12f}, {halfWidth + 0.008f, 0.12f}, 0.02f), kLeatherDark);
}

VectorArt shortSword() {
    return soldierPicture("soldier_weapon_1", [](ArtBuilder& b) {
        b.fill({{-0.05f, 0.12f}, {0.05f, 0.12f}, {0.05f, 0.82f}, {0.0f, 0.96f}, {-0.05f, 0.82f}}, kSteel);
        b.plain(band({{0.0f, 0.16f}, {0.0f, 0.8f}}, 0.012f, 0.008f), kSteelDark);
        // The guard spans y 0.07 to 0.14 and so covers the blade's lower edge at 0.12 and the
        // upper end of the handle still to come is drawn over it.
        b.fill(roundedRect({-0.17f, 0.07f}, {0.17f, 0.14f}, 0.03f), kRust);
        b.fill(roundedRect({-0.035f, -0.14f}, {0.035f, 0.08f}, 0.015f), kLeatherDark);
        b.fill(circle({0.0f, -0.17f}, 0.05f, 14), kRust);
    });
}

VectorArt handAxe() {
    return soldierPicture("soldier_weapon_2", [](ArtBuilder& b) {
        haft(b, -0.22f, 0.76f);
        // The head starts at x = 0.02, inside the shaft's half width of 0.035, so no gap shows
        // between them.
        b.fill({{0.02f, 0.5f},
                {0.16f, 0.48f},
                {0.27f, 0.36f},
                {0.31f, 0.58f},
                {0.29f, 0.8f},
                {0.17f, 0.7f},
                {0.02f, 0.7f}},
               kIron);
        b.plain(band(smoothPath({{0.28f, 0.4f}, {0.3f, 0.58f}, {0.28f, 0.76f}}, 4), 0.018f, 0.018f),
                kSteelLight);
        b.plain(circle({0.12f, 0.62f}, 0.035f, 10), kRust);
    });
}

VectorArt spear() {
    return soldierPicture("soldier_weapon_3", [](ArtBuilder& b) {
        b.fill(capsule({0.0f, -0.55f}, {0.0f, 1.12f}, 0.03f, 0.03f), kWood);
        for (int i = 0; i < 3; ++i) {  // rust-red tassel under the blade
            // x takes the values -0.05, 0 and 0.05, and the factor 1.6 spreads the lower ends to
            // -0.08, 0 and 0.08, so the strands fan out from one point.
            float x = -0.05f + 0.05f * static_cast<float>(i);
            b.fill(band({{0.0f, 1.1f}, {x * 1.6f, 0.88f}}, 0.032f, 0.02f), kRust);
        }
        // Covers the top of the shaft at 1.12 and the start of the strands at 1.1.
        b.fill(roundedRect({-0.045f, 1.08f}, {0.045f, 1.16f}, 0.02f), kSteelDark);
        Points blade = smoothPath({{0.0f, 1.14f}, {0.09f, 1.28f}, {0.0f, 1.52f}}, 5);
        Points left = smoothPath({{0.0f, 1.52f}, {-0.09f, 1.28f}, {0.0f, 1.14f}}, 5);
        // Both curves contain the base and the tip of the blade. Leaving out the first and last
        // point of the second keeps each of those corners in the outline once.
        blade.insert(blade.end(), left.begin() + 1, left.end() - 1);
        b.fill(blade, kSteel);
        b.plain(band({{0.0f, 1.18f}, {0.0f, 1.46f}}, 0.012f, 0.004f), kSteelDark);
    });
}

VectorArt mace() {
    return soldierPicture("soldier_weapon_4", [](ArtBuilder& b) {
        haft(b, -0.22f, 0.55f, 0.038f);
        // The spikes reach 0.24 and the hollows between them 0.15, so the ball of radius 0.14
        // drawn next leaves them all visible.
        b.fill(star({0.0f, 0.72f}, 0.24f, 0.15f, 8, 0.0f), kIron);
        b.fill(circle({0.0f, 0.72f}, 0.14f, 24), kSteel);
        b.plain(circle({-0.04f, 0.76f}, 0.05f, 12), withAlpha(kSteelLight, 0.9f));
        b.fill(roundedRect({-0.05f, 0.5f}, {0.05f, 0.58f}, 0.02f), kRust);
    });
}

VectorArt battleAxe() {
    return soldierPicture("soldier_weapon_5", [](ArtBuilder& b) {
        haft(b, -0.4f, 1.0f);
        Points blade =
            smoothPath({{0.03f, 0.58f}, {0.2f, 0.5f}, {0.33f, 0.72f}, {0.2f, 0.95f}, {0.03f, 0.86f}}, 5);
        b.fill(blade, kSteel);
        // The second blade is the first one mirrored across the shaft. Both begin 0.03 from the
        // centre, inside the shaft's half width, and the rust-coloured socket drawn last covers
        // the join.
        b.fill(mirroredX(blade), kSteel);
        b.fill({{-0.04f, 0.98f}, {0.0f, 1.14f}, {0.04f, 0.98f}}, kSteelDark);
        b.fill(roundedRect({-0.06f, 0.62f}, {0.06f, 0.82f}, 0.03f), kRust);
    });
}

VectorArt warHammer() {
    return soldierPicture("soldier_weapon_6", [](ArtBuilder& b) {
        haft(b, -0.3f, 0.86f);
        // Its base at x = -0.06 lies within the head, which starts at -0.08 and is drawn
        // afterwards, so the spike seems to grow out of it.
        b.fill({{-0.06f, 0.72f}, {-0.26f, 0.77f}, {-0.06f, 0.82f}}, kSteelDark);  // back spike
        b.fill(roundedRect({-0.08f, 0.64f}, {0.22f, 0.9f}, 0.04f), kIron);
        b.plain(rect({0.14f, 0.64f}, {0.2f, 0.9f}), kSteelLight);
        b.fill({{-0.035f, 0.9f}, {0.0f, 1.04f}, {0.035f, 0.9f}}, kSteelDark);
        b.fill(rect({-0.045f, 0.6f}, {0.045f, 0.66f}), kRust);
    });
}

VectorArt scimitar() {
    return soldierPicture("soldier_weapon_7", [](ArtBuilder& b) {
        Points spine = smoothPath({{0.0f, 0.12f}, {0.02f, 0.45f}, {0.1f, 0.75f}, {0.26f, 0.98f}}, 5);
        std::vector<float> widths;
        for (size_t i = 0; i < spine.size(); ++i) {
            float t = static_cast<float>(i) / static_cast<float>(spine.size() - 1);
            // The blade widens slowly over the first four fifths and then narrows to a point. The
            // factor 0.077 is what the first formula gives at t = 0.8, 0.045 + 0.032, so there is
            // no step where they meet; at 0.9 the half width is 0.0385. Change one formula and the
            // other must follow.
            widths.push_back(t < 0.8f ? 0.045f + 0.04f * t : 0.077f * (1.0f - t) / 0.2f);
        }
        b.fill(band(spine, widths), kSteel);
        b.plain(band(moved(spine, {-0.02f, 0.0f}), 0.01f, 0.004f), kSteelLight);
        b.fill(arcBand({0.0f, 0.0f}, 0.1f, 0.15f, 20.0f, 160.0f, 10), kGoldDark);
        b.fill(roundedRect({-0.035f, -0.14f}, {0.035f, 0.1f}, 0.015f), kLeatherDark);
        b.fill(circle({0.0f, -0.17f}, 0.045f, 12), kGoldDark);
    });
}

// ---------------------------------------------------------------- fireballs

VectorArt fireballYellow() {
    ArtBuilder b("weapon/fireball_yellow", ink(rgb(0x5A2A08)));
    // The glow goes in first and reaches beyond the body, whose waves are drawn over its middle.
    b.radialGlow({0.0f, 0.0f}, 0.46f, 0.34f, withAlpha(kFire, 0.0f), withAlpha(kFire, 0.35f), 3);
    b.fill(wavyCircle({0.0f, 0.0f}, 0.31f, 0.05f, 7, 0.0f), kFire);
    // One of seven waves spans about 51 degrees, so a turn of 25 puts the core's crests near the
    // hollows of the outer edge.
    b.plain(wavyCircle({0.0f, 0.0f}, 0.2f, 0.035f, 7, 25.0f), kFireCore);
    b.plain(circle({-0.04f, 0.04f}, 0.08f, 16), withAlpha(kWhite, 0.9f));
    return std::move(b).build();
}

VectorArt fireballBlue() {
    ArtBuilder b("weapon/fireball_blue", ink(rgb(0x0C1E4A)));
    const Color blue = rgb(0x3C7BFF);
    b.radialGlow({0.0f, 0.0f}, 0.46f, 0.33f, withAlpha(blue, 0.0f), withAlpha(blue, 0.35f), 3);
    b.fill(circle({0.0f, 0.0f}, 0.29f, 32), blue);
    for (int i = 0; i < 3; ++i) {  // three swirl arms: a spinning ring, unlike the yellow's flames
        // The arms start 120 degrees apart and are 110 long, which leaves gaps of 10 degrees. They
        // taper from 0.05 to nothing, and that gives the ring its direction of spin.
        float start = 120.0f * static_cast<float>(i);
        Points arm = arcPath({0.0f, 0.0f}, 0.22f, start, start + 110.0f, 10);
        b.plain(band(arm, 0.05f, 0.0f), rgb(0xA9D4FF));
    }
    b.plain(circle({0.0f, 0.0f}, 0.1f, 18), kWhite);
    return std::move(b).build();
}

VectorArt fireballFreeze() {
    ArtBuilder b("weapon/fireball_freeze", ink(rgb(0x12384C)));
    b.radialGlow({0.0f, 0.0f}, 0.44f, 0.3f, withAlpha(kIce, 0.0f), withAlpha(kIce, 0.4f), 3);
    b.fill(star({0.0f, 0.0f}, 0.36f, 0.13f, 6, 90.0f), kIce);
    // Six points lie 60 degrees apart, so the difference of 30 between the two stars sets the
    // inner points between the outer ones.
    b.plain(star({0.0f, 0.0f}, 0.2f, 0.08f, 6, 120.0f), kIceDeep);
    b.fill(regularPolygon({0.0f, 0.0f}, 0.11f, 6, 90.0f), kWhite, Outline{rgb(0x12384C), kFineLine});
    return std::move(b).build();
}

VectorArt fireballBoss() {
    ArtBuilder b("weapon/fireball_boss", ink(rgb(0x1A0508)));
    const Color red = rgb(0xD3231B);
    b.radialGlow({0.0f, 0.0f}, 0.62f, 0.46f, withAlpha(red, 0.0f), withAlpha(red, 0.4f), 3);
    // The largest body among the fireballs, with spikes out to 0.5. The dark disc drawn next is
    // the face on which the bright features show.
    b.fill(star({0.0f, 0.0f}, 0.5f, 0.34f, 11, 90.0f), red);
    b.fill(wavyCircle({0.0f, 0.0f}, 0.33f, 0.03f, 9), rgb(0x3A0A14));
    // A burning skull: hollow eyes and teeth, so the boss's shot is known at once.
    b.plain(ellipse({-0.11f, 0.06f}, {0.07f, 0.085f}, 16), kFireCore);
    b.plain(ellipse({0.11f, 0.06f}, {0.07f, 0.085f}, 16), kFireCore);
    b.plain({{-0.03f, -0.05f}, {0.03f, -0.05f}, {0.0f, 0.01f}}, kFire);
    for (int i = 0; i < 4; ++i) {
        // A tooth is 0.05 wide and the next begins 0.08 further on, leaving dark gaps of 0.03.
        float x = -0.12f + 0.08f * static_cast<float>(i);
        b.plain(rect({x, -0.2f}, {x + 0.05f, -0.13f}), kBone);
    }
    return std::move(b).build();
}

// ---------------------------------------------------------------- arrows

struct ArrowStyle {
    Color shaft;
    Color fletch;
    Color head;
    // Shape 0 has no case of its own in arrowPicture: it is drawn by the default branch, as a
    // number not listed there would be. The same holds for fletchShape in vane.
    int headShape;    // 0 leaf point, 1 broadhead, 2 crystal, 3 barbed
    int fletchShape;  // 0 straight vanes, 1 swept, 2 rounded, 3 long and low
};

// One vane above the shaft (sign 1) or below it (sign -1).
Points vane(float tail, float sign, int shape) {
    switch (shape) {
        case 1:
            return {{tail + 0.06f, 0.0f},
                    {tail + 0.22f, 0.0f},
                    {tail + 0.02f, 0.1f * sign},
                    {tail - 0.06f, 0.1f * sign}};
        case 2: {
            // Half a circle around the origin, the upper half for sign 1 and the lower for -1. It
            // is stretched before it is moved, as the scaling would otherwise shift it too. The
            // vane ends up 0.08 high and runs from tail - 0.03 to tail + 0.27.
            Points p = arcPath({0.0f, 0.0f}, 0.1f, sign > 0 ? 0.0f : 180.0f, sign > 0 ? 180.0f : 360.0f, 10);
            return moved(scaled(p, {1.5f, 0.8f}), {tail + 0.12f, 0.0f});  // a long rounded feather
        }
        case 3:
            return {{tail + 0.0f, 0.0f},
                    {tail + 0.32f, 0.0f},
                    {tail + 0.26f, 0.055f * sign},
                    {tail - 0.02f, 0.06f * sign}};
        default:
            return {{tail + 0.04f, 0.0f},
                    {tail + 0.22f, 0.0f},
                    {tail + 0.13f, 0.085f * sign},
                    {tail - 0.01f, 0.085f * sign}};
    }
}

VectorArt arrowPicture(const std::string& name, const ArrowStyle& s) {
    ArtBuilder b(name, ink(kInk, 0.028f));
    // The arrow lies along x and points right, 1.2 units long, with the origin nearer to the tip
    // than to the tail.
    const float tail = -0.72f;
    const float tip = 0.48f;
    for (float sign : {1.0f, -1.0f}) b.fill(vane(tail, sign, s.fletchShape), s.fletch);  // under the shaft
    // The shaft stops 0.12 short of the tip. The head shapes begin between 0.14 and 0.18 behind
    // the tip on the centre line, so they overlap its end; a new shape must do the same or a gap
    // will show.
    b.fill(band({{tail, 0.0f}, {tip - 0.12f, 0.0f}}, 0.022f, 0.022f), s.shaft);
    b.fill(roundedRect({tail - 0.02f, -0.03f}, {tail + 0.03f, 0.03f}, 0.01f), darker(s.shaft, 0.3f));
    switch (s.headShape) {
        case 1:
            // The back is notched: the barbs reach 0.2 behind the tip, the middle just 0.16.
            b.fill({{tip - 0.16f, 0.0f}, {tip - 0.2f, 0.09f}, {tip, 0.0f}, {tip - 0.2f, -0.09f}}, s.head);
            break;
        case 2:
            b.fill({{tip - 0.18f, 0.0f}, {tip - 0.1f, 0.06f}, {tip, 0.0f}, {tip - 0.1f, -0.06f}}, s.head);
            break;
        case 3:
            b.fill({{tip - 0.14f, 0.0f},
                    {tip - 0.19f, 0.075f},
                    {tip - 0.1f, 0.035f},
                    {tip, 0.0f},
                    {tip - 0.1f, -0.035f},
                    {tip - 0.19f, -0.075f}},
                   s.head);
            break;
        default:
            b.fill({{tip - 0.15f, 0.055f}, {tip, 0.0f}, {tip - 0.15f, -0.055f}}, s.head);
            break;
    }
    return std::move(b).build();
}

struct WeaponEntry {
    // Views a string literal, so the table owns no text and can be a compile-time constant.
    std::string_view member;
    VectorArt (*draw)();
};

// The first fourteen entries must be the bows, in the order of arrowStyles, because arrowArt uses
// one index for both tables. The order of the rest is free. The size is written out: an entry too
// many does not compile, while a size set too high would leave entries with a null draw.
constexpr std::array<WeaponEntry, 25> kWeapons{{
    {"weapon_defaul", bowDefault},    {"weapon_2", bowLong},           {"weapon_3", bowRecurve},
    {"weapon_4", bowFeathered},       {"weapon_5", bowCompound},       {"weapon_6", bowHorn},
    {"weapon_7", bowSpiked},          {"weapon_8", bowLeaf},           {"weapon_9", bowCrystal},
    {"weapon_10", bowFlame},          {"weapon_11", bowDragon},        {"weapon_12", bowRoyal},
    {"weapon_13", bowThunder},        {"weapon_14", bowCrescent},      {"fireball_yellow", fireballYellow},
    {"soldier_weapon_1", shortSword}, {"soldier_weapon_2", handAxe},   {"soldier_weapon_3", spear},
    {"soldier_weapon_4", mace},       {"soldier_weapon_5", battleAxe}, {"soldier_weapon_6", warHammer},
    {"soldier_weapon_7", scimitar},   {"fireball_blue", fireballBlue}, {"fireball_freeze", fireballFreeze},
    {"fireball_boss", fireballBoss},
}};

// The bows' arrows, in bow order: each fletched in its bow's colours.
const std::array<ArrowStyle, 14>& arrowStyles() {
    // Built on the first call and then shared by reference. Row i belongs to kWeapons[i]: the
    // third row, with its broadhead and straight red vanes, goes with weapon_3.
    static const std::array<ArrowStyle, 14> styles{{
        {kWoodPale, kGreenLight, kIron, 0, 0},
        {kWoodPale, kWhite, kIron, 0, 3},
        {kWood, kRed, kSteelDark, 1, 0},
        {kWood, rgb(0x3F6FB0), kIron, 0, 2},
        {rgb(0x2C2F33), rgb(0xFF7A1A), kSteel, 1, 1},
        {kBone, rgb(0x6B4A2A), kIron, 3, 0},
        {kBone, kRedDark, kBone, 3, 1},
        {rgb(0xC7B25A), kGreen, kGreenLight, 0, 1},
        {kIceDeep, kWhite, kIce, 2, 0},
        {rgb(0x5A2A18), kFire, kFireCore, 1, 2},
        {rgb(0x2E4538), rgb(0x8E2431), kSteelDark, 3, 3},
        {kGold, rgb(0xE0283C), kGold, 1, 3},
        {rgb(0x4A2F7A), kFireCore, rgb(0xB78CFF), 2, 1},
        {rgb(0xCFE0F5), rgb(0xFFF3B0), kWhite, 2, 2},
    }};
    return styles;
}

}  // namespace

VectorArt weaponArt(std::string_view member) {
    for (const WeaponEntry& entry : kWeapons) {
        if (entry.member == member) return entry.draw();
    }
    // An unknown member is not an error: the caller gets a picture with the expected name and no
    // shapes.
    return VectorArt{std::string("weapon/") + std::string(member), {}};
}

VectorArt arrowArt(std::string_view bowMember) {
    // The loop ends with the styles, not with kWeapons, so soldier weapons and fireballs are not
    // matched and get the empty picture below. This bound also keeps the index valid in both
    // tables.
    for (size_t i = 0; i < arrowStyles().size(); ++i) {
        if (kWeapons[i].member == bowMember) {
            return arrowPicture("arrow/" + std::string(bowMember), arrowStyles()[i]);
        }
    }
    return VectorArt{"arrow/" + std::string(bowMember), {}};
}

}  // namespace art
