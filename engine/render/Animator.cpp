/*
 * Runs a state machine over a shared, read-only controller and writes the resulting pose into the
 * transforms below its object. Each update goes through advance, which first tries a transition,
 * then moves the clocks, then applies the pose. States are indexes into the controller's list,
 * with -1 for none, and values_ runs parallel to its parameter list, with bools and triggers
 * stored as 0 or 1. During a fade the state being left stays in prevState_ with its own clock, and
 * applyPose mixes the two poses.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace nock {
namespace {

// currentStateName returns a reference, so its answer for no state must outlive the call.
const std::string kNoState;

// Turns the short way round: from 350 to 10, d is -340 and becomes 20, so halfway gives 360 rather
// than 180. The result is not brought back into 0 to 360.
float lerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return a + d * t;
}

struct PoseKey {
    std::string path;
    AnimProperty prop;
    bool operator<(const PoseKey& o) const { return path != o.path ? path < o.path : prop < o.prop; }
};

// If two tracks of a clip move the same property of the same path, the later one wins, as it also
// does without a fade.
void samplePose(const AnimationClip* clip, float t, std::map<PoseKey, float>& out) {
    if (!clip) return;
    float ct = clip->wrap(t);
    for (const AnimationTrack& tr : clip->tracks()) out[{tr.path, tr.property}] = tr.sample(ct);
}

}  // namespace

// Everything indexed by the old controller is reset, but the speed and the unscaled setting stay.
// The first state is selected without touching the figure; its pose appears with the next advance.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    bindings_.clear();
    state_ = prevState_ = -1;
    time_ = prevTime_ = fadeLeft_ = fadeTotal_ = 0.0f;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
    if (!controller_->states().empty()) state_ = 0;
}

// The type must match as well as the name, so setBool on a trigger is logged and ignored. An index
// of 0 or more also implies that controller_ is set.
int Animator::param(const std::string& name, ParamType type) const {
    int i = controller_ ? controller_->parameterIndex(name) : -1;
    if (i < 0 || controller_->parameters()[static_cast<std::size_t>(i)].type != type) {
        logLine("Animator: no parameter \"" + name + "\" of that type on " + gameObject().name());
        return -1;
    }
    return i;
}

void Animator::setBool(const std::string& name, bool value) {
    if (int i = param(name, ParamType::Bool); i >= 0)
        values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::getBool(const std::string& name) const {
    int i = param(name, ParamType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}

void Animator::setTrigger(const std::string& name) {
    if (int i = param(name, ParamType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 1.0f;
}

void Animator::resetTrigger(const std::string& name) {
    if (int i = param(name, ParamType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 0.0f;
}

void Animator::setFloat(const std::string& name, float value) {
    if (int i = param(name, ParamType::Float); i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

float Animator::getFloat(const std::string& name) const {
    int i = param(name, ParamType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}

const std::string& Animator::currentStateName() const {
    return state_ >= 0 ? controller_->states()[static_cast<std::size_t>(state_)].name : kNoState;
}

const AnimationClip* Animator::currentClip() const {
    return state_ >= 0 ? controller_->states()[static_cast<std::size_t>(state_)].clip.get() : nullptr;
}

float Animator::normalizedTime() const {
    const AnimationClip* c = currentClip();
    // Not wrapped: a looping clip of 2 s reads 2.5 after 5 s, so exit times above 1 can count
    // loops.
    return c && c->length() > 0 ? time_ / c->length() : 0.0f;
}

void Animator::play(const std::string& state) {
    int s = controller_ ? controller_->stateIndex(state) : -1;
    if (s < 0) {
        logLine("Animator: no state \"" + state + "\" on " + gameObject().name());
        return;
    }
    // With no fade the old state is dropped at once, and applying the pose here shows the new one
    // without waiting for the next update.
    enter(s, 0.0f);
    applyPose();
}

// All conditions must hold, so a transition without any depends on its exit time alone, or fires
// at once if it has none.
bool Animator::conditionsHold(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        int i = controller_->parameterIndex(c.parameter);
        // A condition on an unknown parameter blocks the transition.
        if (i < 0) return false;
        float v = values_[static_cast<std::size_t>(i)];
        bool ok = c.mode == Condition::If        ? v != 0.0f
                  : c.mode == Condition::IfNot   ? v == 0.0f
                  : c.mode == Condition::Greater ? v > c.threshold
                                                 : v < c.threshold;
        if (!ok) return false;
    }
    // An exit time of 0.75 on a 2 s clip is reached at 1.5 s. A state without a clip stays at 0,
    // so it does not reach a positive exit time.
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    return true;
}

// Clears only the triggers named by the transition taken; others stay set for a later one.
void Animator::consumeTriggers(const Transition& t) {
    for (const Condition& c : t.conditions) {
        int i = controller_->parameterIndex(c.parameter);
        if (i >= 0 && controller_->parameters()[static_cast<std::size_t>(i)].type == ParamType::Trigger)
            values_[static_cast<std::size_t>(i)] = 0.0f;
    }
}

bool Animator::tryTransitions() {
    const std::string& current = currentStateName();
    // Transitions from any state come first, as in the usual state machines.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Transition& t : controller_->transitions()) {
            bool any = t.from == AnimatorController::kAnyState;
            // Pass 0 looks only at transitions from any state, pass 1 only at the rest; within a
            // pass the controller's order decides.
            if (any != (pass == 0)) continue;
            if (!any && t.from != current) continue;
            if (any && t.to == current && !t.canTransitionToSelf) continue;
            int target = controller_->stateIndex(t.to);
            if (target < 0 || !conditionsHold(t)) continue;
            consumeTriggers(t);
            enter(target, t.duration);
            // At most one transition is taken per step, so going from A through B to C needs two
            // calls of advance.
            return true;
        }
    }
    return false;
}

// The old state and its time must be saved before they are overwritten below. Entering during a
// fade drops the older source: the new fade starts from the full pose of the state being left, not
// from the mix on show.
void Animator::enter(int state, float fade) {
    prevState_ = fade > 0.0f ? state_ : -1;
    prevTime_ = time_;
    fadeLeft_ = fadeTotal_ = prevState_ >= 0 ? fade : 0.0f;
    state_ = state;
    time_ = 0.0f;
}

void Animator::advance(float dt) {
    if (!controller_ || state_ < 0) return;
    tryTransitions();
    float step = dt * speed_;
    // The state's own speed scales its clock but not the fade. With dt 0.02, speed_ 0.5 and a
    // state speed of 2, the clock moves 0.02 and the fade 0.01.
    time_ += step * controller_->states()[static_cast<std::size_t>(state_)].speed;
    if (fadeLeft_ > 0.0f) {
        prevTime_ += step * controller_->states()[static_cast<std::size_t>(prevState_)].speed;
        // The absolute value lets a fade finish when playing backwards too; at speed 0 it stands
        // still.
        fadeLeft_ -= std::fabs(step);
        if (fadeLeft_ <= 0.0f) prevState_ = -1;
    }
    applyPose();
}

// Restarts from the controller's defaults but keeps bindings_, so known children need no new
// search. The pose itself is written by the next advance.
void Animator::onEnable() {
    if (!controller_) return;
    for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = controller_->parameters()[i].defaultValue;
    state_ = controller_->states().empty() ? -1 : 0;
    prevState_ = -1;
    time_ = prevTime_ = fadeLeft_ = fadeTotal_ = 0.0f;
}

void Animator::update() {
    advance(unscaled_ ? time().unscaledDeltaTime() : time().deltaTime());
}

Transform* Animator::resolve(const std::string& path) {
    for (Binding& b : bindings_)
        if (b.path == path) {
            // Only a successful lookup is reused. A child that was not found is searched for on
            // each call, so one added later is picked up.
            if (b.resolved && b.target) return b.target.get();
            break;
        }
    Transform* t = &transform();
    std::size_t start = 0;
    // Goes down one name at a time: "ArmL/ForearmL" finds ArmL, then ForearmL below it. An empty
    // path skips the loop and means the object itself, and a missing part ends it with null.
    while (t && start < path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        t = t->find(part);
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    auto it =
        std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.path == path; });
    if (it == bindings_.end()) it = bindings_.insert(bindings_.end(), Binding{path, {}, false});
    it->target = t ? Ref<Transform>(t) : Ref<Transform>();
    it->resolved = t != nullptr;
    return t;
}

void Animator::setProperty(const std::string& path, AnimProperty prop, float value) {
    Transform* t = resolve(path);
    if (!t) return;
    // The setters take both axes at once, so the axis that is not animated is written back with
    // its current value.
    Vec2 p = t->localPosition();
    Vec2 s = t->localScale();
    switch (prop) {
        case AnimProperty::Rotation:
            t->setLocalRotation(value);
            break;
        case AnimProperty::PositionX:
            t->setLocalPosition({value, p.y});
            break;
        case AnimProperty::PositionY:
            t->setLocalPosition({p.x, value});
            break;
        case AnimProperty::ScaleX:
            t->setLocalScale({value, s.y});
            break;
        case AnimProperty::ScaleY:
            t->setLocalScale({s.x, value});
            break;
    }
}

void Animator::applyPose() {
    const AnimationClip* clip = currentClip();
    // Without a fade the tracks are written straight to the transforms, which avoids building the
    // maps.
    if (prevState_ < 0 || fadeTotal_ <= 0.0f) {
        if (!clip) return;
        float ct = clip->wrap(time_);
        for (const AnimationTrack& tr : clip->tracks()) setProperty(tr.path, tr.property, tr.sample(ct));
        return;
    }
    std::map<PoseKey, float> pose, from;
    samplePose(clip, time_, pose);
    samplePose(controller_->states()[static_cast<std::size_t>(prevState_)].clip.get(), prevTime_, from);
    // The weight of the new pose: with 0.1 left of a 0.4 fade it is 0.75.
    float w = 1.0f - std::clamp(fadeLeft_ / fadeTotal_, 0.0f, 1.0f);
    // Only properties moved by both clips are mixed. One that only the old clip moves keeps that
    // clip's full value until the fade ends, and one that only the new clip moves takes its new
    // value at once.
    for (auto& [key, value] : from) {
        auto it = pose.find(key);
        if (it == pose.end())
            pose[key] = value;
        else
            it->second = key.prop == AnimProperty::Rotation ? lerpAngle(value, it->second, w)
                                                            : value + (it->second - value) * w;
    }
    for (const auto& [key, value] : pose) setProperty(key.path, key.prop, value);
}

}  // namespace nock
