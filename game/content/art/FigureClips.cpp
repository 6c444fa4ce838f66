#include "game/content/art/FigureClips.h"

#include <algorithm>
#include <vector>

namespace art {

using nock::AnimationClip;
using nock::AnimatorController;
using nock::Keyframe;

namespace {

// One limb's motion as offsets from its rest rotation, for the right-facing figure.
struct Swing {
    Limb limb;
    std::vector<Keyframe> offsets;
};

// A worn piece turned on its own, so the hand can move while the piece keeps its angle.
struct PieceSwing {
    Slot slot;
    std::vector<Keyframe> offsets;
};

std::shared_ptr<const AnimationClip> makeClip(const FigureSkeleton& sk, const char* name, float length, bool loop,
                                              const std::vector<Swing>& swings,
                                              const std::vector<PieceSwing>& pieces = {}) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    for (const PieceSwing& piece : pieces) {
        const SlotSpec& slot = sk.slot(piece.slot);
        std::vector<Keyframe> keys;
        for (const Keyframe& k : piece.offsets) keys.push_back({k.time, slot.rotation + static_cast<float>(sk.facing) * k.value});
        clip->rotate(limbPath(sk, slot.limb) + "/" + std::string(slotName(piece.slot)), std::move(keys));
    }
    for (const Swing& swing : swings) {
        const LimbSpec& spec = sk.limb(swing.limb);
        std::vector<Keyframe> keys;
        for (const Keyframe& k : swing.offsets) {
            // Mirrored figures turn the other way; the hinge limits hold during play as well.
            float value = spec.restRotation + static_cast<float>(sk.facing) * k.value;
            if (spec.parent) value = std::clamp(value, spec.minAngle, spec.maxAngle);  // the torso has no hinge
            keys.push_back({k.time, value});
        }
        clip->rotate(limbPath(sk, swing.limb), std::move(keys));
    }
    // Every other limb is held at rest, so no clip inherits the last pose of the one before.
    for (const LimbSpec& spec : sk.limbs) {
        bool moved = std::any_of(swings.begin(), swings.end(), [&](const Swing& s) { return s.limb == spec.limb; });
        if (!moved) clip->rotate(limbPath(sk, spec.limb), {{0.0f, spec.restRotation}});
    }
    return clip;
}

// Positive offsets turn counter-clockwise: for a right-facing torso that leans back.
std::vector<Swing> idleSwings() {
    return {{Limb::torso, {{0.0f, 0.0f}, {0.8f, -1.5f}, {1.6f, 0.0f}}},
            {Limb::head, {{0.0f, 0.0f}, {0.8f, 2.5f}, {1.6f, 0.0f}}},
            {Limb::upper_arm_l, {{0.0f, 0.0f}, {0.8f, 1.5f}, {1.6f, 0.0f}}}};
}

std::vector<Swing> walkSwings(bool armsSwing) {
    std::vector<Swing> s{
        {Limb::upper_leg_l, {{0.0f, 18.0f}, {0.4f, -22.0f}, {0.8f, 18.0f}}},
        {Limb::lower_leg_l, {{0.0f, 0.0f}, {0.2f, -8.0f}, {0.4f, -35.0f}, {0.6f, -10.0f}, {0.8f, 0.0f}}},
        {Limb::upper_leg_r, {{0.0f, -22.0f}, {0.4f, 18.0f}, {0.8f, -22.0f}}},
        {Limb::lower_leg_r, {{0.0f, -35.0f}, {0.2f, -10.0f}, {0.4f, 0.0f}, {0.6f, -8.0f}, {0.8f, -35.0f}}},
        {Limb::torso, {{0.0f, -2.0f}, {0.2f, 0.0f}, {0.4f, -2.0f}, {0.6f, 0.0f}, {0.8f, -2.0f}}},
    };
    if (armsSwing) s.push_back({Limb::upper_arm_r, {{0.0f, 20.0f}, {0.4f, -20.0f}, {0.8f, 20.0f}}});
    return s;
}

std::vector<Swing> shotSwings() {
    // Draw the string back, loose, settle; the bow arm kicks a little on release.
    return {{Limb::upper_arm_r, {{0.0f, 0.0f}, {0.12f, -18.0f}, {0.18f, 8.0f}, {0.4f, 0.0f}}},
            {Limb::lower_arm_r, {{0.0f, 0.0f}, {0.12f, 8.0f}, {0.18f, -35.0f}, {0.4f, 0.0f}}},
            {Limb::upper_arm_l, {{0.0f, 0.0f}, {0.18f, 4.0f}, {0.4f, 0.0f}}}};
}

std::vector<Swing> spellSwings() {
    // Staff raised high, then thrust toward the target.
    return {{Limb::upper_arm_l, {{0.0f, 0.0f}, {0.2f, 45.0f}, {0.35f, 10.0f}, {0.6f, 0.0f}}},
            {Limb::lower_arm_l, {{0.0f, 0.0f}, {0.2f, 15.0f}, {0.35f, -10.0f}, {0.6f, 0.0f}}},
            {Limb::torso, {{0.0f, 0.0f}, {0.2f, 4.0f}, {0.35f, -6.0f}, {0.6f, 0.0f}}}};
}

// The staff stays nearly upright while the arm lifts it (the arm's turn taken back), then leans
// its orb toward the target on the thrust.
std::vector<PieceSwing> staffSwings() {
    return {{Slot::weapon, {{0.0f, 0.0f}, {0.2f, -50.0f}, {0.35f, -25.0f}, {0.6f, 0.0f}}}};
}

std::vector<Swing> strikeSwings() {
    // Wind the weapon back over the shoulder, chop down and forward, recover.
    return {{Limb::upper_arm_r, {{0.0f, 0.0f}, {0.25f, -40.0f}, {0.45f, 110.0f}, {0.6f, 0.0f}}},
            {Limb::lower_arm_r, {{0.0f, 0.0f}, {0.25f, 10.0f}, {0.45f, -60.0f}, {0.6f, 0.0f}}},
            {Limb::torso, {{0.0f, 0.0f}, {0.25f, 5.0f}, {0.45f, -10.0f}, {0.6f, 0.0f}}}};
}

std::vector<Swing> hitSwings() {
    return {{Limb::torso, {{0.0f, 0.0f}, {0.08f, 8.0f}, {0.3f, 0.0f}}},
            {Limb::head, {{0.0f, 0.0f}, {0.08f, 12.0f}, {0.3f, 0.0f}}}};
}

}  // namespace

std::string limbPath(const FigureSkeleton& skeleton, Limb limb) {
    std::string path(limbName(limb));
    for (std::optional<Limb> up = skeleton.limb(limb).parent; up; up = skeleton.limb(*up).parent) {
        path = std::string(limbName(*up)) + "/" + path;
    }
    return path;
}

std::shared_ptr<const AnimationClip> figureClip(FigureKind kind, std::string_view name) {
    const FigureSkeleton& sk = figureSkeleton(kind);
    const bool archer = kind == FigureKind::character || kind == FigureKind::enemy_archer;
    if (name == "idle") return makeClip(sk, "idle", 1.6f, true, idleSwings());
    if (name == "walk") return makeClip(sk, "walk", 0.8f, true, walkSwings(!archer));
    const bool mage = kind == FigureKind::enemy_magic;
    if (name == "throw" || name == "attack") {
        const char* clipName = name == "throw" ? "throw" : "attack";
        if (archer) return makeClip(sk, clipName, 0.4f, false, shotSwings());
        if (mage) return makeClip(sk, clipName, 0.6f, false, spellSwings(), staffSwings());
        return makeClip(sk, clipName, 0.6f, false, strikeSwings());
    }
    if (name == "hit") return makeClip(sk, "hit", 0.3f, false, hitSwings());
    return nullptr;
}

std::shared_ptr<const AnimatorController> figureController(FigureKind kind) {
    using nock::Condition;
    auto ctl = std::make_shared<AnimatorController>();
    ctl->addFloat("speed").addTrigger("throw").addTrigger("attack").addTrigger("hit");
    for (const char* state : {"idle", "walk", "throw", "attack", "hit"}) ctl->addState(state, figureClip(kind, state));
    ctl->addTransition({"idle", "walk", {{"speed", Condition::Greater, 0.1f}}});
    ctl->addTransition({"walk", "idle", {{"speed", Condition::Less, 0.1f}}});
    for (const char* once : {"throw", "attack", "hit"}) {
        ctl->addTransition({AnimatorController::kAnyState, once, {{once, Condition::If}}});
        ctl->addTransition({once, "idle", {}, true});
    }
    return ctl;
}

}  // namespace art
