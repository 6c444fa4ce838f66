/*
 * Turns short lists of key poses into animation clips for each kind of jointed figure, and wires
 * the clips into one state machine per kind. The poses hold only offsets from rest; MakeClip
 * expands them with the skeleton's rest rotations into a track for each limb. BuildAnimator picks
 * the attack clip by kind and adds the transitions, and RegisterAnimators stores the result under
 * the path that AnimatorPath gives. The tracks find their limbs by LimbPath, so those strings must
 * match the object tree that BuildFighterBody sets up.
 */
#include "game/content/fighters/FighterAnimations.h"

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"

namespace fighters {

using art::FigureKind;
using art::Limb;

namespace {

// One key of a clip: turns (degrees, for a right-facing figure) added to the rest pose of some
// limbs, and a lift of the hip.
struct PoseKey {
    // The keys of a clip are listed in rising time, the first at 0 and the last at the clip's
    // length.
    float time;
    std::vector<std::pair<Limb, float>> turns;
    float hipLift = 0.0f;
};

// A limb the key leaves out gets 0, which means its rest pose and not the value of the key before.
// If a limb is listed twice, the first entry counts.
float TurnOf(const PoseKey& _key, Limb _limb) {
    for (const auto& [limb, turn] : _key.turns)
        if (limb == _limb) return turn;
    return 0.0f;
}

// Writes one keyframe per key for each limb of the skeleton, even for limbs that no key names.
// Turns are multiplied by the skeleton's facing: with a rest rotation of 10 and a turn of 22,
// facing 1 gives 32 and facing -1 gives -12.
std::shared_ptr<nock::AnimationClip> MakeClip(FigureKind _kind, const std::string& _name, float _length,
                                              bool _loop, const std::vector<PoseKey>& _keys) {
    const art::FigureSkeleton& skeleton = art::figureSkeleton(_kind);
    auto clip = std::make_shared<nock::AnimationClip>(_name, _length, _loop);
    const float facing = static_cast<float>(skeleton.facing);
    for (const art::LimbSpec& spec : skeleton.limbs) {
        std::vector<nock::Keyframe> keys;
        keys.reserve(_keys.size());
        for (const PoseKey& key : _keys)
            keys.push_back({key.time, spec.restRotation + facing * TurnOf(key, spec.limb)});
        clip->rotate(LimbPath(_kind, spec.limb), std::move(keys));
    }
    std::vector<nock::Keyframe> hip;
    hip.reserve(_keys.size());
    // The track holds absolute local heights, so the lift is added to the torso's own pivot; a
    // bare lift would drop the hip to the root.
    const float hipY = skeleton.limb(Limb::torso).pivot.y;
    for (const PoseKey& key : _keys) hip.push_back({key.time, hipY + key.hipLift});
    clip->track(LimbPath(_kind, Limb::torso), nock::AnimProperty::PositionY, std::move(hip));
    return clip;
}

std::shared_ptr<nock::AnimationClip> Idle(FigureKind _kind) {
    return MakeClip(_kind, "idle", 2.4f, true, {{0.0f, {}}, {1.2f, {{Limb::head, 2.5f}}}, {2.4f, {}}});
}

// The left leg swings from 22 through 0 to -22 and back while the right leg mirrors it. The
// passing pose names no upper legs, so they cross at rest while the hip rises by 0.04. The last
// key repeats the first at 0.6, so the loop closes without a jump.
std::shared_ptr<nock::AnimationClip> Walk(FigureKind _kind) {
    const PoseKey stride{0.0f,
                         {{Limb::upper_leg_l, 22.0f},
                          {Limb::lower_leg_l, -5.0f},
                          {Limb::upper_leg_r, -22.0f},
                          {Limb::lower_leg_r, -22.0f}}};
    const PoseKey passing{0.15f, {{Limb::lower_leg_l, -12.0f}, {Limb::lower_leg_r, -12.0f}}, 0.04f};
    const PoseKey other{0.3f,
                        {{Limb::upper_leg_l, -22.0f},
                         {Limb::lower_leg_l, -22.0f},
                         {Limb::upper_leg_r, 22.0f},
                         {Limb::lower_leg_r, -5.0f}}};
    PoseKey passingBack = passing;
    passingBack.time = 0.45f;
    PoseKey strideEnd = stride;
    strideEnd.time = 0.6f;
    return MakeClip(_kind, "walk", 0.6f, true, {stride, passing, other, passingBack, strideEnd});
}

// The string hand draws back and lets go; the bow arm kicks a little.
std::shared_ptr<nock::AnimationClip> Loose(FigureKind _kind, const std::string& _name, float _release,
                                           float _length) {
    // The keys stay in order only while _release is above 0 and _release + 0.06 is below _length;
    // the attack gives 0, 0.28, 0.34, 0.45 and the throw 0, 0.1, 0.16, 0.3.
    return MakeClip(_kind, _name, _length, false,
                    {{0.0f, {}},
                     {_release, {{Limb::upper_arm_r, -18.0f}, {Limb::lower_arm_r, 20.0f}}},
                     {_release + 0.06f,
                      {{Limb::upper_arm_r, 10.0f}, {Limb::lower_arm_r, -20.0f}, {Limb::upper_arm_l, 4.0f}}},
                     {_length, {}}});
}

std::shared_ptr<nock::AnimationClip> Cast(FigureKind _kind) {
    return MakeClip(_kind, "attack", 0.45f, false,
                    {{0.0f, {}},
                     {0.25f, {{Limb::upper_arm_l, 35.0f}, {Limb::lower_arm_l, 10.0f}}},
                     {0.33f, {{Limb::upper_arm_l, -10.0f}}},
                     {0.45f, {}}});
}

// The arm winds up until 0.25 and strikes at 0.5. There the lower arm's -80 cancels the upper
// arm's 80, since it hangs on it, so the lower arm keeps its rest direction relative to the torso
// while being carried forward.
std::shared_ptr<nock::AnimationClip> Strike(FigureKind _kind) {
    return MakeClip(_kind, "attack", 0.6f, false,
                    {{0.0f, {}},
                     {0.25f, {{Limb::upper_arm_r, -20.0f}, {Limb::lower_arm_r, 10.0f}, {Limb::torso, 4.0f}}},
                     {0.5f, {{Limb::upper_arm_r, 80.0f}, {Limb::lower_arm_r, -80.0f}, {Limb::torso, -6.0f}}},
                     {0.6f, {}}});
}

std::shared_ptr<nock::AnimationClip> Hit(FigureKind _kind) {
    return MakeClip(_kind, "hit", 0.3f, false,
                    {{0.0f, {}}, {0.08f, {{Limb::torso, 8.0f}, {Limb::head, 10.0f}}}, {0.3f, {}}});
}

}  // namespace

std::string AnimatorPath(FigureKind _kind) {
    return "Animations/" + std::string(art::figureKindName(_kind));
}

std::string LimbPath(FigureKind _kind, Limb _limb) {
    // Only the character has the extra upper_body pivot between torso and arms; with the wrong
    // prefix the arm tracks would name objects that do not exist.
    const std::string arms = _kind == FigureKind::character ? "torso/upper_body/" : "torso/";
    switch (_limb) {
        case Limb::torso:
            return "torso";
        case Limb::head:
            return "torso/head";
        case Limb::upper_arm_l:
            return arms + "upper_arm_l";
        case Limb::lower_arm_l:
            return arms + "upper_arm_l/lower_arm_l";
        case Limb::upper_arm_r:
            return arms + "upper_arm_r";
        case Limb::lower_arm_r:
            return arms + "upper_arm_r/lower_arm_r";
        case Limb::upper_leg_l:
            return "torso/upper_leg_l";
        case Limb::lower_leg_l:
            return "torso/upper_leg_l/lower_leg_l";
        case Limb::upper_leg_r:
            return "torso/upper_leg_r";
        case Limb::lower_leg_r:
            return "torso/upper_leg_r/lower_leg_r";
    }
    return "torso";
}

std::shared_ptr<const nock::AnimatorController> BuildAnimator(FigureKind _kind) {
    auto controller = std::make_shared<nock::AnimatorController>();
    controller->addFloat("speed").addTrigger("hit").addTrigger("throw").addTrigger("attack");
    controller->addState("idle", Idle(_kind)).addState("walk", Walk(_kind)).addState("hit", Hit(_kind));
    std::shared_ptr<nock::AnimationClip> attack;
    switch (_kind) {
        case FigureKind::character:
        case FigureKind::enemy_archer:
            attack = Loose(_kind, "attack", 0.28f, 0.45f);
            break;
        case FigureKind::enemy_magic:
            attack = Cast(_kind);
            break;
        case FigureKind::enemy_soldier:
            attack = Strike(_kind);
            break;
    }
    controller->addState("throw", Loose(_kind, "throw", 0.1f, 0.3f)).addState("attack", attack);

    using C = nock::Condition;
    const std::string& any = nock::AnimatorController::kAnyState;
    // At exactly 0.1 neither comparison holds, so the figure stays in the state it is in.
    controller->addTransition({"idle", "walk", {{"speed", C::Greater, 0.1f}}});
    controller->addTransition({"walk", "idle", {{"speed", C::Less, 0.1f}}});
    for (const char* action : {"hit", "throw", "attack"}) {
        // State and trigger share a name, so one string serves as both the target and the
        // condition.
        controller->addTransition({any, action, {{action, C::If}}, false, 1.0f, 0.0f, true});
        controller->addTransition({action, "idle", {}, true, 1.0f});
    }
    return controller;
}

// Kinds whose path is already taken are skipped, so a repeated call keeps the controllers that
// fighters may already use.
void RegisterAnimators(nock::Resources& _resources) {
    for (FigureKind kind : art::kFigureKinds) {
        const std::string path = AnimatorPath(kind);
        if (!_resources.find<const nock::AnimatorController>(path))
            _resources.add<const nock::AnimatorController>(path, BuildAnimator(kind));
    }
}

}  // namespace fighters
