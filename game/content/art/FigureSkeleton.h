#pragma once
// The jointed figures of the four fighter kinds: which limbs there are, how they hang together and
// where worn pieces attach. The battle builds one object per limb from this table (and turns the
// same objects into a ragdoll), so the pictures in FigureArt and these numbers must agree.
//
// Frames. The figure's own frame has its origin on the ground between the feet, y up; a standing
// figure is about 2.2 units tall. Every limb has a frame of its own whose origin is its joint
// (pivot). The torso is the root: its pivot (the hip) is given in the figure's frame; every other
// pivot is given in its parent's frame with all rotations at zero. In a limb's frame the limb
// runs from the origin along `direction` for `length` units: arms and legs hang down (0, -1), the
// torso and the head point up (0, 1).
//
// Rotations are degrees counter-clockwise, each relative to the parent. `restRotation` gives the
// standing pose; `minAngle`..`maxAngle` bound that relative rotation for the ragdoll's hinges
// (with a reference angle of zero). A limb's collider is the capsule of radius width / 2 along its
// direction from width / 2 to length - width / 2 (the head's is all but a circle).
//
// Facing. The player's archer faces right (+x), every enemy faces left: enemy tables and limb
// pictures are already mirrored, so no negative scale is needed (physics bodies cannot mirror).
// Limb names keep the right-facing meaning: the `_l` limbs are the near ones, drawn in front.
// Worn pieces (hats, weapons, ...) are drawn facing right; a slot with `flipX` asks the renderer
// to mirror its picture.
#include <array>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace art {

// Member names of KIND_OF_CHARACTER.
enum class FigureKind { character, enemy_magic, enemy_archer, enemy_soldier };
inline constexpr std::array<FigureKind, 4> kFigureKinds{FigureKind::character, FigureKind::enemy_magic,
                                                        FigureKind::enemy_archer, FigureKind::enemy_soldier};
std::string_view figureKindName(FigureKind kind);

enum class Limb {
    torso,
    head,
    upper_arm_l,
    lower_arm_l,
    upper_arm_r,
    lower_arm_r,
    upper_leg_l,
    lower_leg_l,
    upper_leg_r,
    lower_leg_r,
};
inline constexpr int kLimbCount = 10;
std::string_view limbName(Limb limb);

enum class Slot { hat, shield, weapon, armor, cloak };
inline constexpr int kSlotCount = 5;
std::string_view slotName(Slot slot);

struct LimbSpec {
    Limb limb;
    std::optional<Limb> parent;  // empty only for the torso
    nock::Vec2 pivot;            // the joint: in the parent's frame (the torso's: in the figure's)
    nock::Vec2 direction;        // unit vector along the limb in its own frame
    float length;                // joint to far end (hand, sole, crown)
    float width;                 // thickness, for the collider
    float restRotation;          // standing pose, degrees relative to the parent
    float minAngle;              // hinge limits of the relative rotation, degrees
    float maxAngle;
    int sortOrder;  // drawing order inside the figure (higher is in front)
};

struct SlotSpec {
    Slot slot;
    Limb limb;            // the limb the piece rides on
    nock::Vec2 position;  // attachment point in the limb's frame
    float rotation;       // degrees relative to the limb, so that the piece sits right in the rest pose
    float scale;          // uniform scale of the piece's picture
    bool flipX;           // mirror the (right-facing) piece picture
    int sortOrder;        // same scale as LimbSpec::sortOrder
};

struct FigureSkeleton {
    FigureKind kind;
    int facing;                              // +1 faces right, -1 faces left
    std::array<LimbSpec, kLimbCount> limbs;  // parents come before their children
    std::array<SlotSpec, kSlotCount> slots;  // in Slot order
    Limb attackLimb;                         // where shots leave: the bow hand, the staff tip
    nock::Vec2 attackPoint;                  // in attackLimb's frame
    float height;                            // ground to crown in the rest pose
    nock::Vec2 centre;                       // middle of the body: where ice and the boss ring go

    const LimbSpec& limb(Limb which) const;
    const SlotSpec& slot(Slot which) const { return slots[static_cast<size_t>(which)]; }
};

const FigureSkeleton& figureSkeleton(FigureKind kind);

// World-free placement of every limb in the rest pose, in the figure's frame.
struct LimbPose {
    nock::Vec2 position;  // the joint
    float rotation;       // absolute degrees
};
std::array<LimbPose, kLimbCount> restPose(const FigureSkeleton& skeleton);
// The same for any relative rotations (by Limb), as an animation or a ragdoll leaves them.
std::array<LimbPose, kLimbCount> poseFor(const FigureSkeleton& skeleton,
                                         const std::array<float, kLimbCount>& localRotations);
// A point of a limb's frame carried into the figure's frame with the given pose.
nock::Vec2 toFigure(const LimbPose& pose, nock::Vec2 local);

}  // namespace art
