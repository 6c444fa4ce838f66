/*
 * Holds the measurements of the four figure kinds and the arithmetic that poses them. Each kind is
 * first written down facing right, from a stance and a build, then mirrored unless it is the
 * character, and last given its height and centre. The finished tables are built together on first
 * use and shared read-only afterwards. poseFor walks a table from the torso outwards and turns
 * relative limb angles into positions and angles in the figure's frame; restPose feeds it the
 * table's own rest angles, and toFigure carries a limb's local point through the result.
 */
#include "game/content/art/FigureSkeleton.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {

using nock::Vec2;

namespace {

// How one kind stands: the relative rest rotations that differ between kinds.
struct Stance {
    // Degrees relative to the parent limb, counter-clockwise positive. stanceOf fills these by
    // position, so the order of the fields must not change.
    float upperArmL, lowerArmL, upperArmR, lowerArmR;
    float upperLegL, lowerLegL, upperLegR, lowerLegR;
};

// Sizes shared by all kinds, with a little extra bulk for the soldier.
struct Build {
    float torsoWidth = 0.42f;
    float armWidth = 0.15f;
    float legWidth = 0.19f;
};

// The legs hang from 0.02 above the hip, at 0.91, and measure 0.45 + 0.45 = 0.90, so a straight
// leg ends 0.01 above the ground line.
constexpr float kHip = 0.89f;
constexpr float kTorsoLength = 0.70f;
constexpr float kShoulderY = 0.60f;
constexpr float kHeadLength = 0.58f;
constexpr float kHeadWidth = 0.56f;
constexpr float kUpperArm = 0.36f;
constexpr float kLowerArm = 0.36f;
constexpr float kUpperLeg = 0.45f;
constexpr float kLowerLeg = 0.45f;
// The grip lies 0.03 short of the end of the 0.36 forearm.
constexpr Vec2 kHand{0.0f, -0.33f};
constexpr Vec2 kHeadCentre{0.0f, 0.30f};

constexpr Vec2 kUp{0.0f, 1.0f};
constexpr Vec2 kDown{0.0f, -1.0f};

// Limbs point down at 0 degrees, so a positive angle swings an arm forward. The archer's bow arm
// is 82 + 4 = 86, nearly level; the soldier's shield forearm is 28 + 62 = 90, exactly level.
Stance stanceOf(FigureKind kind) {
    switch (kind) {
        case FigureKind::character:
        case FigureKind::enemy_archer:  // bow arm forward, string hand drawn back to the chest
            return {82.0f, 4.0f, -100.0f, 160.0f, 12.0f, -12.0f, -10.0f, 0.0f};
        case FigureKind::enemy_magic:  // staff held up in front, the other arm at rest
            return {42.0f, 40.0f, -14.0f, 18.0f, 8.0f, -8.0f, -8.0f, 0.0f};
        case FigureKind::enemy_soldier:  // shield forearm across the front, weapon raised behind
            return {28.0f, 62.0f, -35.0f, 150.0f, 18.0f, -18.0f, -16.0f, 0.0f};
    }
    return {};
}

LimbSpec makeLimb(Limb limb, std::optional<Limb> parent, Vec2 pivot, Vec2 direction, float length,
                  float width, float rest, float minAngle, float maxAngle, int order) {
    return LimbSpec{limb, parent, pivot, direction, length, width, rest, minAngle, maxAngle, order};
}

// Entries must stay in Limb order, because restWorldRotation indexes the array by Limb, and
// parents must come before children, because poseFor and the figure builder use the parent's
// result. The elbow and knee ranges lie almost wholly on one side of zero, so elbows bend forward
// and knees backward.
std::array<LimbSpec, kLimbCount> rightFacingLimbs(FigureKind kind) {
    const Stance s = stanceOf(kind);
    Build b;
    if (kind == FigureKind::enemy_soldier) b = {0.48f, 0.17f, 0.21f};
    using L = Limb;
    return {
        makeLimb(L::torso, std::nullopt, {0.0f, kHip}, kUp, kTorsoLength, b.torsoWidth, 0.0f, 0.0f, 0.0f, 8),
        makeLimb(L::head, L::torso, {0.0f, kTorsoLength}, kUp, kHeadLength, kHeadWidth, 0.0f, -30.0f, 30.0f,
                 10),
        makeLimb(L::upper_arm_l, L::torso, {0.03f, kShoulderY}, kDown, kUpperArm, b.armWidth, s.upperArmL,
                 -170.0f, 170.0f, 14),
        makeLimb(L::lower_arm_l, L::upper_arm_l, {0.0f, -kUpperArm}, kDown, kLowerArm, b.armWidth * 0.9f,
                 s.lowerArmL, -5.0f, 170.0f, 15),
        makeLimb(L::upper_arm_r, L::torso, {-0.03f, kShoulderY}, kDown, kUpperArm, b.armWidth, s.upperArmR,
                 -170.0f, 170.0f, 1),
        makeLimb(L::lower_arm_r, L::upper_arm_r, {0.0f, -kUpperArm}, kDown, kLowerArm, b.armWidth * 0.9f,
                 s.lowerArmR, -5.0f, 170.0f, 3),
        makeLimb(L::upper_leg_l, L::torso, {0.04f, 0.02f}, kDown, kUpperLeg, b.legWidth, s.upperLegL, -40.0f,
                 100.0f, 6),
        makeLimb(L::lower_leg_l, L::upper_leg_l, {0.0f, -kUpperLeg}, kDown, kLowerLeg, b.legWidth * 0.9f,
                 s.lowerLegL, -150.0f, 5.0f, 7),
        makeLimb(L::upper_leg_r, L::torso, {-0.04f, 0.02f}, kDown, kUpperLeg, b.legWidth, s.upperLegR, -40.0f,
                 100.0f, 4),
        makeLimb(L::lower_leg_r, L::upper_leg_r, {0.0f, -kUpperLeg}, kDown, kLowerLeg, b.legWidth * 0.9f,
                 s.lowerLegR, -150.0f, 5.0f, 5),
    };
}

// Relative angles add up along the parent chain: the archer's lower_arm_l gives 4 + 82 + 0 = 86.
float restWorldRotation(const std::array<LimbSpec, kLimbCount>& limbs, Limb limb) {
    float total = 0.0f;
    std::optional<Limb> at = limb;
    while (at) {
        const LimbSpec& spec = limbs[static_cast<size_t>(*at)];
        total += spec.restRotation;
        at = spec.parent;
    }
    return total;
}

// A slot whose piece should stand at `worldRotation` when the figure is in its rest pose.
SlotSpec makeSlot(const std::array<LimbSpec, kLimbCount>& limbs, Slot slot, Limb limb, Vec2 position,
                  float worldRotation, float scale, int order) {
    // Taking off the limb's total turn leaves the local angle that cancels it. The archer's bow
    // wants 0 on a forearm at 86, so it gets -86; the soldier's weapon wants 28 on a forearm at
    // -35 + 150 = 115, so it gets -87.
    return SlotSpec{slot,  limb,  position, worldRotation - restWorldRotation(limbs, limb),
                    scale, false, order};
}

// Counter-clockwise for positive degrees: (0, 1) turned by 90 becomes (-1, 0).
Vec2 rotate(Vec2 v, float degrees) {
    float a = degrees * nock::kDegToRad;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

FigureSkeleton rightFacing(FigureKind kind) {
    FigureSkeleton sk{};
    sk.kind = kind;
    sk.facing = 1;
    sk.limbs = rightFacingLimbs(kind);
    const auto& L = sk.limbs;
    const bool soldier = kind == FigureKind::enemy_soldier;
    // Listed in Slot order, since the weapon is fetched below by its Slot value.
    sk.slots = {
        makeSlot(L, Slot::hat, Limb::head, kHeadCentre, 0.0f, 1.0f, 11),
        soldier ? makeSlot(L, Slot::shield, Limb::lower_arm_l, {0.0f, -0.16f}, 0.0f, 0.78f, 16)
                : makeSlot(L, Slot::shield, Limb::torso, {0.13f, 0.36f}, 0.0f, 0.62f, 12),
        soldier ? makeSlot(L, Slot::weapon, Limb::lower_arm_r, kHand, 28.0f, 1.0f, 2)
                : makeSlot(L, Slot::weapon, Limb::lower_arm_l, kHand, 0.0f, 1.0f, 13),
        makeSlot(L, Slot::armor, Limb::torso, {0.0f, 0.0f}, 0.0f, 1.0f, 9),
        makeSlot(L, Slot::cloak, Limb::torso, {-0.12f, 0.66f}, 0.0f, 1.0f, 0),
    };
    const SlotSpec& weapon = sk.slots[static_cast<size_t>(Slot::weapon)];
    sk.attackLimb = weapon.limb;
    // Arrows leave just in front of the bow grip; fireballs from the orb on the mage's staff.
    Vec2 inPiece = kind == FigureKind::enemy_magic ? Vec2{0.0f, 1.02f} : Vec2{0.12f, 0.0f};
    // Kept in the attack limb's frame, so it follows the arm as it moves. For the archer, (0.12,
    // 0) turned by -86 is about (0.01, -0.12), which added to the hand at (0, -0.33) gives about
    // (0.01, -0.45).
    sk.attackPoint = weapon.position + rotate(inPiece * weapon.scale, weapon.rotation);
    return sk;
}

// Reflects the figure across the vertical axis: x values and angles change sign, while scales,
// lengths and drawing orders stay.
FigureSkeleton mirrored(FigureSkeleton sk) {
    sk.facing = -sk.facing;
    for (LimbSpec& limb : sk.limbs) {
        limb.pivot.x = -limb.pivot.x;
        limb.direction.x = -limb.direction.x;
        limb.restRotation = -limb.restRotation;
        // Negating a range also swaps its ends: -5 to 170 becomes -170 to 5. The new minimum is
        // saved first because maxAngle is overwritten before minAngle is set.
        float lo = -limb.maxAngle;
        limb.maxAngle = -limb.minAngle;
        limb.minAngle = lo;
    }
    for (SlotSpec& slot : sk.slots) {
        slot.position.x = -slot.position.x;
        slot.rotation = -slot.rotation;
        slot.flipX = !slot.flipX;
    }
    sk.attackPoint.x = -sk.attackPoint.x;
    return sk;
}

FigureSkeleton finished(FigureSkeleton sk) {
    auto pose = restPose(sk);
    const LimbSpec& head = sk.limb(Limb::head);
    // The height is the tip of the head at rest, without any hat: 0.89 + 0.70 + 0.58 = 2.17, which
    // puts the centre at 1.085.
    sk.height = toFigure(pose[static_cast<size_t>(Limb::head)], head.direction * head.length).y;
    sk.centre = {0.0f, sk.height * 0.5f};
    return sk;
}

std::array<FigureSkeleton, 4> buildAll() {
    std::array<FigureSkeleton, 4> all{};
    for (FigureKind kind : kFigureKinds) {
        FigureSkeleton sk = rightFacing(kind);
        if (kind != FigureKind::character) sk = mirrored(sk);
        all[static_cast<size_t>(kind)] = finished(sk);
    }
    return all;
}

}  // namespace

// These strings are part of the picture names the figure builder looks up, so a changed spelling
// here would break those lookups.
std::string_view figureKindName(FigureKind kind) {
    switch (kind) {
        case FigureKind::character:
            return "character";
        case FigureKind::enemy_magic:
            return "enemy_magic";
        case FigureKind::enemy_archer:
            return "enemy_archer";
        case FigureKind::enemy_soldier:
            return "enemy_soldier";
    }
    return "";
}

// The list must follow the order of the Limb values. The names also become object names and the
// parts of animation paths, so clips find their limbs through them.
std::string_view limbName(Limb limb) {
    static constexpr std::array<std::string_view, kLimbCount> names{
        "torso",       "head",        "upper_arm_l", "lower_arm_l", "upper_arm_r",
        "lower_arm_r", "upper_leg_l", "lower_leg_l", "upper_leg_r", "lower_leg_r"};
    return names[static_cast<size_t>(limb)];
}

std::string_view slotName(Slot slot) {
    static constexpr std::array<std::string_view, kSlotCount> names{"hat", "shield", "weapon", "armor",
                                                                    "cloak"};
    return names[static_cast<size_t>(slot)];
}

// Searches by identity, so it does not depend on the array's order, and throws instead of
// returning a wrong limb.
const LimbSpec& FigureSkeleton::limb(Limb which) const {
    for (const LimbSpec& spec : limbs) {
        if (spec.limb == which) return spec;
    }
    throw std::out_of_range("figure has no such limb");
}

// The static is initialised once, on the first call, and the returned reference stays valid until
// the program exits.
const FigureSkeleton& figureSkeleton(FigureKind kind) {
    static const std::array<FigureSkeleton, 4> all = buildAll();
    return all[static_cast<size_t>(kind)];
}

std::array<LimbPose, kLimbCount> restPose(const FigureSkeleton& skeleton) {
    std::array<float, kLimbCount> rest{};
    for (const LimbSpec& spec : skeleton.limbs) rest[static_cast<size_t>(spec.limb)] = spec.restRotation;
    return poseFor(skeleton, rest);
}

// Angles are indexed by Limb and used as given, without applying the hinge limits.
std::array<LimbPose, kLimbCount> poseFor(const FigureSkeleton& skeleton,
                                         const std::array<float, kLimbCount>& localRotations) {
    std::array<LimbPose, kLimbCount> pose{};
    for (const LimbSpec& spec : skeleton.limbs) {  // parents first, so theirs is ready
        const float rotation = localRotations[static_cast<size_t>(spec.limb)];
        LimbPose& out = pose[static_cast<size_t>(spec.limb)];
        if (!spec.parent) {
            out = {spec.pivot, rotation};
            continue;
        }
        const LimbPose& parent = pose[static_cast<size_t>(*spec.parent)];
        // The joint is carried by the parent's pose and the angles add up: with the torso at (0,
        // 0.89) and unturned, the head's pivot (0, 0.70) lands at (0, 1.59).
        out = {toFigure(parent, spec.pivot), parent.rotation + rotation};
    }
    return pose;
}

// Turns the point first and then shifts it, because local points are measured from the limb's
// joint.
Vec2 toFigure(const LimbPose& pose, Vec2 local) {
    return pose.position + rotate(local, pose.rotation);
}

}  // namespace art
