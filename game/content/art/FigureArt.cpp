/*
 * Draws the fighters one limb at a time, in each limb's own coordinates and facing +x. limbArt
 * asks rightFacingLimb for the picture and mirrors it for kinds whose skeleton faces left.
 * rightFacingLimb takes the colours of the kind from lookOf, darkens them for far limbs, and hands
 * one ArtBuilder to the function for that body part. Those functions only append shapes, so the
 * order of their calls is the order from back to front. The mage's staff is a separate picture
 * that does not pass through limbArt.
 */
#include "game/content/art/FigureArt.h"

#include <cmath>
#include <string>

#include "game/content/art/ArtKit.h"
#include "game/content/art/Palette.h"

namespace art {

using namespace palette;

namespace {

// Everything that tells the kinds apart at a glance besides their shapes.
struct Look {
    // Outline colour. lookOf fills the struct by position and all nine fields are Colors, so
    // moving a field would recolour the figures without a compile error.
    Color ink;
    Color skin;
    // Also used for beards, brows and the soldier's stubble.
    Color hair;
    Color main;  // tunic, robe, sleeves
    Color mainDark;
    // Mostly laid on half transparent as a highlight; the player's collar uses it at full
    // strength.
    Color mainLight;
    Color legs;  // trousers
    Color boots;
    // For the mage this is gold, which is how the hem, rope belt and cuffs get their colour. The
    // soldier's gloves use it too.
    Color leather;  // belts, straps, bracers
};

// The switch has no default, so a compiler can warn when a new kind lacks colours. The empty Look
// at the end is reached only for a value outside the listed kinds.
Look lookOf(FigureKind kind) {
    switch (kind) {
        case FigureKind::character:
            return {kInk,        kSkin,         kHairBrown,   kGreen,  kGreenDark,
                    kGreenLight, rgb(0x7B5532), kLeatherDark, kLeather};
        case FigureKind::enemy_archer:
            return {kInkRed,   kSkinTan,      kHairBlack,    kRed,         kRedDark,
                    kRedLight, rgb(0x5A2626), rgb(0x2E1B18), rgb(0x5C3426)};
        case FigureKind::enemy_magic:
            return {kInkPurple,   kSkinPale,     kHairWhite,    kPurple, kPurpleDark,
                    kPurpleLight, rgb(0x33204F), rgb(0x241634), kGold};
        case FigureKind::enemy_soldier:
            return {kInkSteel,     kSkinTan,      kRust,         kRust,       kRustDark,
                    rgb(0xC8774A), rgb(0x6A3A22), rgb(0x2B2622), kLeatherDark};
    }
    return {};
}

// The _r limbs count as the far side for every kind, including those that limbArt mirrors:
// mirroring swaps front and back along x but not near and far.
bool isBackLimb(Limb limb) {
    return limb == Limb::upper_arm_r || limb == Limb::lower_arm_r || limb == Limb::upper_leg_r ||
           limb == Limb::lower_leg_r;
}

// Limbs on the far side are a touch darker, which reads as depth.
Look shadedFor(Look look, Limb limb) {
    // look is a copy, so darkening it leaves the caller's colours alone. Ink stays the same to
    // keep outlines even, and hair is used only on the head, which is not a back limb. Colours
    // that the part functions take straight from the palette, such as kSteel, are not darkened
    // here.
    if (!isBackLimb(limb)) return look;
    const float k = 0.16f;
    look.skin = darker(look.skin, k);
    look.main = darker(look.main, k);
    look.mainDark = darker(look.mainDark, k);
    look.mainLight = darker(look.mainLight, k);
    look.legs = darker(look.legs, k);
    look.boots = darker(look.boots, k);
    look.leather = darker(look.leather, k);
    return look;
}

// ---- torsos ----

void quiver(ArtBuilder& b, const Look& l, Color fletch) {
    // Slung behind the back, arrows peeking over the shoulder: the archer kinds' silhouette mark.
    Points body = rotated(roundedRect({-0.09f, 0.0f}, {0.09f, 0.62f}, 0.06f), 24.0f);
    // The quiver is drawn before the body, which then hides the part behind the back.
    b.fill(moved(body, {-0.06f, 0.14f}), darker(l.leather, 0.1f));
    for (int i = 0; i < 3; ++i) {
        // The feather's foot gets the same turn and shift as the quiver, so it sits on the
        // quiver's mouth. rotated works on a list, hence the single point and the [0]. For i = 1,
        // (0, 0.62) turns to about (-0.252, 0.566) and ends at (-0.312, 0.706).
        Vec2 base =
            rotated(Points{{-0.05f + 0.05f * static_cast<float>(i), 0.62f}}, 24.0f)[0] + Vec2{-0.06f, 0.14f};
        Points feather{base + Vec2{-0.045f, 0.0f}, base + Vec2{0.045f, 0.0f}, base + Vec2{-0.02f, 0.17f}};
        // The feather is built upright and turned about its own foot, so it leans with the quiver
        // without leaving its mouth.
        b.fill(rotated(feather, 24.0f, base), i == 1 ? kString : fletch);
    }
}

// Serves both the player and the enemy archer. Apart from the colours in Look, the flag changes
// only the fletching, the buckle and the collar.
void archerTorso(ArtBuilder& b, const Look& l, bool enemy) {
    quiver(b, l, enemy ? kRedLight : kGreenLight);
    // Tunic skirt with a notched hem, then the chest over it.
    Points skirt{{-0.25f, -0.12f}, {-0.14f, -0.06f}, {-0.05f, -0.13f}, {0.05f, -0.06f},
                 {0.15f, -0.13f},  {0.26f, -0.08f},  {0.21f, 0.26f},   {-0.21f, 0.26f}};
    b.fill(skirt, l.mainDark);
    // The chest reaches down to 0.17 - 0.215 = -0.045, so it covers the skirt's straight top edge
    // at 0.26 and leaves the notched hem showing.
    b.fill(capsule({0.0f, 0.17f}, {0.0f, 0.5f}, 0.215f, 0.19f), l.main);
    b.plain(capsule({0.07f, 0.3f}, {0.07f, 0.52f}, 0.06f, 0.05f), withAlpha(l.mainLight, 0.7f));
    // Belt and strap.
    b.fill(rect({-0.22f, 0.12f}, {0.22f, 0.21f}), l.leather);
    b.fill(roundedRect({0.07f, 0.11f}, {0.17f, 0.22f}, 0.02f), enemy ? kSteel : kGold);
    b.fill(band({{0.16f, 0.62f}, {-0.19f, 0.22f}}, 0.035f, 0.035f), darker(l.leather, 0.15f));
    // Collar.
    b.fill({{-0.12f, 0.7f}, {0.0f, 0.55f}, {0.13f, 0.7f}}, enemy ? l.mainDark : l.mainLight);
}

// Paints the robe first and lays stripe, hem, belt, star and collar over it. The robe replaces the
// skirt and chest of the other torsos.
void mageTorso(ArtBuilder& b, const Look& l) {
    // A long robe: the hem reaches the knees, so the robe, not the legs, makes the silhouette.
    Points robe{{-0.31f, -0.46f}, {0.33f, -0.46f}, {0.23f, 0.2f}, {0.2f, 0.6f},
                {0.0f, 0.72f},    {-0.2f, 0.6f},   {-0.23f, 0.2f}};
    b.fill(robe, l.main);
    b.plain({{0.05f, -0.44f}, {0.2f, -0.44f}, {0.12f, 0.3f}, {0.08f, 0.3f}}, withAlpha(l.mainLight, 0.45f));
    // Spans the same x range as the robe's bottom corners, -0.31 to 0.33; change both together.
    b.fill(rect({-0.31f, -0.46f}, {0.33f, -0.38f}), l.leather);                               // gold hem
    b.fill(band({{-0.23f, 0.16f}, {0.0f, 0.12f}, {0.23f, 0.16f}}, 0.03f, 0.03f), l.leather);  // rope belt
    b.fill(band({{0.12f, 0.13f}, {0.16f, -0.05f}}, 0.02f, 0.012f), l.leather);
    // The fine line keeps the outline from swallowing such a small shape.
    b.fill(star({0.02f, 0.4f}, 0.09f, 0.04f, 5), kGold, Outline{l.ink, kFineLine});
    b.fill({{-0.11f, 0.7f}, {0.0f, 0.52f}, {0.12f, 0.7f}}, l.mainDark);
}

// Works outward in layers: skirt, tassets, breastplate, then the belt over the breastplate's lower
// part.
void soldierTorso(ArtBuilder& b, const Look& l) {
    Points skirt{{-0.27f, -0.16f}, {0.28f, -0.16f}, {0.25f, 0.25f}, {-0.25f, 0.25f}};
    b.fill(skirt, l.main);
    for (int i = 0; i < 3; ++i) {  // split tassets over the skirt
        // Plates start at -0.22, -0.06 and 0.10 and are 0.14 wide, which leaves gaps of 0.02 and
        // ends at 0.24, inside the skirt.
        float x = -0.22f + 0.16f * static_cast<float>(i);
        b.fill(roundedRect({x, -0.14f}, {x + 0.14f, 0.14f}, 0.03f), kIron);
    }
    // Breastplate with a ridge and rivets.
    b.fill(capsule({0.0f, 0.2f}, {0.0f, 0.5f}, 0.245f, 0.22f), kSteel);
    b.plain(capsule({0.09f, 0.28f}, {0.09f, 0.52f}, 0.06f, 0.05f), withAlpha(kSteelLight, 0.85f));
    b.fill(band({{0.2f, 0.62f}, {0.14f, 0.2f}}, 0.018f, 0.018f), kSteelDark);
    for (float y : {0.24f, 0.42f, 0.6f}) b.fill(circle({-0.12f, y}, 0.025f, 10), kSteelDark);
    b.fill(rect({-0.25f, 0.1f}, {0.25f, 0.19f}), l.leather);
    b.fill(roundedRect({0.05f, 0.09f}, {0.15f, 0.2f}, 0.02f), kRust);
}

// ---- heads ----

Points hairCap(float radius) {
    // Outer arc over the crown to the nape, back along a ragged fringe inside the face circle.
    Points p = arcPath(Vec2{0.0f, 0.3f}, radius, 55.0f, 250.0f, 18);
    // These points must carry on from the arc's end at the nape and lead forward, or the outline
    // would cross itself. With radius 0.305 the arc ends near (-0.10, 0.01), and the last point
    // here, (0.13, 0.52), closes back to the arc's start near (0.17, 0.55).
    Points inner{{-0.06f, 0.12f}, {-0.1f, 0.24f}, {-0.07f, 0.36f},
                 {0.02f, 0.44f},  {0.09f, 0.47f}, {0.13f, 0.52f}};
    p.insert(p.end(), inner.begin(), inner.end());
    return p;
}

// Adds ear, eye and mouth for a head turned toward +x, so a single eye is enough. It must run
// after headBase and the hair, which would otherwise paint over it.
void face(ArtBuilder& b, const Look& l) {
    b.fill(ellipse({-0.04f, 0.27f}, {0.042f, 0.06f}, 14), darker(l.skin, 0.1f),
           Outline{l.ink, kFineLine});  // ear
    b.plain(band(arcPath({-0.04f, 0.27f}, 0.022f, 120.0f, 260.0f, 6), 0.008f, 0.008f), darker(l.skin, 0.3f));
    b.plain(ellipse({0.15f, 0.33f}, {0.032f, 0.048f}, 12), kEye);
    b.plain(circle({0.16f, 0.345f}, 0.011f, 8), kWhite);
    b.plain(band({{0.2f, 0.19f}, {0.13f, 0.175f}}, 0.012f, 0.01f), darker(l.skin, 0.35f));  // mouth
}

// The base of all four heads. The nose goes before the skull, which hides its inner part: it
// reaches x = 0.32 while the skull ends at 0.28, so about 0.04 sticks out.
void headBase(ArtBuilder& b, const Look& l) {
    b.fill(capsule({0.0f, -0.02f}, {0.0f, 0.14f}, 0.075f, 0.075f), darker(l.skin, 0.08f));  // neck
    b.fill(circle({0.265f, 0.26f}, 0.055f, 14), l.skin);                                    // nose, behind
    b.fill(circle({0.0f, 0.3f}, 0.28f, 32), l.skin);
}

void playerHead(ArtBuilder& b, const Look& l) {
    headBase(b, l);
    // The radius has to exceed the skull's 0.28, so that the hair stands out from it by 0.025.
    b.fill(hairCap(0.305f), l.hair);
    face(b, l);
    b.plain(band({{0.1f, 0.42f}, {0.21f, 0.41f}}, 0.018f, 0.014f), l.hair);  // brow
}

void enemyArcherHead(ArtBuilder& b, const Look& l) {
    // Bandana with two tails flying back: no other kind has them.
    b.fill({{-0.2f, 0.4f}, {-0.45f, 0.5f}, {-0.42f, 0.4f}, {-0.22f, 0.34f}}, l.mainDark,
           Outline{l.ink, kLine});
    // Both tails come before headBase, so the skull covers their roots near x = -0.2 and they seem
    // to be tied behind the head.
    b.fill({{-0.22f, 0.36f}, {-0.44f, 0.28f}, {-0.38f, 0.22f}, {-0.2f, 0.3f}}, l.mainDark,
           Outline{l.ink, kLine});
    headBase(b, l);
    b.fill(hairCap(0.3f), l.hair);
    // The outer radius of 0.305 just passes the hair's 0.3, so the cloth lies over the hair
    // instead of showing a rim of it.
    b.fill(arcBand({0.0f, 0.3f}, 0.2f, 0.305f, 25.0f, 200.0f, 18), l.main);
    face(b, l);
    b.plain(band({{0.09f, 0.41f}, {0.22f, 0.385f}}, 0.02f, 0.014f), l.hair);        // scowl
    b.plain(band({{0.1f, 0.27f}, {0.22f, 0.23f}}, 0.008f, 0.008f), rgb(0xA0523E));  // war paint
}

void mageHead(ArtBuilder& b, const Look& l) {
    headBase(b, l);
    // Bald crown with puffs of white hair over the ears, and a long pointed beard.
    for (float deg : {160.0f, 192.0f, 222.0f}) {
        float a = deg * nock::kDegToRad;
        // The puffs are centred 0.27 from the middle of the skull, just inside its edge, so about
        // half of each stands out at the back of the head.
        b.fill(circle(Vec2{0.27f * std::cos(a), 0.3f + 0.27f * std::sin(a)}, 0.068f, 14), l.hair);
    }
    Points beard{{0.27f, 0.2f},  {0.2f, 0.06f},  {0.14f, -0.3f}, {0.04f, -0.02f},
                 {-0.06f, 0.1f}, {0.02f, 0.16f}, {0.15f, 0.22f}};
    // The beard goes before face, which then draws the mouth on top of it. The brow and moustache
    // follow after face to stay in front.
    b.fill(beard, l.hair);
    b.plain(band({{0.18f, 0.14f}, {0.14f, -0.1f}}, 0.012f, 0.006f), darker(l.hair, 0.15f));
    face(b, l);
    b.fill(band({{0.08f, 0.4f}, {0.16f, 0.43f}, {0.25f, 0.4f}}, 0.03f, 0.02f), l.hair,
           Outline{l.ink, kFineLine});
    b.fill(band({{0.17f, 0.24f}, {0.28f, 0.23f}, {0.33f, 0.2f}}, 0.02f, 0.012f), l.hair,
           Outline{l.ink, kFineLine});
}

void soldierHead(ArtBuilder& b, const Look& l) {
    headBase(b, l);
    // Shaved head with a rust stubble line, a square beard and a scar: a brawler's face.
    Points crop = arcPath(Vec2{0.0f, 0.3f}, 0.302f, 68.0f, 215.0f, 16);
    Points line{{-0.19f, 0.2f}, {-0.2f, 0.34f}, {-0.1f, 0.49f}, {0.07f, 0.56f}};
    // Joined like the fringe in hairCap: the arc runs from front to back and these points return
    // to the front, which leaves a thin cap of stubble.
    crop.insert(crop.end(), line.begin(), line.end());
    b.fill(crop, darker(l.hair, 0.25f));
    Points beard{{0.27f, 0.22f}, {0.24f, 0.06f}, {0.1f, 0.0f},   {-0.06f, 0.06f},
                 {-0.08f, 0.2f}, {0.0f, 0.14f},  {0.12f, 0.18f}, {0.2f, 0.24f}};
    b.fill(beard, l.hair);
    face(b, l);
    // Brow and scar come after face, with the scar last so that it cuts across the brow.
    b.plain(band({{0.08f, 0.4f}, {0.23f, 0.39f}}, 0.026f, 0.02f), darker(l.hair, 0.3f));
    b.plain(band({{0.06f, 0.5f}, {0.13f, 0.36f}}, 0.01f, 0.01f), rgb(0xB0604A));
}

// ---- arms ----

void upperArm(ArtBuilder& b, FigureKind kind, const Look& l) {
    // The arm hangs from the shoulder at the origin down to y = -0.34. The player and the enemy
    // archer share the default sleeve.
    switch (kind) {
        case FigureKind::enemy_magic:  // a bell sleeve that widens toward the elbow
            b.fill(capsule({0.0f, 0.0f}, {0.0f, -0.34f}, 0.085f, 0.12f), l.main);
            b.fill(band({{-0.1f, -0.38f}, {0.1f, -0.38f}}, 0.03f, 0.03f), l.leather);
            break;
        case FigureKind::enemy_soldier:  // rust sleeve under a steel pauldron
            b.fill(capsule({0.0f, -0.04f}, {0.0f, -0.34f}, 0.09f, 0.08f), l.main);
            // An inner radius of 0 turns the band into a filled sector. From -20 to 200 degrees it
            // makes a dome a little deeper than a half circle.
            b.fill(arcBand({0.0f, -0.02f}, 0.0f, 0.135f, -20.0f, 200.0f, 14), kSteel);
            // Drawn over the dome and centred lower, so it reads as a second plate overlapping the
            // arm.
            b.fill(arcBand({0.0f, -0.1f}, 0.09f, 0.125f, -15.0f, 195.0f, 12), kIron);
            break;
        default:
            b.fill(capsule({0.0f, 0.0f}, {0.0f, -0.34f}, 0.085f, 0.075f), l.main);
            b.plain(capsule({0.03f, -0.04f}, {0.03f, -0.26f}, 0.025f, 0.02f), withAlpha(l.mainLight, 0.6f));
            break;
    }
}

void lowerArm(ArtBuilder& b, FigureKind kind, const Look& l) {
    switch (kind) {
        case FigureKind::enemy_magic:
            b.fill(capsule({0.0f, 0.0f}, {0.0f, -0.28f}, 0.07f, 0.06f), l.skin);
            // Laid over the bare forearm, so the lower arm looks as if it came out of a loose
            // sleeve.
            b.fill({{-0.1f, 0.02f}, {0.1f, 0.02f}, {0.13f, -0.16f}, {-0.13f, -0.16f}}, l.main);  // wide cuff
            b.fill(rect({-0.13f, -0.2f}, {0.13f, -0.15f}), l.leather);
            break;
        case FigureKind::enemy_soldier:
            b.fill(capsule({0.0f, 0.0f}, {0.0f, -0.28f}, 0.075f, 0.065f), l.main);
            b.fill(capsule({0.0f, -0.05f}, {0.0f, -0.24f}, 0.085f, 0.08f), kSteel);
            b.plain(band({{0.035f, -0.06f}, {0.035f, -0.22f}}, 0.018f, 0.015f), withAlpha(kSteelLight, 0.9f));
            break;
        default:
            b.fill(capsule({0.0f, 0.0f}, {0.0f, -0.28f}, 0.07f, 0.06f), l.skin);
            b.fill(capsule({0.0f, -0.07f}, {0.0f, -0.22f}, 0.078f, 0.072f), l.leather);  // bracer
            break;
    }
    Color glove = kind == FigureKind::enemy_soldier ? l.leather : l.skin;
    // The hand is drawn last for every kind. It spans y -0.405 to -0.255 and so overlaps the end
    // of the forearm, which leaves no gap at the wrist.
    b.fill(circle({0.0f, -0.33f}, 0.075f, 16), glove);
}

// ---- legs ----

void upperLeg(ArtBuilder& b, FigureKind kind, const Look& l) {
    if (kind == FigureKind::enemy_magic) {
        // A slightly shorter and thinner thigh than the others have, since the robe hangs down to
        // -0.46 in front of it.
        b.fill(capsule({0.0f, 0.0f}, {0.0f, -0.42f}, 0.1f, 0.085f), l.legs);
        return;
    }
    b.fill(capsule({0.0f, 0.0f}, {0.0f, -0.45f}, 0.105f, 0.09f), l.legs);
    // Sits at the lower end of the thigh, over the round end of the leg.
    if (kind == FigureKind::enemy_soldier) b.fill(circle({0.0f, -0.45f}, 0.085f, 16), kSteel);  // knee cop
}

// Adds shaft and foot with the sole at y = -0.47; toe is the x of the front end. A curled foot
// replaces the rounded box: with toe = 0.2 the sole ends at 0.16 and the tip rises to (0.24,
// -0.36).
void boot(ArtBuilder& b, Color colour, float toe, bool curled) {
    b.fill(capsule({0.0f, -0.22f}, {0.0f, -0.38f}, 0.095f, 0.09f), colour);
    Points foot = roundedRect({-0.1f, -0.47f}, {toe, -0.35f}, 0.05f);
    if (curled)
        foot = {{-0.1f, -0.47f},       {toe - 0.04f, -0.47f}, {toe + 0.04f, -0.36f},
                {toe - 0.05f, -0.39f}, {0.0f, -0.34f},        {-0.1f, -0.36f}};
    b.fill(foot, colour);
}

void lowerLeg(ArtBuilder& b, FigureKind kind, const Look& l) {
    switch (kind) {
        case FigureKind::enemy_magic:
            b.fill(capsule({0.0f, 0.0f}, {0.0f, -0.3f}, 0.085f, 0.075f), l.legs);
            boot(b, l.boots, 0.2f, true);  // pointed slippers
            break;
        case FigureKind::enemy_soldier:  // steel greave over the shin
            b.fill(capsule({0.0f, 0.0f}, {0.0f, -0.3f}, 0.09f, 0.08f), l.legs);
            boot(b, l.boots, 0.2f, false);
            // Comes after the boot, so the steel overlaps the top of the boot's shaft.
            b.fill(capsule({0.0f, -0.06f}, {0.0f, -0.28f}, 0.095f, 0.085f), kSteel);
            b.plain(band({{0.04f, -0.08f}, {0.04f, -0.26f}}, 0.018f, 0.015f), withAlpha(kSteelLight, 0.9f));
            break;
        default:
            b.fill(capsule({0.0f, 0.0f}, {0.0f, -0.3f}, 0.09f, 0.08f), l.legs);
            boot(b, l.boots, 0.19f, false);
            b.fill(rect({-0.1f, -0.24f}, {0.1f, -0.19f}), lighter(l.boots, 0.25f));  // boot cuff
            break;
    }
}

// Picks the part function for the limb and builds the picture under the name
// "figure/<kind>/<limb>". Left and right limbs share their shapes and differ only in the shading
// chosen on the first line.
VectorArt rightFacingLimb(FigureKind kind, Limb limb) {
    const Look l = shadedFor(lookOf(kind), limb);
    ArtBuilder b(
        std::string("figure/") + std::string(figureKindName(kind)) + "/" + std::string(limbName(limb)),
        Outline{l.ink, kLine});
    switch (limb) {
        case Limb::torso:
            // The last branch takes any kind not named before it. A new kind would get the
            // player's version of the archer torso here but the soldier's head below, so both
            // chains need a branch for it.
            if (kind == FigureKind::enemy_magic)
                mageTorso(b, l);
            else if (kind == FigureKind::enemy_soldier)
                soldierTorso(b, l);
            else
                archerTorso(b, l, kind == FigureKind::enemy_archer);
            break;
        case Limb::head:
            if (kind == FigureKind::character)
                playerHead(b, l);
            else if (kind == FigureKind::enemy_archer)
                enemyArcherHead(b, l);
            else if (kind == FigureKind::enemy_magic)
                mageHead(b, l);
            else
                soldierHead(b, l);
            break;
        case Limb::upper_arm_l:
        case Limb::upper_arm_r:
            upperArm(b, kind, l);
            break;
        case Limb::lower_arm_l:
        case Limb::lower_arm_r:
            lowerArm(b, kind, l);
            break;
        case Limb::upper_leg_l:
        case Limb::upper_leg_r:
            upperLeg(b, kind, l);
            break;
        case Limb::lower_leg_l:
        case Limb::lower_leg_r:
            lowerLeg(b, kind, l);
            break;
    }
    return std::move(b).build();
}

}  // namespace

// The shapes are written for one direction only; a negative facing in the skeleton flips the
// finished picture along x, shading included.
VectorArt limbArt(FigureKind kind, Limb limb) {
    VectorArt picture = rightFacingLimb(kind, limb);
    if (figureSkeleton(kind).facing < 0) {
        // The name is saved and put back, so a mirrored limb keeps the same name whatever
        // mirroredX does with it.
        std::string name = picture.name;
        picture = mirroredX(picture);
        picture.name = name;
    }
    return picture;
}

// The staff stands along y, with the origin on its shaft near the middle. It is returned as drawn,
// with no shading or mirroring for the way its bearer faces.
VectorArt mageStaffArt() {
    ArtBuilder b("figure/enemy_magic/staff", ink(kInkPurple));
    b.fill(capsule({0.0f, -0.75f}, {0.0f, 0.86f}, 0.04f, 0.045f), kWoodDark);
    b.plain(band({{0.015f, -0.7f}, {0.015f, 0.8f}}, 0.01f, 0.01f), withAlpha(kWoodPale, 0.6f));
    // Two prongs cradle the orb.
    b.fill(band(quadPath({-0.03f, 0.84f}, {-0.2f, 0.95f}, {-0.1f, 1.16f}), 0.03f, 0.012f), kWoodDark);
    b.fill(band(quadPath({0.03f, 0.84f}, {0.2f, 0.95f}, {0.1f, 1.16f}), 0.03f, 0.012f), kWoodDark);
    // The glow goes behind the orb and is twice as wide, 0.24 against 0.12, so it shows as a halo.
    b.radialGlow({0.0f, 1.02f}, 0.24f, 0.14f, withAlpha(kPurpleLight, 0.0f), withAlpha(kPurpleLight, 0.35f),
                 4);
    b.fill(circle({0.0f, 1.02f}, 0.12f, 24), rgb(0xC58CFF));
    b.plain(circle({-0.035f, 1.06f}, 0.04f, 12), withAlpha(kWhite, 0.8f));
    // The gold collar is last because it hides the feet of the prongs, which start at y = 0.84 on
    // the shaft.
    b.fill(rect({-0.06f, 0.78f}, {0.06f, 0.86f}), kGold);
    return std::move(b).build();
}

}  // namespace art
