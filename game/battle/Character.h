#pragma once
// The player's archer. It walks in from the left to its post, turns its bow arm toward the finger,
// shoots when the aiming input reports a release, and takes the supports the player activates:
// a fan of five arrows, full hit points and a protective shield. Holding the finger for more than
// a second charges a double shot.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/core/Template.h"
#include "game/battle/CharacterBase.h"

class PlayerInput;

class Character : public CharacterBase {
  public:
    enum class STATUS_SPECICAL { _normal = 0, _5arrows = 1, _supper = 2 };

    static constexpr float kWalkStep = 0.1f;     // units per frame, not per second
    static constexpr float kWalkInFrom = 5.0f;   // units left of the post
    static constexpr float kChargeTime = 1.0f;   // hold this long for a double shot
    static constexpr float kAttackDelay = 0.1f;  // from the release to the shot
    static constexpr float kShotCooldown = 0.3f;
    static constexpr float kChargeReset = 0.2f;
    static constexpr float kMoreBloodTime = 5.0f;
    static constexpr int kArrowPoolSize = 10;

    static inline nock::InstanceSlot<Character> Instance;

    // --- set by the template
    nock::Ref<nock::Transform> m_tranAttackPoint;
    nock::Template objEffectSuperSupport;
    nock::Template objEffectShieldSupport;
    nock::Template objEffectMoreBlood;
    nock::Ref<nock::GameObject> objEffectSuperArrow;

    PlayerInput* m_PlayerInput = nullptr;  // the battle controller's record; see SetPlayerInput
    STATUS_SPECICAL eStatusSpecical = STATUS_SPECICAL::_normal;
    bool bAllowShot = true;
    bool bIntroMovingCompleted = false;
    bool IsShieldSuppportActived = false;
    nock::Ref<nock::GameObject> _objEffectSuper;
    nock::Ref<nock::GameObject> _objEffectMoreBlood;
    nock::Vec2 vShottingDirection;
    float fShottingForce = 0.0f;
    nock::Ref<nock::GameObject> _arrow;
    nock::Ref<Arrow> _myArrow;
    float _eulerAngle = 0.0f;  // z of the angles given to the last arrow
    nock::WaitForSeconds _wait1{0.01f};

    // The aiming record to read, and the component that owns it (the record is read only while
    // its owner exists). The start-up takes the battle controller's when there is one.
    void SetPlayerInput(PlayerInput* _input, nock::Component& _owner);

    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    void Init() override;
    void Die() override;
    void Attack() override;
    void HandleActiveSupport(TheEnumManager::SUPPORT _support) override;

    void HandleOnPlayerShot();
    nock::Routine IeShot(nock::WaitForSeconds _wait, nock::Vec2 _force);
    void ResetShotState();
    void ResetNormalShot();
    void ResetSupportArrow();
    void ResetSupportShield();

  private:
    PlayerInput* Input() const;
    void WalkIn();
    void SetAnimatorFloat(const char* _name, float _value);
    nock::GameObject* SpawnEffect(const nock::Template& _effect, float _lifetime);
    static float SupportTime(TheEnumManager::SUPPORT _support);

    nock::Ref<nock::Component> _inputOwner;
};
