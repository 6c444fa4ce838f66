// The projectiles in a real battle scene: the player stands idle while the enemies of a level
// shoot and throw at it, so every enemy projectile's road is travelled with the real fighters.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Core.h"
#include "game/battle/Arrow.h"
#include "game/battle/Character.h"
#include "game/battle/Fireball.h"
#include "game/battle/TheLevel.h"
#include "game/content/scenes/GameScenes.h"
#include "game/core/TheEventManager.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/TheWeaponManager.h"

namespace shot_test {
namespace {

class Watch {
  public:
    Watch() {
        TheEventManager::OnNewArrow.add(this, &Watch::New);
        TheEventManager::OnDestroyArrow.add(this, &Watch::Gone);
        TheEventManager::OnFireballExplosion.add(this, &Watch::Boom);
        TheEventManager::OnWeaponHitBody.add(this, &Watch::Hit);
        TheEventManager::OnWeaponHitHeadshot.add(this, &Watch::Hit);
        TheEventManager::OnWeaponHitShield.add(this, &Watch::Hit);
        TheEventManager::OnWeaponHitHat.add(this, &Watch::Hit);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    int enemyArrows = 0, fireballs = 0, ended = 0, explosions = 0, hitsOnPlayer = 0;

  private:
    // Announced before its shooter is set; the player shoots nothing here, so all are enemies'.
    void New(Arrow* a) { ++(a->IsFireball() ? fireballs : enemyArrows); }
    void Gone(Arrow*) { ++ended; }
    void Boom(Fireball*) { ++explosions; }
    void Hit(CharacterBase* c, Arrow*) { hitsOnPlayer += c && c->IsPlayer() ? 1 : 0; }
};

TEST(ShotBattle, EnemyShotsReachAnIdlePlayer) {
    TheEventManager::ClearAll();
    PlayerRecordHost::Record() = ThePlayerData{};
    PlayerRecordHost::Record().SetCURRENT_LEVEL(8);  // archers, a mage and a soldier; no tutorial
    {
        nock::EngineConfig config;
        config.seed = 1;
        nock::Engine engine(config);
        RegisterGameScenes(engine);
        engine.createObject("TheWeaponManager")->addComponent<TheWeaponManager>();
        Watch watch;
        engine.scenes().load(kGameplayScene);
        engine.flush();
        for (int i = 0; i < 60 * 40 && !(Character::Instance && Character::Instance->isDie()); ++i)
            engine.step();

        EXPECT_GT(watch.enemyArrows, 0);
        EXPECT_GT(watch.fireballs, 0);
        EXPECT_GT(watch.explosions, 0);
        EXPECT_GT(watch.hitsOnPlayer, 0);
        ASSERT_TRUE(Character::Instance);
        EXPECT_LT(Character::Instance->CURRENT_HP(), Character::Instance->ORIGINAL_HP());
        TheEventManager::ClearAll();
    }
    PlayerRecordHost::Record() = ThePlayerData{};
}

}  // namespace
}  // namespace shot_test
