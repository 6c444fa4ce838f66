// One battle's statistics: shots of the player only, hits and headshots on enemies, the kill
// distance, deflected projectiles, and the numbers handed to the keeper when the battle ends.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/battle/Arrow.h"
#include "game/battle/Character.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/stats/BattleStats.h"
#include "game/core/TheEventManager.h"
#include "game/data/CharacterData.h"
#include "game/data/StatsKeeper.h"

namespace {

// Statistics are gathered purely from events: the fixture sets up a player, an enemy and the
// collecting component, and the test fires arrows and posts hits by hand. The collector must exist
// and have been stepped before the first shot. Winning passes the battle's numbers to the keeper
// and empties the collector, so its later destruction has nothing to add.
struct BattleStatsField : ::testing::Test {
    nock::Engine engine{nock::EngineConfig{1, false, ""}};
    CharacterData playerData, enemyData;
    Character* player = nullptr;
    CharacterBase* enemy = nullptr;
    BattleStats* stats = nullptr;
    StatsKeeper* keeper = nullptr;

    void SetUp() override {
        // The event lists are static and outlive a test, so old listeners are dropped here. It has
        // to come before the collector is made, as clearing later would cut off its own
        // subscriptions.
        TheEventManager::ClearAll();
        playerData.eKindOfCharacter = TheEnumManager::KIND_OF_CHARACTER::character;
        enemyData.eKindOfCharacter = TheEnumManager::KIND_OF_CHARACTER::enemy_archer;
        keeper = &StatsKeeper::Get(engine);
        nock::GameObject* p = engine.createObject("player");
        p->transform().setPosition({-6.0f, -3.0f});
        player = p->addComponent<Character>();
        player->DATA = &playerData;
        nock::GameObject* e = engine.createObject("enemy");
        // From (-6, -3) to (2, 3) is 8 across and 6 up, a distance of 10, so a kill distance left
        // at zero cannot pass.
        e->transform().setPosition({2.0f, 3.0f});
        enemy = e->addComponent<CharacterBase>();
        enemy->DATA = &enemyData;
        enemy->SetORIGINAL_HP(10);
        stats = engine.createObject("battle")->addComponent<BattleStats>();
        engine.step();
    }
    void TearDown() override { TheEventManager::ClearAll(); }

    Arrow* Shot(CharacterBase* from, TheEnumManager::WEAPON weapon) {
        Arrow* a = engine.createObject("arrow")->addComponent<Arrow>(weapon);
        // Init names the shooter before the step, which is how a shot can be credited to the
        // player or ignored.
        a->Init(from);
        engine.step();
        return a;
    }
};

TEST_F(BattleStatsField, CountsThePlayersShotsHitsAndKillsPerWeaponAndHandsThemOnAtTheEnd) {
    Arrow* a = Shot(player, TheEnumManager::WEAPON::weapon_3);
    Arrow* b = Shot(player, TheEnumManager::WEAPON::weapon_3);
    Shot(player, TheEnumManager::WEAPON::weapon_defaul);
    Shot(enemy, TheEnumManager::WEAPON::weapon_defaul);  // an enemy's shot is not the player's
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(enemy, a);
    TheEventManager::PostEnemy_OnWeaponHitBody(player, b);  // the player hit by its own arrow: no hit
    TheEventManager::OnArrowClash.post(b);
    // Health goes to 0 before the hit is posted, so that the collector finds the enemy already
    // dead and counts the hit as a kill.
    enemy->SetCURRENT_HP(0);
    TheEventManager::PostEnemy_OnWeaponHitBody(enemy, b);
    engine.step();

    const StatsRecord& battle = stats->Battle();
    const WeaponStats& w3 = battle.weapons.at(static_cast<int>(TheEnumManager::WEAPON::weapon_3));
    EXPECT_EQ(w3.shots, 2);
    // One hit is the headshot by a and the other the body hit by b. A headshot therefore counts in
    // both tallies, while the hit on the player adds nothing.
    EXPECT_EQ(w3.hits, 2);
    EXPECT_EQ(w3.headshots, 1);
    EXPECT_EQ(w3.deflected, 1);
    // The distance is measured from where the two stand now, not from the starting positions, in
    // case the steps have moved them.
    const float apart = (enemy->transform().position() - player->transform().position()).length();
    EXPECT_GT(apart, 1.0f);
    EXPECT_FLOAT_EQ(w3.longestKill, apart);
    // Key 0 holds the player's single default shot. Had the enemy's shot with the same weapon been
    // counted, this would be 2.
    EXPECT_EQ(battle.weapons.at(0).shots, 1);

    TheEventManager::PostGameEvent_OnGameWin();
    const StatsRecord shown = keeper->Shown();
    ASSERT_EQ(shown.recent.size(), 1u);
    // The battle's total adds up the weapons: 2 shots with weapon_3 and 1 with the default.
    EXPECT_EQ(shown.recent[0].shots, 3);
    EXPECT_EQ(shown.recent[0].hits, 2);
    EXPECT_TRUE(stats->Battle().weapons.empty());  // a continued battle counts from zero
    engine.destroy(&stats->gameObject());
    engine.step();
    EXPECT_EQ(keeper->Shown().recent.size(), 1u);  // nothing more was played: nothing added
}

}  // namespace
