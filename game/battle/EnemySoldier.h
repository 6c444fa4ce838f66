#pragma once
// The enemy soldier: enters from the right edge at the player's height, marches up to the player
// and strikes at close range at a steady pace. A shield slows it down; each hit it takes stops it
// for a moment.
#include "engine/core/Math.h"
#include "game/battle/Arrow.h"
#include "game/battle/CharacterBase.h"

class EnemySoldier : public CharacterBase {
  public:
    static constexpr float kEntryX = 10.0f;
    static constexpr float kFirstAttack = 3.0f;
    static constexpr float kStrikeDelay = 0.5f;
    static constexpr float kStaggerTime = 0.4f;

    TheEnumManager::SPEED eSpeed = TheEnumManager::SPEED::medium;
    // Never placed in the scene: it only carries the soldier's weapon and the soldier into the
    // hit events of its strikes.
    Arrow _soldierWeapon;
    float fMovingSpeed = 0.0f;
    bool bAllowMove = true;
    nock::Vec2 vCurrentPos;
    nock::Vec2 vTargetPos;

    void start() override;
    void update() override;

    void Init() override;
    void Attack() override;
    void Move() override;
    nock::Vec2 GetStartingPos() override;
    void ResetFreezeSupport() override;
    void RemoveShield() override;
    void RemoveHat() override;
    void HandleOnWeaponHitBody(CharacterBase* _character, Arrow* _arrow) override;
    void HandleOnWeaponHitShield(CharacterBase* _character, Arrow* _arrow) override;
    void HandleOnWeaponHitHat(CharacterBase* _character, Arrow* _arrow) override;

    void Shot();
    void SetSpeed(TheEnumManager::SPEED _speed);
    void SetAnimationSpeed(TheEnumManager::SPEED _speed);
    void ResetAllowMove();

  private:
    void Stagger(CharacterBase* _character);
    void SetAnimatorFloat(const char* _name, float _value);
};
