/*
 * Turns the pointer into the archer's shots. Update takes one path a frame: other devices get
 * their turn while the pointer is idle, otherwise a press, a drag or a release is handled. The
 * press stores where the drag began, the drag refreshes strength, angle and preview dots, and the
 * release posts the shot. Pointer steps count only while the shared touch flag is raised, and
 * firing lowers it. A popup switches Update off as a whole, and a delayed coroutine switches it on
 * again.
 */
#include "game/battle/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/battle/Character.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/core/GameMath.h"
#include "game/core/PlaySettings.h"
#include "game/core/TheEventManager.h"
#include "game/ui/TheUiManager.h"

namespace {

Character* Archer() {
    return Character::Instance.get();
}

// The unsigned angle between two directions, in degrees (0 when either is zero).
float UnsignedAngle(nock::Vec2 a, nock::Vec2 b) {
    const float la = a.length(), lb = b.length();
    if (la <= 1e-6f || lb <= 1e-6f) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN, so it is clamped first.
    const float c = std::clamp(nock::Vec2::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * GameMath::RAD_TO_DEG;
}

}  // namespace

void PlayerInput::Bind(nock::Component& _hostComponent, bool& _flag) {
    _host = nock::Ref<nock::Component>(&_hostComponent);
    _isShotTouching = &_flag;
}

// The bound host wins while it is alive. Once it is gone, or was never bound, the battle
// controller takes its place, and callers must still expect null.
nock::Component* PlayerInput::Host() const {
    if (nock::Component* h = _host.get()) return h;
    return MainCode_Gameplay::Instance.get();
}

bool* PlayerInput::ShotTouching() const {
    // The flag is a raw pointer, so it is used only while the bound host still exists. Otherwise
    // the controller's own flag is used, in step with Host().
    if (_host && _isShotTouching != nullptr) return _isShotTouching;
    if (MainCode_Gameplay* main = MainCode_Gameplay::Instance.get()) return &main->IsShotTouching;
    return nullptr;  // no controller: no press was ever accepted
}

// Prefers the render system's main camera and searches the scene only when there is none. If both
// fail, PointerWorld falls back to the input service's own world position.
void PlayerInput::Init() {
    nock::Component* host = Host();
    if (!host) return;
    nock::Engine& engine = host->engine();
    nock::Camera* camera = nullptr;
    if (auto* rs = engine.service<nock::RenderSystem>()) camera = rs->mainCamera();
    if (!camera) camera = engine.findObjectOfType<nock::Camera>();
    mMainCamera = camera;
    m_DrawTrajectoryPath.Init(engine);
}

void PlayerInput::OnEnable() {
    TheEventManager::OnShowPopup.add(this, &PlayerInput::HandleShowPopup);
    TheEventManager::OnHidePopup.add(this, &PlayerInput::HandleHidePopup);
}

void PlayerInput::OnDisable() {
    TheEventManager::OnShowPopup.remove(this, &PlayerInput::HandleShowPopup);
    TheEventManager::OnHidePopup.remove(this, &PlayerInput::HandleHidePopup);
}

nock::Vec2 PlayerInput::PointerWorld() const {
    nock::Component* host = Host();
    auto* input = host ? host->engine().service<nock::Input>() : nullptr;
    if (!input) return {};
    if (nock::Camera* camera = mMainCamera.get()) return camera->screenToWorldPoint(input->pointerPosition());
    return input->pointerWorldPosition();
}

void PlayerInput::Update() {
    Character* archer = Archer();
    // The checks here cover the private steps below: Dragged uses the archer without testing it
    // again.
    if (!bAllowDraw || !archer || archer->isDie()) return;
    nock::Component* host = Host();
    auto* input = host ? host->engine().service<nock::Input>() : nullptr;
    if (!input) return;
    const bool pointerBusy = input->pointerDown() || input->pointerHeld() || input->pointerUp();
    if (bool* touching = ShotTouching(); touching && !pointerBusy) {
        // When this returns false the code falls through, but none of the pointer branches can
        // match, since the pointer is idle here.
        if (m_DeviceAim.Update(*this, *input, *archer, *touching, host->time().deltaTime())) return;
    } else if (touching && m_DeviceAim.bEngaged && input->pointerDown()) {
        m_DeviceAim.Disengage(*this, *touching);  // the pointer takes the aim over
    }
    if (input->pointerDown()) {
        PressStarted();
    } else if (input->pointerHeld()) {
        Dragged();
    } else if (input->pointerUp()) {
        Released();
    }
}

void PlayerInput::PressStarted() {
    bool* touching = ShotTouching();
    if (!touching || !*touching) return;
    vInputDown = PointerWorld();
    isTouching = true;
    fTouchingTime = 0.0f;
}

void PlayerInput::Dragged() {
    bool* touching = ShotTouching();
    if (!touching || !*touching) return;
    Character* archer = Archer();
    vInputUp = PointerWorld();
    // The drag-sensitivity setting scales how much of the drag counts (100% by default).
    const int sensitivity = PlaySettings::Read(Host()->engine().prefs()).dragSensitivity;
    // Strength is updated before the check on the archer's side, so it follows the finger even
    // while the dots stand still. At 50 percent a drag of 6 units counts as 3, which gives a force
    // of 5 + 4.4 * 3 = 18.2.
    fDistance = nock::Vec2::distance(vInputDown, vInputUp) * static_cast<float>(sensitivity) / 100.0f;
    fTouchingTime += Host()->time().deltaTime();
    const nock::Vec2 archerPos = archer->CURRENT_POS();
    // Left of the archer the dots stay where they were.
    if (!(vInputUp.x > archerPos.x)) return;
    fCurrentAngleOfShotting = UnsignedAngle(GetShottingDirection(), {1.0f, 0.0f});
    // The angle to the x axis has no sign, so a finger below the archer makes it negative: 30
    // degrees downwards becomes -30.
    if (vInputUp.y < archerPos.y) fCurrentAngleOfShotting = -fCurrentAngleOfShotting;
    nock::Transform* attackPoint = archer->m_tranAttackPoint.get();
    const nock::Vec2 origin = attackPoint ? attackPoint->position() : archerPos;
    m_DrawTrajectoryPath.Draw(origin, fCurrentAngleOfShotting, GetShottingForece());
}

void PlayerInput::Released() {
    isTouching = false;
    m_DrawTrajectoryPath.HidePoint();
    ShootReleased();
}

void PlayerInput::ShootReleased() {
    bool* touching = ShotTouching();
    if (!touching || !*touching) return;
    Character* archer = Archer();
    // Read before the event is posted, because the archer may change it while handling the shot.
    // The comparison at the end needs the value from before.
    const bool ready = archer && archer->bAllowShot;
    const nock::Transform* point = archer ? archer->m_tranAttackPoint.get() : nullptr;
    const nock::Vec2 origin = point ? point->position() : (archer ? archer->CURRENT_POS() : nock::Vec2{});
    // Origin and velocity are also taken before the event, so the ghost gets the path as it was
    // aimed. Asking for the force also writes the clamped length back to fDistance, which
    // listeners then see.
    const nock::Vec2 velocity = GetShottingDirection() * GetShottingForece();
    TheEventManager::PostGameEvent_OnPLayerShot();
    *touching = false;
    fTouchingTime = 0.0f;
    // The archer takes a shot by closing its window for the next one.
    if (ready && !archer->bAllowShot) m_DrawTrajectoryPath.m_Ghost.Record(origin, velocity);
}

nock::Vec2 PlayerInput::GetShottingDirection() const {
    Character* archer = Archer();
    if (!archer) return {};
    return (vInputUp - archer->CURRENT_POS()).normalized();
}

// A drag of 9 is cut to 7 and gives 5 + 7 * 22 / 5 = 35.8, the strongest shot. The weakest, at
// 0.2, is 5.88.
float PlayerInput::GetShottingForece() {
    float d = fDistance;
    if (d > _maxDistance) d = _maxDistance;
    if (d < kMinDistance) d = kMinDistance;
    if (d != fDistance) fDistance = d;
    return _minForce + d * _maxForce / _minForce;
}

void PlayerInput::HandleShowPopup() {
    bAllowDraw = false;
    // A grace that was counting down belongs to a popup that is over.
    if (nock::Component* owner = _allowDrawHost.get()) owner->stopCoroutine(_allowDrawRoutine);
    _allowDrawRoutine = 0;
}

void PlayerInput::HandleHidePopup() {
    nock::Component* host = Host();
    if (!host) return;
    // Only the grace after the last close counts.
    if (nock::Component* owner = _allowDrawHost.get()) owner->stopCoroutine(_allowDrawRoutine);
    // The component that started the routine is remembered, because Host() may return another one
    // by the time the routine has to be stopped.
    _allowDrawHost = nock::Ref<nock::Component>(host);
    _allowDrawRoutine = host->startCoroutine(IeAllowDraw());
}

nock::Routine PlayerInput::IeAllowDraw() {
    co_await _wait;
    const TheUiManager* ui = TheUiManager::Instance.get();
    // Another popup may have opened during the wait. Drawing then stays off, and the closing of
    // that popup starts a new wait.
    if (ui && ui->isShowing()) co_return;
    bAllowDraw = true;
}
