#pragma once
// Aiming without a pointer, for PlayerInput: the arrow keys or WASD (or the left stick and the
// d-pad) turn the aim up and down and lengthen or shorten it as a drag would; Space or Enter
// (or the right trigger) is the finger: pressed it starts the shot, held over a second it
// charges, let go it shoots. The aim stays where it was left between shots, with its dots on.
//
//   up / W / stick up        raise the angle          right / D / stick right   stronger
//   down / S / stick down    lower the angle          left / A / stick left     weaker
#include "engine/core/Math.h"

namespace nock {
class Input;
}
class Character;
class PlayerInput;

class DeviceAim {
  public:
    static constexpr float kTurnSpeed = 50.0f;  // degrees per second at full tilt
    static constexpr float kReachSpeed = 3.5f;  // drag units per second at full tilt
    static constexpr float kMinAngle = -75.0f;
    static constexpr float kMaxAngle = 80.0f;
    static constexpr float kStartAngle = 25.0f;
    static constexpr float kStartReach = 3.0f;
    static constexpr float kAimRadius = 4.0f;       // how far from the archer the aim point sits
    static constexpr float kTriggerPress = 0.5f;    // right trigger: pulled past this presses,
    static constexpr float kTriggerLetGo = 0.3f;    // back under this lets go
    static constexpr float kHoldAfterShot = 0.12f;  // the archer reads the aim 0.1 s after the release

    float fAngle = kStartAngle;
    float fReach = kStartReach;  // the drag length this aim stands for
    bool bEngaged = false;       // keys or pad in use: the aim and its dots are on
    bool bHolding = false;       // the shoot key or trigger is held

    // One frame of device aiming; true when the device had the aim this frame (the pointer's
    // step is then skipped). `touching` is the controller's IsShotTouching.
    bool Update(PlayerInput& aim, const nock::Input& input, Character& archer, bool& touching, float dt);
    // The pointer took over: the device lets go of the aim without shooting.
    void Disengage(PlayerInput& aim, bool& touching);

    // The aim point for an angle, `kAimRadius` from `archer`.
    static nock::Vec2 AimPoint(nock::Vec2 archer, float angle);

  private:
    bool ShootHeld(const nock::Input& input);
    bool ShootPressed(const nock::Input& input);
    void Steer(const nock::Input& input, float dt);

    float _sinceShot = kHoldAfterShot;
    bool _triggerDown = false;
};
