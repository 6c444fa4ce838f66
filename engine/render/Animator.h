#pragma once
// Plays an AnimatorController on a figure: parameters pick the state, the state's clip moves
// the named children. Disabled, it leaves the pose alone (ragdolls take over from there); enabled
// again (or its object re-activated), it starts over from the first state with fresh parameters,
// which is how a popup's entrance animation replays.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimatorController.h"

namespace nock {

class Transform;

class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) {
        setController(std::move(controller));
    }

    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown names log one line and change nothing (reads give false / 0).
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);  // stays set until a transition uses it
    void resetTrigger(const std::string& name);
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;

    // Playback speed (1 normal, 0 holds the pose; the freeze uses it).
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    // Popup animations run on real time.
    void setUnscaledTime(bool on) { unscaled_ = on; }

    const std::string& currentStateName() const;
    const AnimationClip* currentClip() const;
    float stateTime() const { return time_; }  // seconds played in the current state
    float normalizedTime() const;              // 1 = one clip length played
    bool isInTransition() const { return fadeLeft_ > 0.0f; }
    // Jumps to a state now, without a transition.
    void play(const std::string& state);

    // One step of `dt` seconds (update() calls it with the frame time).
    void advance(float dt);
    void update() override;
    void onEnable() override;

  private:
    struct Binding {
        std::string path;
        Ref<Transform> target;
        bool resolved = false;
    };
    int param(const std::string& name, ParamType type) const;
    bool conditionsHold(const Transition& t) const;
    void consumeTriggers(const Transition& t);
    bool tryTransitions();
    void enter(int state, float fade);
    void applyPose();
    void setProperty(const std::string& path, AnimProperty prop, float value);
    Transform* resolve(const std::string& path);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;
    int state_ = -1;
    float time_ = 0.0f;
    int prevState_ = -1;  // cross-fading from
    float prevTime_ = 0.0f;
    float fadeLeft_ = 0.0f;
    float fadeTotal_ = 0.0f;
    float speed_ = 1.0f;
    bool unscaled_ = false;
    std::vector<Binding> bindings_;
};

}  // namespace nock
