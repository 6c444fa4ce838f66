#pragma once
// The aiming input: a press on the battle field starts a shot, the drag's length from where it
// began sets the strength and the finger's direction from the archer sets the direction, the
// preview dots show the first stretch of the flight, and the release posts OnPlayerShot.
//
// A plain record driven by the battle controller: it runs Init on its start-up, Update every
// frame, OnEnable / OnDisable when it becomes active / inactive. The controller also owns the
// flag IsShotTouching (raised by its touch area, lowered here when the shot is fired) and runs
// IeAllowDraw on its object. Tests and other owners can Bind another host and flag.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/battle/DeviceAim.h"
#include "game/battle/DrawTrajectoryPath.h"

namespace nock {
class Camera;
class Engine;
}  // namespace nock

class PlayerInput {
  public:
    static constexpr float _maxDistance = 7.0f;
    static constexpr float _maxForce = 22.0f;
    static constexpr float _minForce = 5.0f;
    static constexpr float kMinDistance = 0.2f;
    static constexpr float kAllowDrawDelay = 0.2f;

    DrawTrajectoryPath m_DrawTrajectoryPath;
    nock::Ref<nock::Camera> mMainCamera;
    nock::Vec2 vInputDown;
    nock::Vec2 vInputUp;
    bool isTouching = false;
    bool bAllowDraw = true;
    float fDistance = 0.0f;
    float fCurrentAngleOfShotting = 0.0f;
    float fTouchingTime = 0.0f;
    nock::WaitForSeconds _wait{kAllowDrawDelay};
    // Keys and game controller, beside the pointer.
    DeviceAim m_DeviceAim;

    // The component whose object runs IeAllowDraw and the flag of accepted presses. Unbound, the
    // record uses the battle controller (MainCode_Gameplay::Instance) and its IsShotTouching.
    void Bind(nock::Component& _host, bool& _isShotTouching);

    void Init();
    void Update();
    void OnEnable();
    void OnDisable();

    // Unit vector from the player's archer to the finger.
    nock::Vec2 GetShottingDirection() const;
    // 5 + 4.4 * drag length, the length clamped into [0.2, 7] (and written back when clamped).
    float GetShottingForece();
    nock::Routine IeAllowDraw();
    void HandleShowPopup();
    void HandleHidePopup();
    // Lets go of an accepted press: posts OnPlayerShot, lowers the flag, and keeps the shot's
    // path for its ghost when the archer took the shot.
    void ShootReleased();

  private:
    nock::Component* Host() const;
    bool* ShotTouching() const;  // null without a controller
    nock::Vec2 PointerWorld() const;
    void PressStarted();
    void Dragged();
    void Released();

    nock::Ref<nock::Component> _host;
    bool* _isShotTouching = nullptr;
    nock::RoutineId _allowDrawRoutine = 0;
    nock::Ref<nock::Component> _allowDrawHost;
};
