#pragma once
// The controller of one level layout: lets its enemies in one by one (never more than eight in
// the field), flags the last enemy of a boss level, counts deaths and announces the end of the
// battle. It also keeps the projectiles in flight, so the victory can wait for them, and the
// battle score.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "game/core/GameMath.h"
#include "game/ui/BattleLink.h"

class CharacterBase;
class Arrow;

class TheLevel : public nock::Component, public BattleLevelLink {
  public:
    static constexpr int kMaxEnemiesInField = 8;
    static constexpr float kLeadIn = 2.0f;

    static inline nock::InstanceSlot<TheLevel> Instance;

    bool isDefaul = false;
    nock::Transform* m_tran = nullptr;
    // In order of appearance; filled by the layout template, or generated for the default layout.
    std::vector<nock::Ref<CharacterBase>> LIST_ENEMY;
    int iTOTAL_ENEMY = 0;
    std::vector<nock::Ref<Arrow>> LIST_ARROW_IN_GAMEPLAY;
    int iCountTotalEnemyOnGameplay = 0;
    nock::Vec2 HIDE_POS = GameMath::HIDING_POS;
    int iPlayerScore = 0;  // raised only through MainCode_Gameplay::SetScore
    nock::Ref<nock::GameObject> _objEnemy;
    nock::WaitForSeconds _wait1s{1.0f};
    nock::WaitForSeconds _waitToApearEnemy_Campaint{4.0f};
    nock::WaitForSeconds _waitToApearEnemy_Nightmare{3.0f};
    nock::WaitForSeconds _waitToApearEnemy{4.0f};
    int _sum = 0;

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    void CreateLevel();
    void Play();
    int CountEnemyOnGameplay();
    bool CheckArrowAlive() const;
    bool CheckEnemyAlive() const;

    // BattleLevelLink, for the end screens.
    int PlayerScore() const override { return iPlayerScore; }
    bool EnemyAlive() const override { return CheckEnemyAlive(); }

    void HandeOnCharacterDie(CharacterBase* _character);
    void HandleOnNewArrow(Arrow* _arrow);
    void HandleOnDestroyArrow(Arrow* _arrow);

  private:
    nock::Routine IePlay(nock::WaitForSeconds _wait);
};
