#pragma once
// A small battle field for the fighter tests: an Engine with physics (no renderer), a live player
// record, the catalog, the battle's pools, the fighter templates, a solid ground at the player's
// feet and, when asked, the battle controller and level that keep the score. Ticks are stepped by
// hand; the engine's generator has a fixed seed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "game/battle/Arrow.h"
#include "game/battle/BodyComponent.h"
#include "game/battle/Character.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/EnemyArcher.h"
#include "game/battle/EnemyMagic.h"
#include "game/battle/EnemySoldier.h"
#include "game/battle/Fireball.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheCollider.h"
#include "game/battle/TheLevel.h"
#include "game/battle/presentation/AnimationManager.h"
#include "game/battle/presentation/CharacterOutfit.h"
#include "game/battle/presentation/ItemText.h"
#include "game/content/fighters/FighterTemplates.h"
#include "game/content/projectiles/PoolTemplates.h"
#include "game/content/projectiles/ProjectileTemplates.h"
#include "game/core/GameMath.h"
#include "game/core/TheEventManager.h"
#include "game/core/TheObjectPoolingManager.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WeaponData.h"
#include "game/data/WearableData.h"
#include "tests/common/FakeRecordHost.h"

namespace fighter_test {

using nock::GameObject;
using nock::Vec2;
using KIND = TheEnumManager::KIND_OF_CHARACTER;
using SUPPORT = TheEnumManager::SUPPORT;
using WEAPON = TheEnumManager::WEAPON;
using STYLE = EnemyArcher::ARCHER_MOVE_STYLE;

// What the bus carried, in order.
class BusLog {
  public:
    BusLog() {
        TheEventManager::OnCharacterDie.add(this, &BusLog::Died);
        TheEventManager::OnNewArrow.add(this, &BusLog::Launched);
        TheEventManager::OnUpdatePlayerHealth.add(this, &BusLog::Health);
        TheEventManager::OnWeaponHitBody.add(this, &BusLog::Body);
        TheEventManager::OnWeaponHitShield.add(this, &BusLog::Shield);
    }
    BusLog(const BusLog&) = delete;
    BusLog& operator=(const BusLog&) = delete;

    std::vector<CharacterBase*> deaths;
    std::vector<Arrow*> launched;
    std::vector<double> launchTimes;
    int healthPosts = 0;
    std::vector<std::string> hits;  // "body" / "shield", for the soldier's strikes

    nock::Engine* engine = nullptr;

  private:
    void Died(CharacterBase* c) { deaths.push_back(c); }
    void Launched(Arrow* a) {
        launched.push_back(a);
        launchTimes.push_back(engine ? engine->time().timeAsDouble() : 0.0);
    }
    void Health() { ++healthPosts; }
    void Body(CharacterBase*, Arrow*) { hits.emplace_back("body"); }
    void Shield(CharacterBase*, Arrow*) { hits.emplace_back("shield"); }
};

class FighterScene : public ::testing::Test {
  protected:
    static constexpr float kTick = nock::Time::kFixedDelta;
    static constexpr float kGroundTop = -3.66f;

    void SetUp() override {
        TheEventManager::ClearAll();
        engine.random().seed(1);
        catalog = engine.createObject("TheWeaponManager")->addComponent<TheWeaponManager>();
        projectiles::RegisterPoolTemplates(engine);
        fighters::RegisterFighterTemplates(engine);
        pools = engine.instantiate(*engine.resources().findTemplate(projectiles::kPoolManagerPath))
                    ->getComponent<TheObjectPoolingManager>();
        GameObject* ground = engine.createObject("ground");
        ground->addComponent<nock::BoxCollider2D>(Vec2{40.0f, 4.0f}, Vec2{0.0f, kGroundTop - 2.0f});
        ground->addComponent<TheCollider>(TheEnumManager::COLLIDER::is_ground);
        log = std::make_unique<BusLog>();
        log->engine = &engine;
    }

    void TearDown() override {
        log.reset();
        TheEventManager::ClearAll();
    }

    // The battle controller (which spawns the player's archer from its template on its first
    // frame) and the level that keeps the score.
    void AddBattle() {
        level = engine.createObject("TheLevel")->addComponent<TheLevel>();
        gameplay = engine.createObject("MainCode_Gameplay")->addComponent<MainCode_Gameplay>();
    }
    int Score() const { return level ? level->iPlayerScore : 0; }

    // The player's archer, walked in to its post.
    Character* Player() {
        if (!gameplay) AddBattle();
        Ticks(1);
        Character* player = Character::Instance.get();
        EXPECT_NE(player, nullptr);
        if (!player) return nullptr;
        TicksUntil([&] { return player->bIntroMovingCompleted; }, 120);
        return player;
    }

    template <class T>
    T* Enemy(const std::string& path, bool boss = false) {
        const nock::Template* tmpl = engine.resources().findTemplate(path);
        EXPECT_NE(tmpl, nullptr) << path;
        if (!tmpl) return nullptr;
        GameObject* obj = engine.instantiate(*tmpl, GameMath::HIDING_POS, 0.0f);
        T* enemy = obj->getComponent<T>();
        enemy->IsBoss = boss;
        enemy->Init();
        return enemy;
    }

    // A bare projectile record with a shooter, as the soldier's strikes use.
    static std::unique_ptr<Arrow> ShotBy(CharacterBase* owner) {
        auto shot = std::make_unique<Arrow>();
        shot->_CharacterOwner = owner;
        return shot;
    }

    static nock::GameObject* Limb(CharacterBase* fighter, const char* name) {
        for (BodyComponent* part : fighter->gameObject().getComponentsInChildren<BodyComponent>(true))
            if (part->gameObject().name() == name) return &part->gameObject();
        return nullptr;
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) engine.step();
    }
    void Seconds(float s) { Ticks(static_cast<int>(std::lround(s / kTick))); }
    template <class Pred>
    bool TicksUntil(Pred pred, int max = 600) {
        for (int i = 0; i < max; ++i) {
            if (pred()) return true;
            engine.step();
        }
        return pred();
    }

    FakeRecordHost host;  // the live record the catalog and the formulas read
    nock::Engine engine;
    nock::Physics2D& physics = nock::Physics2D::of(engine);
    TheWeaponManager* catalog = nullptr;
    TheObjectPoolingManager* pools = nullptr;
    MainCode_Gameplay* gameplay = nullptr;
    TheLevel* level = nullptr;
    std::unique_ptr<BusLog> log;
};

}  // namespace fighter_test
