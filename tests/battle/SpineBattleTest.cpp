// The battle controller: the end of a battle (victory waiting for projectiles, game over before
// and after a victory, the continue), popups holding game time, the score label, the background
// and layout choice, and campaign layout files that are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SpineFixture.h"
#include "engine/ui/Button.h"

namespace spine_test {
namespace {

using STATUS = GameManager::GAME_STATUS;
using SCORE = TheEnumManager::SCORE;

// Counts lines, not occurrences: a line that holds both texts adds one however often they appear
// in it. With `b` left out the second search matches at position 0 of every line, so `a` alone
// decides.
int CountLines(const nock::LogCapture& log, const std::string& a, const std::string& b = {}) {
    int n = 0;
    for (const std::string& line : log.lines())
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) ++n;
    return n;
}

// The request body of a game action of that type, as the reporter logs it.
std::string ReportOf(GameActionType type) {
    // Gives only the key and the number, so a caller can append the field that follows, as the
    // level-one win test does with the details.
    return "\"type\":" + std::to_string(static_cast<int>(type));
}

// Adds the real archer and a popup listener to the plain battle, for the tests that play an ending
// through.
struct SpineEnd : SpineBattle {
    // A battle at level 3 with `enemies` stand-ins, the real player walked in, every enemy in
    // the field.
    MainCode_Gameplay* StartBattle(int enemies) {
        UseRealFighters();
        SetLevel(3);
        LayOut(3, enemies);
        MainCode_Gameplay* battle = MakeBattle();
        popups.subscribe();
        // One enemy gets 2.1 s and each further one 4 s more, so two enemies take 6.1 s. The count
        // must be at least 1.
        Step(2.1f + 4.0f * static_cast<float>(enemies - 1));
        // An EXPECT rather than an ASSERT, because gtest's fatal checks can't be used in a
        // function that returns a value.
        EXPECT_NE(Character::Instance.get(), nullptr);
        return battle;
    }
    void KillAllEnemies() {
        for (StandInEnemy* e : Enemies())
            if (e && !e->isDie()) Kill(e);
    }
    bool Showing(TheUiManager::POP_UP kind) { return ui->isShowing(kind); }

    // Subscribed in StartBattle, so its counts cover only what is shown from then on.
    PopupEvents popups;
};

// Times run from the last death. The checks at 0.1, 0.4 and 0.7 each log the arrow, and the one at
// 1.0 wins the game. The popup is then due at 2.0: still hidden at 0.85 + 0.2 + 0.9 = 1.95, up at
// 2.05.
TEST_F(SpineEnd, VictoryWaitsForTheLastProjectileToLandThenOneSecond) {
    MainCode_Gameplay* battle = StartBattle(2);
    Arrow* arrow = ArrowInFlight();
    nock::LogCapture log;
    KillAllEnemies();
    EXPECT_TRUE(battle->GAME_MANAGER.IsCurrent(STATUS::victory));
    EXPECT_TRUE(log.contains("Set win"));

    Step(0.85f);  // checks at 0.1, 0.4 and 0.7 find it flying
    // Switching the object off is enough to end the flight, as the level counts only active
    // projectiles.
    arrow->gameObject().setActive(false);
    Step(0.2f);  // the check at 1.0 finds the sky clear
    EXPECT_EQ(CountLines(log, "Arrow alive"), 3);
    EXPECT_TRUE(log.contains("GAME WIN"));
    Step(0.9f);
    EXPECT_FALSE(Showing(TheUiManager::POP_UP::victory));
    Step(0.1f);
    EXPECT_TRUE(Showing(TheUiManager::POP_UP::victory));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
}

// Retiring must take out the very arrow named in the event. An arrow that was never announced is
// no error and must not cost another one its place in the list.
TEST_F(SpineEnd, AnArrowThatWasRetiredWithoutBeingAnnouncedLeavesTheListAlone) {
    StartBattle(1);
    Arrow* flying = ArrowInFlight();
    nock::GameObject* other = engine.createObject("other");
    // Tagged like a real projectile, so the missing announcement is what sets it apart.
    other->addComponent<TheCollider>(TheEnumManager::COLLIDER::is_weapon);
    Arrow* never = other->addComponent<Arrow>();
    TheEventManager::PostEvent_OnDestroyArrow(never);
    ASSERT_EQ(TheLevel::Instance->LIST_ARROW_IN_GAMEPLAY.size(), 1u);
    EXPECT_TRUE(TheLevel::Instance->CheckArrowAlive());
    TheEventManager::PostEvent_OnDestroyArrow(flying);
    EXPECT_TRUE(TheLevel::Instance->LIST_ARROW_IN_GAMEPLAY.empty());
    EXPECT_FALSE(TheLevel::Instance->CheckArrowAlive());
}

TEST_F(SpineEnd, OnlyActiveProjectilesTaggedAsWeaponsCountAsInFlight) {
    StartBattle(1);
    Arrow* arrow = ArrowInFlight();
    EXPECT_TRUE(TheLevel::Instance->CheckArrowAlive());
    arrow->gameObject().getComponent<TheCollider>()->eCollider = TheEnumManager::COLLIDER::is_drop_item;
    EXPECT_FALSE(TheLevel::Instance->CheckArrowAlive());
    // The tag is put back first, so that the last check can fail only because the object is gone.
    arrow->gameObject().getComponent<TheCollider>()->eCollider = TheEnumManager::COLLIDER::is_weapon;
    engine.destroy(&arrow->gameObject());
    // Destruction takes effect during a step. No retire event is posted by the test, so the level
    // has to cope with a list entry whose object no longer exists.
    engine.step();
    EXPECT_FALSE(TheLevel::Instance->CheckArrowAlive());
}

TEST_F(SpineEnd, TwoLossesAreReportedTwiceButShowTheGameOverPopupOnceTwoSecondsLater) {
    MainCode_Gameplay* battle = StartBattle(1);
    nock::LogCapture log;
    TheEventManager::PostGameEvent_OnGameOver();
    TheEventManager::PostGameEvent_OnGameOver();
    // Both texts must be on the same line, which ties the failure type to a request that was
    // really posted.
    EXPECT_EQ(CountLines(log, "PostRequest=={", ReportOf(GameActionType::SCENE_FAIL)), 2);
    EXPECT_TRUE(battle->GAME_MANAGER.IsCurrent(STATUS::gameover));
    Step(1.9f);
    EXPECT_FALSE(Showing(TheUiManager::POP_UP::gameover));
    Step(0.2f);
    EXPECT_TRUE(Showing(TheUiManager::POP_UP::gameover));
    EXPECT_EQ(popups.shown, 1);
}

TEST_F(SpineEnd, APlayerKilledByAnArrowStillFlyingAfterTheLastEnemyTurnsTheWinIntoALoss) {
    MainCode_Gameplay* battle = StartBattle(1);
    Arrow* arrow = ArrowInFlight();
    KillAllEnemies();
    ASSERT_TRUE(battle->GAME_MANAGER.IsCurrent(STATUS::victory));
    Step(0.5f);
    Kill(Character::Instance.get());  // the enemy's last arrow lands
    arrow->gameObject().setActive(false);
    Step(4.0f);
    EXPECT_TRUE(battle->GAME_MANAGER.IsCurrent(STATUS::gameover));
    EXPECT_TRUE(Showing(TheUiManager::POP_UP::gameover));
    EXPECT_FALSE(Showing(TheUiManager::POP_UP::victory));
}

// The opposite order: the late kill does set the victory status and reports a success, but the
// earlier loss takes the status back before any victory popup can appear.
TEST_F(SpineEnd, ALastEnemyFallingAfterThePlayerDiedEndsAsALossAllTheSame) {
    MainCode_Gameplay* battle = StartBattle(1);
    Kill(Character::Instance.get());
    ASSERT_TRUE(battle->GAME_MANAGER.IsCurrent(STATUS::gameover));
    nock::LogCapture log;
    KillAllEnemies();  // the player's last arrow was still on its way
    EXPECT_TRUE(battle->GAME_MANAGER.IsCurrent(STATUS::victory));
    EXPECT_EQ(CountLines(log, "PostRequest=={", ReportOf(GameActionType::SCENE_SUCCESS)), 1);
    // Long enough to pass the first check for flying projectiles, 0.1 s after the win.
    Step(0.2f);
    EXPECT_TRUE(battle->GAME_MANAGER.IsCurrent(STATUS::gameover));
    Step(3.0f);
    EXPECT_TRUE(Showing(TheUiManager::POP_UP::gameover));
    EXPECT_FALSE(Showing(TheUiManager::POP_UP::victory));
}

TEST_F(SpineEnd, ContinueGameBringsAFreshArcherAndTheWavesGoOn) {
    MainCode_Gameplay* battle = StartBattle(2);
    auto enemies = Enemies();
    enemies[0]->SetCURRENT_HP(4);  // hurt before the loss; the continue must not heal it
    Character* dead = Character::Instance.get();
    // A Ref turns null once its object is destroyed, so it can be asked later whether the dead
    // archer is gone. The raw pointer can't tell that and is only compared from then on.
    nock::Ref<nock::GameObject> deadObj = dead->gameObject().ref();
    Kill(dead);
    // Just past the two seconds between the loss and its popup, which then stops game time.
    Step(2.1f);
    ASSERT_TRUE(Showing(TheUiManager::POP_UP::gameover));
    ASSERT_EQ(engine.time().timeScale(), 0.0f);

    battle->ContinueGame();
    EXPECT_TRUE(battle->GAME_MANAGER.IsCurrent(STATUS::playing));
    EXPECT_FALSE(Showing(TheUiManager::POP_UP::gameover));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    // The old archer's destruction needs a step to take effect.
    engine.step();
    EXPECT_FALSE(deadObj);
    Character* fresh = Character::Instance.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, dead);
    EXPECT_FALSE(fresh->isDie());
    EXPECT_EQ(fresh->CURRENT_HP(), fresh->ORIGINAL_HP());
    EXPECT_EQ(enemies[0]->CURRENT_HP(), 4);
    // The bar must already show the new archer at full health, though the test posts no health
    // event itself.
    EXPECT_EQ(hud.hp.value->text(),
              std::to_string(fresh->ORIGINAL_HP()) + "/" + std::to_string(fresh->ORIGINAL_HP()));

    // Shows that the battle can still be won after a continue. With nothing in flight the win
    // passes its first check at 0.1 s and the popup follows at 1.1 s, inside the 1.5 s stepped.
    KillAllEnemies();
    Step(1.5f);
    EXPECT_TRUE(Showing(TheUiManager::POP_UP::victory));
}

TEST_F(SpineEnd, HealthBarsShowThePlayerAndEmptyItemBars) {
    StartBattle(1);
    Character* p = Character::Instance.get();
    ASSERT_NE(p, nullptr);
    // With both items removed, the bars must cope with null data and read as empty instead of
    // keeping their last values.
    p->SHIELD = nullptr;
    p->HAT = nullptr;
    p->SetCURRENT_HP(p->ORIGINAL_HP() / 2);
    // The bars are read after this event, which asks for the redraw.
    TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
    EXPECT_FLOAT_EQ(hud.hp.fill->fillAmount(), p->FACTOR_HP());
    EXPECT_EQ(hud.hp.value->text(), std::to_string(p->CURRENT_HP()) + "/" + std::to_string(p->ORIGINAL_HP()));
    EXPECT_EQ(hud.shield.fill->fillAmount(), 0.0f);
    EXPECT_EQ(hud.shield.value->text(), "0");
    EXPECT_EQ(hud.hat.fill->fillAmount(), 0.0f);
    EXPECT_EQ(hud.hat.value->text(), "0");
}

// Game time depends on whether any popup is still open, not on the last call: closing pause while
// setting is up must leave the scale at 0.
TEST_F(SpineBattle, PopupsHoldGameTimeUntilTheLastOneCloses) {
    LayOut(3, 1);
    SetLevel(3);
    MakeBattle();
    // Lets the controller start before popups are opened.
    engine.step();
    ui->ShowPopup(TheUiManager::POP_UP::pause);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    ui->ShowPopup(TheUiManager::POP_UP::setting);
    ui->HidePopup(TheUiManager::POP_UP::pause);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    ui->HidePopup(TheUiManager::POP_UP::setting);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(SpineBattle, ThePauseButtonOpensThePauseDialog) {
    LayOut(3, 1);
    SetLevel(3);
    MakeBattle();
    engine.step();
    // MakeBattle handed this button to the controller as buPause, so the click takes the same way
    // as a player's.
    hud.pause->click();
    EXPECT_TRUE(ui->isShowing(TheUiManager::POP_UP::pause));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
}

TEST_F(SpineBattle, ScoresAddUpOnTheLevelAndTheLabel) {
    LayOut(3, 1);
    SetLevel(3);
    MainCode_Gameplay* battle = MakeBattle();
    engine.step();
    engine.step();
    EXPECT_EQ(hud.score->text(), "得分: 0");
    battle->SetScore(SCORE::headshot);
    EXPECT_EQ(TheLevel::Instance->iPlayerScore, 1000);
    battle->SetScore(SCORE::hit_hat);
    battle->SetScore(SCORE::hit_shield);
    // The hat and shield hits add 100 between them; how they share it is not checked here.
    EXPECT_EQ(TheLevel::Instance->iPlayerScore, 1100);
    EXPECT_EQ(hud.score->text(), "得分: 1100");
    EXPECT_TRUE(hud.score->gameObject().activeSelf());
    battle->ShowHeadshotLable();
    EXPECT_TRUE(hud.headshot->activeSelf());
}

struct BgCase {
    int level;
    int index;
};

class SpineBackground : public SpineBattle, public ::testing::WithParamInterface<BgCase> {};

// For 1234 the hundreds and above are dropped and the 3 is left, so the index stays within 0 to 9
// however high the level goes.
TEST_P(SpineBackground, TheTensDigitPicksTheBackground) {
    EXPECT_EQ(MainCode_Gameplay::BackgroundIndexForLevel(GetParam().level), GetParam().index);
}

// Level 10 is the exception to the digit rule: it still belongs to the first background, while 110
// gives 1. The other cases sit around the turn of the tens and hundreds.
INSTANTIATE_TEST_SUITE_P(Levels, SpineBackground,
                         ::testing::Values(BgCase{1, 0}, BgCase{10, 0}, BgCase{11, 1}, BgCase{19, 1},
                                           BgCase{25, 2}, BgCase{99, 9}, BgCase{100, 0}, BgCase{109, 0},
                                           BgCase{110, 1}, BgCase{123, 2}, BgCase{1234, 3}));

TEST_F(SpineBattle, TheBackgroundTemplateIsSpawnedAndTheOddFallbackPathIsTried) {
    // Each template names its object after its own path, so the search below can tell which one
    // was spawned.
    for (const char* path : {"Bgs/bg_2", "Bgs/bg_03"})
        engine.resources().addTemplate(
            path, nock::Template{path, [path](nock::GameObject& o) { o.setName(path); }});
    auto spawned = [this](const char* name) {
        for (nock::GameObject* root : engine.roots())
            if (root->name() == name) return true;
        return false;
    };
    SetLevel(25);
    MainCode_Gameplay* battle = MakeBattle();
    nock::LogCapture log;
    engine.step();
    EXPECT_EQ(battle->_indexOfBg, 2);
    EXPECT_TRUE(spawned("Bgs/bg_2"));
    EXPECT_TRUE(log.contains("BG: 2"));

    SetLevel(36);  // no "Bgs/bg_3": the fallback path "Bgs/bg_0" + "3"
    // Called directly, so the level set just above is read without building a second battle.
    battle->LoadBg();
    EXPECT_TRUE(spawned("Bgs/bg_03"));
}

// Only level 4 has a layout. Campaign mode plays it, nightmare ignores it even for the same
// number, and campaign level 31 falls back for want of one.
TEST_F(SpineBattle, NightmareAndMissingCampaignLevelsPlayTheDefaultLayout) {
    LayOut(4, 3);
    struct Case {
        int level;
        TheEnumManager::GAME_MODE mode;
        bool isDefaul;
    };
    for (Case c : {Case{4, TheEnumManager::GAME_MODE::campain, false},
                   Case{4, TheEnumManager::GAME_MODE::nightmare, true},
                   Case{1, TheEnumManager::GAME_MODE::nightmare, true},
                   Case{31, TheEnumManager::GAME_MODE::campain, true}}) {
        SetLevel(c.level, c.mode);
        nock::GameObject* holder = engine.createObject("holder");
        auto* battle = holder->addComponent<MainCode_Gameplay>();
        battle->LoadLevel(c.level);
        TheLevel* level = nullptr;
        // A level already marked for destruction may still be among the roots, so it is passed
        // over.
        for (nock::GameObject* root : engine.roots())
            if (auto* l = root->getComponent<TheLevel>(); l && !root->isDestroyPending()) level = l;
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->isDefaul, c.isDefaul) << c.level;
        engine.destroy(&level->gameObject());
        engine.destroy(holder);
        // Carries out both destructions, so the next case starts without this one's level.
        engine.step();
    }
}

// The preference is what remembers the first visit: the first load sets it to 1 and the second
// load then stays silent.
TEST_F(SpineBattle, EnteringLevelOneIsReportedOnlyTheFirstTime) {
    nock::LogCapture log;
    SetLevel(1);
    auto* battle = engine.createObject("holder")->addComponent<MainCode_Gameplay>();
    battle->LoadLevel(1);
    battle->LoadLevel(1);
    EXPECT_EQ(CountLines(log, "PostRequest=={", ReportOf(GameActionType::FIRST_ENTER_SCENE)), 1);
    EXPECT_EQ(engine.prefs().getInt("firstEnterGame", 0), 1);
}

// Two wins make three reports: the first pass once, then one success for each win.
TEST_F(SpineBattle, WinningLevelOneTheFirstTimeIsReportedBeforeTheSuccess) {
    LayOut(1, 1);
    SetLevel(1);
    MakeBattle();
    engine.step();
    nock::LogCapture log;
    TheEventManager::PostGameEvent_OnGameWin();
    TheEventManager::PostGameEvent_OnGameWin();
    std::vector<std::string> reports;
    // Searching backwards from position 0 can match only at the start, so this keeps the lines
    // that begin with the request text.
    for (const std::string& line : log.lines())
        if (line.rfind("PostRequest=={", 0) == 0) reports.push_back(line);
    ASSERT_EQ(reports.size(), 3u);
    // The details carry the level number. Matching them right after the type also fixes where the
    // type number ends.
    EXPECT_NE(reports[0].find(ReportOf(GameActionType::FIRST_PASS_SCENE) + ",\"details\":\"1\""),
              std::string::npos);
    EXPECT_NE(reports[1].find(ReportOf(GameActionType::SCENE_SUCCESS) + ",\"details\":\"1\""),
              std::string::npos);
    EXPECT_NE(reports[2].find(ReportOf(GameActionType::SCENE_SUCCESS)), std::string::npos);
}

// Layout files: a good one, and three the game must refuse while going on with the rest.
TEST_F(SpineBattle, RefusedLayoutFilesAreLoggedByNameAndTheirLevelsPlayTheDefault) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "spine-layouts";
    // Leftovers from an earlier run would change the counts below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is written out and closed before the next statement.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / name) << text; };
    const std::string enemy = std::string(R"({"kind":"enemy_soldier","template":")") + kStandInEnemy + "\"}";
    write("level_02.json", R"({"level": 2, "enemies": [)" + enemy + "," + enemy + "]}");
    // Cut off before the closing brackets, which makes it broken JSON.
    write("level_03.json", R"({"level": 3, "enemies": [)" + enemy);
    write("level_04.json",
          R"({"level": 4, "enemies": [{"kind":"enemy_magic","template":"Characters/NoSuchMage"}]})");
    write("level_05.json", R"({"level": 5, "enemies": [{"kind":"enemy_archer","template":")" +
                               std::string(kStandInEnemy) + R"(","move_style":"spiral"}]})");
    // Clashes with level_02.json, which must be read first for this one to be the file refused. It
    // holds one enemy instead of two, so the size check at the end shows whose layout was kept.
    write("level_2b.json", R"({"level": 2, "enemies": [)" + enemy + "]}");
    write("notes.txt", "not a layout");

    nock::LogCapture log;
    EXPECT_EQ(RegisterLevelLayouts(engine, dir), 1);
    EXPECT_TRUE(log.contains("Levels: level_03.json: not valid JSON"));
    EXPECT_TRUE(log.contains("Levels: level_04.json: enemy 0: unknown template \"Characters/NoSuchMage\""));
    EXPECT_TRUE(log.contains("Levels: level_05.json: enemy 0: unknown move style \"spiral\""));
    EXPECT_TRUE(log.contains("Levels: level_2b.json: level 2 is laid out twice"));
    // One line for each refused layout: 03, 04, 05 and 2b. The text file is passed over and not
    // counted as a refusal.
    EXPECT_EQ(CountLines(log, "the default layout plays instead"), 4);

    EXPECT_NE(engine.resources().findTemplate("Levels/Level_2"), nullptr);
    for (const char* missing : {"Levels/Level_3", "Levels/Level_4", "Levels/Level_5"})
        EXPECT_EQ(engine.resources().findTemplate(missing), nullptr) << missing;
    TheLevel* two =
        engine.instantiate(*engine.resources().findTemplate("Levels/Level_2"))->getComponent<TheLevel>();
    EXPECT_FALSE(two->isDefaul);
    EXPECT_EQ(two->LIST_ENEMY.size(), 2u);
    std::filesystem::remove_all(dir);
}

// A folder that isn't there gives a count of 0 and a log line with its path, so the caller can
// carry on without layouts.
TEST_F(SpineBattle, AMissingLayoutFolderIsLoggedAndNothingIsRegistered) {
    nock::LogCapture log;
    EXPECT_EQ(RegisterLevelLayouts(engine, "/nonexistent/spine/levels"), 0);
    EXPECT_TRUE(log.contains("Levels: /nonexistent/spine/levels"));
}

}  // namespace
}  // namespace spine_test
