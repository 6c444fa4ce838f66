#pragma once
// The enemy mage: stands at a random spot, throws volleys of one to three fireballs on curves
// toward the player, and after each volley vanishes in smoke and turns up somewhere else.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/battle/CharacterBase.h"

class EnemyMagic : public CharacterBase {
  public:
    static constexpr float kFirstAttack = 3.0f;
    static constexpr float kAimScatter = 3.0f;

    // --- set by the template
    nock::Ref<nock::Transform> m_tranAttackPoin;
    nock::Ref<nock::GameObject> objGround;

    nock::Ref<nock::GameObject> objSmock;
    nock::Ref<nock::GameObject> _objFireballToShot;
    nock::Ref<Fireball> _fireball;
    nock::WaitForSeconds _waitToCompletedAnimation{0.3f};
    nock::WaitForSeconds _waitToNextShot{0.5f};
    nock::WaitForSeconds _waitToChangePos{1.0f};

    // Fireballs in this volley: a fresh draw at every read.
    int iNumberShot();

    void start() override;

    void Init() override;
    void Attack() override;
    nock::Vec2 GetStartingPos() override;
    void Die() override;

    nock::Routine IeShot(float _time);
    nock::Vec2 GetTargetPos();
    void ChangePos();

  private:
    void ShowSmoke();
};
