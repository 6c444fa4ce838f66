#pragma once
// A figure's animation set: named parameters, states that play clips, and the transitions
// between them. Built once by content code and shared by every animator that uses it.
//
//     auto ctl = std::make_shared<AnimatorController>();
//     ctl->addFloat("speed").addTrigger("throw");
//     ctl->addState("idle", idle).addState("walk", walk).addState("throw", throwClip);
//     ctl->addTransition({"idle", "walk", {{"speed", Condition::Greater, 0.1f}}});
//     ctl->addTransition({"walk", "idle", {{"speed", Condition::Less, 0.1f}}});
//     ctl->addTransition({AnimatorController::kAnyState, "throw", {{"throw", Condition::If}}});
//     ctl->addTransition({"throw", "idle", {}, /*hasExitTime=*/true});
#include <memory>
#include <string>
#include <vector>

#include "engine/render/AnimationClip.h"

namespace nock {

enum class ParamType { Bool, Trigger, Float };

struct AnimatorParameter {
    std::string name;
    ParamType type = ParamType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

struct Condition {
    enum Mode { If, IfNot, Greater, Less };
    std::string parameter;
    Mode mode = If;  // If / IfNot for bools and triggers, Greater / Less for floats
    float threshold = 0.0f;
};

struct Transition {
    std::string from;  // a state name, or kAnyState
    std::string to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;          // also wait until the state has played `exitTime` of its clip
    float exitTime = 1.0f;             // normalised (1 = the clip's end)
    float duration = 0.0f;             // seconds of cross-fade
    bool canTransitionToSelf = false;  // for transitions from any state
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: the state holds the pose
    float speed = 1.0f;
};

class AnimatorController {
  public:
    static inline const std::string kAnyState = "*";

    AnimatorController& addBool(std::string name, bool value = false);
    AnimatorController& addTrigger(std::string name);
    AnimatorController& addFloat(std::string name, float value = 0.0f);
    // The first state added is where every animator starts.
    AnimatorController& addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed = 1.0f);
    AnimatorController& addTransition(Transition t);

    const std::vector<AnimatorParameter>& parameters() const { return params_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int parameterIndex(const std::string& name) const;  // -1 when unknown
    int stateIndex(const std::string& name) const;      // -1 when unknown
    // The clip of a state, or of the first state playing a clip of that name.
    std::shared_ptr<const AnimationClip> findClip(const std::string& name) const;

  private:
    std::vector<AnimatorParameter> params_;
    std::vector<AnimatorState> states_;
    std::vector<Transition> transitions_;
};

}  // namespace nock
