// The level's wave routine: the lead-in, the pauses between appearances, the cap of eight in the
// field, the boss flag, and the end-of-battle events.
#include <gtest/gtest.h>

#include <set>

#include "SpineFixture.h"

namespace spine_test {
namespace {

using MODE = TheEnumManager::GAME_MODE;

// Counts the battle's events and notes when the level started, so that appearance times can be
// measured from that moment instead of from the engine's zero.
struct EventCounter {
    int wins = 0, losses = 0, starts = 0, loadDone = 0;
    double startedAt = -1;
    nock::Engine* engine = nullptr;
    void Win() { ++wins; }
    void Lose() { ++losses; }
    void Start() {
        ++starts;
        startedAt = engine->time().timeAsDouble();
    }
    void LoadDone() { ++loadDone; }
    // Stores the engine before adding the listeners, because Start reads its clock. The bus keeps
    // this object's address, so the counter must stay in place for as long as it is subscribed.
    void subscribe(nock::Engine& e) {
        engine = &e;
        TheEventManager::OnGameWin.add(this, &EventCounter::Win);
        TheEventManager::OnGameOver.add(this, &EventCounter::Lose);
        TheEventManager::OnStartLevel.add(this, &EventCounter::Start);
        TheEventManager::OnLoadLevelDone.add(this, &EventCounter::LoadDone);
    }
};

struct SpineWave : SpineBattle {
    // Spawns "Levels/Level_<level>" with `count` stand-ins, as the battle controller would.
    TheLevel* MakeLevel(int level, int count, MODE mode = MODE::campain) {
        // The level and mode are set and the layout registered before instantiating, since the
        // template is looked up by the level's number.
        SetLevel(level, mode);
        LayOut(level, count);
        return engine.instantiate(*engine.resources().findTemplate("Levels/Level_" + std::to_string(level)))
            ->getComponent<TheLevel>();
    }
    EventCounter events;
};

struct PauseCase {
    MODE mode;
    double pause;
};

class SpineWavePauses : public SpineWave, public ::testing::WithParamInterface<PauseCase> {};

// Enemy i is due at start + 2 + i × pause. With a pause of 4 the four enemies come at 2, 6, 10 and
// 14 seconds, with 3 at 2, 5, 8 and 11, so 30 seconds covers both modes.
TEST_P(SpineWavePauses, FirstEnemyAfterTwoSecondsThenOneEveryPause) {
    // Subscribed before the level exists, otherwise the start event that gives the reference time
    // could be missed.
    events.subscribe(engine);
    MakeLevel(3, 4, GetParam().mode);
    Step(30.0f);
    ASSERT_EQ(events.starts, 1);
    const auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 4u);
    // One frame at 60 per second is the tolerance, because an appearance can only fall on a frame.
    constexpr double kTick = 1.0 / 60.0;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(enemies[i]->inits, 1) << i;
        const double expected = events.startedAt + 2.0 + static_cast<double>(i) * GetParam().pause;
        EXPECT_NEAR(enemies[i]->initAt, expected, kTick) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SpineWavePauses,
                         ::testing::Values(PauseCase{MODE::campain, 4.0}, PauseCase{MODE::nightmare, 3.0}));

// Steps to 1.9 and then 2.1 seconds, so the two-second mark is bracketed from both sides.
TEST_F(SpineWave, NoEnemyIsInTheFieldBeforeTheLeadInEnds) {
    MakeLevel(3, 3);
    Step(1.9f);
    EXPECT_EQ(ActiveEnemies(), 0);
    for (StandInEnemy* e : Enemies()) EXPECT_EQ(e->inits, 0);
    Step(0.2f);
    EXPECT_EQ(ActiveEnemies(), 1);
}

TEST_F(SpineWave, NeverMoreThanEightInTheFieldAndTheNinthWaitsForADestroyedObject) {
    MakeLevel(12, 10);
    // 39 seconds: the tenth enemy would be due at 2 + 9 × 4 = 38.
    Step(2.0f + 9 * 4.0f + 1.0f);  // long enough for all ten if nothing held them back
    EXPECT_EQ(ActiveEnemies(), 8);
    auto enemies = Enemies();
    EXPECT_EQ(enemies[8]->inits, 0);

    Kill(enemies[0]);  // destroyed 2 s later; until then it still counts
    // 1.9 seconds after the kill the body is still in the field and holds its place. The next step
    // reaches 3.1 seconds, past the removal at 2 and the routine's next look up to a second later.
    Step(1.9f);
    EXPECT_EQ(enemies[8]->inits, 0);
    Step(1.2f);  // the routine looks again once a second
    EXPECT_EQ(enemies[8]->inits, 1);
    EXPECT_EQ(ActiveEnemies(), 8);
    // One place was freed and one enemy took it, so the field is full again and the tenth keeps
    // waiting.
    EXPECT_EQ(enemies[9]->inits, 0);
}

struct BossCase {
    int level;
    MODE mode;
    bool lastIsBoss;
};

class SpineWaveBoss : public SpineWave, public ::testing::WithParamInterface<BossCase> {};

// Runs to 10.5 seconds, just after the third enemy's time of 10 in the campaign and well after 8
// in nightmare. The flag is compared as it stood when the enemy was initialised. Levels 4 and 6
// sit on either side of 5 to show that neighbours get no boss.
TEST_P(SpineWaveBoss, OnlyTheLastEnemyOfEveryFifthLevelIsABoss) {
    const BossCase& c = GetParam();
    MakeLevel(c.level, 3, c.mode);
    Step(2.0f + 2 * 4.0f + 0.5f);
    const auto enemies = Enemies();
    EXPECT_FALSE(enemies[0]->bossAtInit);
    EXPECT_FALSE(enemies[1]->bossAtInit);
    EXPECT_EQ(enemies[2]->bossAtInit, c.lastIsBoss);
    EXPECT_EQ(enemies[2]->inits, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, SpineWaveBoss,
                         ::testing::Values(BossCase{5, MODE::campain, true},
                                           BossCase{6, MODE::campain, false},
                                           BossCase{10, MODE::campain, true},
                                           BossCase{4, MODE::campain, false},
                                           BossCase{5, MODE::nightmare, true}));

TEST_F(SpineWave, TheWinComesOnceWhenTheLastEnemyFallsAndThePlayerNeverTouchesTheCount) {
    events.subscribe(engine);
    TheLevel* level = MakeLevel(3, 3);
    Step(2.0f + 2 * 4.0f + 0.5f);
    auto enemies = Enemies();

    CharacterData playerData;
    playerData.eKindOfCharacter = TheEnumManager::KIND_OF_CHARACTER::character;
    auto* player = engine.createObject("player")->addComponent<StandInEnemy>();
    player->DATA = &playerData;
    TheEventManager::PostEnemy_OnCharacterDie(player);
    EXPECT_EQ(events.losses, 1);
    EXPECT_EQ(level->iCountTotalEnemyOnGameplay, 3);

    Kill(enemies[0]);
    // The last in the list dies before the middle one, so the win has to come from the number left
    // and not from the final entry falling.
    Kill(enemies[2]);
    EXPECT_EQ(events.wins, 0);
    Kill(enemies[1]);
    EXPECT_EQ(events.wins, 1);
    EXPECT_FALSE(level->CheckEnemyAlive());
}

TEST_F(SpineWave, CheckEnemyAliveLooksAtEveryListedEnemy) {
    TheLevel* level = MakeLevel(3, 2);
    EXPECT_FALSE(level->CheckEnemyAlive());  // nobody has hit points before Init
    Step(2.0f + 4.0f + 0.5f);
    EXPECT_TRUE(level->CheckEnemyAlive());
    // With the first enemy dead and the second alive, the answer is right only if the search goes
    // past the first entry. An empty list counts as nobody alive.
    Kill(Enemies()[0]);
    EXPECT_TRUE(level->CheckEnemyAlive());
    level->LIST_ENEMY.clear();
    EXPECT_FALSE(level->CheckEnemyAlive());
}

TEST_F(SpineWave, TheLevelSetsTheStatusAndFillsTheEnemyBar) {
    SetLevel(3);
    LayOut(3, 4);
    // Here the battle controller spawns the level, unlike MakeLevel, which instantiates it
    // directly. The counter subscribes before the first step so that it hears the load finish.
    MainCode_Gameplay* battle = MakeBattle();
    events.subscribe(engine);
    engine.step();
    EXPECT_TRUE(battle->GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::playing));
    EXPECT_EQ(events.loadDone, 1);
    EXPECT_EQ(hud.enemies.fill->fillAmount(), 0.0f);
    EXPECT_EQ(hud.level->text(), "等级 3");
    Step(2.1f);
    // The bar shows the share that has appeared: 1 of 4 after 2.1 seconds, 2 of 4 after 6.1.
    EXPECT_FLOAT_EQ(hud.enemies.fill->fillAmount(), 0.25f);
    Step(4.0f);
    EXPECT_FLOAT_EQ(hud.enemies.fill->fillAmount(), 0.5f);
}

TEST_F(SpineWave, LevelOneOpensTheTutorialWhichHoldsTheWaves) {
    SetLevel(1);
    LayOut(1, 2);
    // The capture begins before the battle is made, so messages from its creation are included.
    nock::LogCapture log;
    MakeBattle();
    engine.step();
    EXPECT_TRUE(ui->isShowing(TheUiManager::POP_UP::tutorial));
    EXPECT_TRUE(log.contains("tutorial"));
    EXPECT_TRUE(log.contains("LEVEL: 1"));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    // With the time scale at zero these five seconds add no game time, so the lead-in does not
    // advance. That is why the first enemy still needs the full two seconds after the popup
    // closes.
    Step(5.0f);
    EXPECT_EQ(ActiveEnemies(), 0);
    ui->HidePopup(TheUiManager::POP_UP::tutorial);
    Step(2.1f);
    EXPECT_EQ(ActiveEnemies(), 1);
}

TEST_F(SpineWave, AGeneratedLevelDrawsEnemiesOfEveryEnemyKindButNeverThePlayer) {
    UseRealFighters();
    const nock::Template* generated = engine.resources().findTemplate("Levels/Level_Defaul");
    ASSERT_NE(generated, nullptr);
    {
        SetLevel(1, MODE::nightmare);
        nock::LogCapture log;
        TheLevel* level = engine.instantiate(*generated)->getComponent<TheLevel>();
        EXPECT_TRUE(log.contains("*** RANDOM LEVEL ***"));
        EXPECT_TRUE(level->isDefaul);
        ASSERT_EQ(level->LIST_ENEMY.size(), 2u);
        for (const auto& ref : level->LIST_ENEMY) {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(ref->IsPlayer());
            EXPECT_FALSE(ref->gameObject().activeSelf());
        }
        engine.destroy(&level->gameObject());
        // The enemies are destroyed separately from their level. The step comes after this loop,
        // which still reads the level's list.
        for (const auto& ref : level->LIST_ENEMY) engine.destroy(&ref->gameObject());
        engine.step();
    }
    SetLevel(12, MODE::nightmare);  // ten enemies a level
    std::set<TheEnumManager::KIND_OF_CHARACTER> kinds;
    TheLevel* level = engine.instantiate(*generated)->getComponent<TheLevel>();
    ASSERT_EQ(level->LIST_ENEMY.size(), 10u);
    for (const auto& ref : level->LIST_ENEMY) kinds.insert(ref->DATA->eKindOfCharacter);
    // The set drops repeats, so a size of 3 means that each enemy kind was drawn at least once
    // among the ten.
    EXPECT_EQ(kinds.size(), 3u);
}

}  // namespace
}  // namespace spine_test
