/*
 * Turns keys and pad into the same aim state that a pointer would leave in PlayerInput. Update
 * reads the shoot button, steers the angle and reach, writes the aim, takes the shot through
 * press, hold and release, and then draws the dots. The order matters: ShootPressed refreshes the
 * trigger state that ShootHeld reads later in the same frame. Angle and reach outlast both a shot
 * and Disengage, so aiming resumes where it stopped.
 */
#include "game/battle/DeviceAim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/battle/Character.h"
#include "game/battle/PlayerInput.h"

using nock::Key;
using nock::PadAxis;
using nock::PadButton;

namespace {

float Held(const nock::Input& input, Key a, Key b, PadButton pad) {
    return input.keyHeld(a) || input.keyHeld(b) || input.pad().buttonHeld(pad) ? 1.0f : 0.0f;
}

}  // namespace

nock::Vec2 DeviceAim::AimPoint(nock::Vec2 archer, float angle) {
    const float a = angle * 0.017453292f;
    return archer + nock::Vec2{std::cos(a), std::sin(a)} * kAimRadius;
}

bool DeviceAim::ShootPressed(const nock::Input& input) {
    bool pressed = input.keyPressed(Key::Space);
    for (const nock::KeyEvent& e : input.keysPressed())
        if (e.key == Key::Return && !e.alt) pressed = true;  // Alt+Enter is full screen
    // Two thresholds keep a wavering trigger from pressing twice: pulled to 0.6 it presses, eased
    // to 0.4 it still counts as held, and only after falling below 0.3 can it press again.
    const float trigger = input.pad().rawAxis(PadAxis::RightTrigger);
    if (!_triggerDown && trigger > kTriggerPress) {
        _triggerDown = true;
        pressed = true;
    } else if (_triggerDown && trigger < kTriggerLetGo) {
        _triggerDown = false;
    }
    return pressed;
}

bool DeviceAim::ShootHeld(const nock::Input& input) {
    return input.keyHeld(Key::Space) || input.keyHeld(Key::Return) || _triggerDown;
}

void DeviceAim::Steer(const nock::Input& input, float dt) {
    const nock::PadState& pad = input.pad();
    // Opposite keys cancel out, and the clamp stops a key and the stick together from turning
    // faster than full tilt. The stick's Y is subtracted because up reads as negative.
    const float turn =
        std::clamp(Held(input, Key::Up, Key::W, PadButton::DpadUp) -
                       Held(input, Key::Down, Key::S, PadButton::DpadDown) - pad.axis(PadAxis::LeftY),
                   -1.0f, 1.0f);
    const float reach =
        std::clamp(Held(input, Key::Right, Key::D, PadButton::DpadRight) -
                       Held(input, Key::Left, Key::A, PadButton::DpadLeft) + pad.axis(PadAxis::LeftX),
                   -1.0f, 1.0f);
    if (turn == 0.0f && reach == 0.0f) return;
    bEngaged = true;
    // Right after a release the archer still reads this aim for its arrow.
    if (_sinceShot < kHoldAfterShot) return;
    fAngle = std::clamp(fAngle + turn * kTurnSpeed * dt, kMinAngle, kMaxAngle);
    fReach =
        std::clamp(fReach + reach * kReachSpeed * dt, PlayerInput::kMinDistance, PlayerInput::_maxDistance);
}

bool DeviceAim::Update(PlayerInput& aim, const nock::Input& input, Character& archer, bool& touching,
                       float dt) {
    if (input.pad().disconnectedThisTick() && _triggerDown) {
        Disengage(aim, touching);
        return false;
    }
    const bool pressed = ShootPressed(input);
    _sinceShot += dt;
    Steer(input, dt);
    if (pressed) bEngaged = true;
    if (!bEngaged) return false;

    aim.vInputUp = AimPoint(archer.CURRENT_POS(), fAngle);
    aim.fDistance = fReach;
    aim.fCurrentAngleOfShotting = fAngle;
    aim.isTouching = true;
    // The press frame only opens the shot, with its time at zero. Time is added from the next
    // frame on, and a key already let go by then releases the shot there.
    if (pressed && !bHolding) {
        bHolding = true;
        touching = true;
        aim.vInputDown = archer.CURRENT_POS();
        aim.fTouchingTime = 0.0f;
    } else if (bHolding && ShootHeld(input)) {
        aim.fTouchingTime += dt;
    } else if (bHolding) {
        bHolding = false;
        _sinceShot = 0.0f;
        aim.ShootReleased();
    }
    const nock::Transform* point = archer.m_tranAttackPoint.get();
    aim.m_DrawTrajectoryPath.Draw(point ? point->position() : archer.CURRENT_POS(), fAngle,
                                  aim.GetShottingForece());
    return true;
}

// `touching` is cleared only for a shot this device started, so a pointer's own touch survives the
// switch.
void DeviceAim::Disengage(PlayerInput& aim, bool& touching) {
    // A shot held on a pad that was pulled out, or given up for the mouse, is not fired.
    if (bHolding) touching = false;
    bHolding = false;
    bEngaged = false;
    _triggerDown = false;
    aim.isTouching = false;
    aim.fTouchingTime = 0.0f;
    aim.m_DrawTrajectoryPath.HidePoint();
}
