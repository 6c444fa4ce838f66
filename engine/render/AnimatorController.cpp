/*
 * Collects parameters, states and transitions in insertion order and looks them up by name. The
 * add calls return the controller so they chain, and they check nothing, so a transition may name
 * a state added later. A position in a list is its index, and nothing is removed or reordered
 * here.
 */
#include "engine/render/AnimatorController.h"

namespace nock {

AnimatorController& AnimatorController::addBool(std::string name, bool value) {
    params_.push_back({std::move(name), ParamType::Bool, value ? 1.0f : 0.0f});
    return *this;
}

AnimatorController& AnimatorController::addTrigger(std::string name) {
    params_.push_back({std::move(name), ParamType::Trigger, 0.0f});
    return *this;
}

AnimatorController& AnimatorController::addFloat(std::string name, float value) {
    params_.push_back({std::move(name), ParamType::Float, value});
    return *this;
}

AnimatorController& AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
    states_.push_back({std::move(name), std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::addTransition(Transition t) {
    transitions_.push_back(std::move(t));
    return *this;
}

// A linear search, so of two parameters with one name the first added is found.
int AnimatorController::parameterIndex(const std::string& name) const {
    for (std::size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// State names win over clip names. A state that matches but has no clip does not end the search:
// the loop then looks for a clip called `name` in any state.
std::shared_ptr<const AnimationClip> AnimatorController::findClip(const std::string& name) const {
    int s = stateIndex(name);
    if (s >= 0 && states_[static_cast<std::size_t>(s)].clip) return states_[static_cast<std::size_t>(s)].clip;
    for (const AnimatorState& st : states_)
        if (st.clip && st.clip->name() == name) return st.clip;
    return nullptr;
}

}  // namespace nock
