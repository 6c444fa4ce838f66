// The popup manager: events per show and hide, the loading cover's exceptions, delayed shows on
// game time, and scene changes behind the cover.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace spine_test {
namespace {

// Drives a popup manager on a bare engine and reads the outcome from popup state, event counters,
// scene build counters and the log. SetUp builds a canvas of blank popups and registers two scenes
// whose builders bump a counter, so a test can tell whether a scene change really ran. Time moves
// when a test steps the engine, 60 ticks to the second, so a wait is checked by stepping to just
// short of its limit and then past it. The popup events are static and outlive a test, so they are
// cleared before and after it.
struct UiManagerTest : ::testing::Test {
    void SetUp() override {
        // Has to come before subscribe(): the other way round would drop the counters just added,
        // and the event checks would read 0.
        TheEventManager::ClearAll();
        events.subscribe();
        ui = MakePopupCanvas(engine);
        engine.scenes().add("Gameplay", [this](nock::Engine& e) {
            ++gameplayBuilds;
            e.createObject("battle");
        });
        engine.scenes().add("Menu", [this](nock::Engine& e) {
            ++menuBuilds;
            e.createObject("menu");
        });
    }
    // The static events hold pointers to `events`, which dies with the fixture, so they must be
    // emptied first.
    void TearDown() override { TheEventManager::ClearAll(); }

    // Indexes the list by enum value, which works because MakePopupCanvas pushes the popups in
    // kind order.
    nock::GameObject* popup(POP_UP kind) {
        return ui->LIST_POP_UP[static_cast<std::size_t>(kind)].objPopup.get();
    }

    nock::Engine engine;
    PopupEvents events;
    TheUiManager* ui = nullptr;
    int gameplayBuilds = 0;
    int menuBuilds = 0;
};

TEST_F(UiManagerTest, RegistersItselfAndSurvivesSceneLoads) {
    ASSERT_EQ(TheUiManager::Instance.get(), ui);
    EXPECT_EQ(ui->iTotalPopup, kPopupKinds);
    engine.scenes().load("Menu");
    engine.flush();
    EXPECT_EQ(TheUiManager::Instance.get(), ui);
}

TEST_F(UiManagerTest, ASecondManagerDestroysItsOwnObject) {
    TheUiManager* second = MakePopupCanvas(engine);
    // Taken before the step, while the object still exists; the ref turns false once the object is
    // destroyed.
    nock::Ref<nock::GameObject> secondRoot = second->gameObject().ref();
    engine.step();
    EXPECT_FALSE(secondRoot);
    EXPECT_EQ(TheUiManager::Instance.get(), ui);
}

TEST_F(UiManagerTest, EveryKindButTheCoverPostsOneEventPerCallEvenWhenAlreadyInThatState) {
    for (int i = 0; i < kPopupKinds; ++i) {
        const auto kind = static_cast<POP_UP>(i);
        SCOPED_TRACE(std::string(toString(kind)));
        // Counts start afresh for each kind, so the expected number is per kind and not a running
        // total.
        events.shown = events.hidden = 0;
        ui->ShowPopup(kind);
        ui->ShowPopup(kind);
        EXPECT_TRUE(ui->isShowing(kind));
        ui->HidePopup(kind);
        ui->HidePopup(kind);
        EXPECT_FALSE(ui->isShowing(kind));
        // Two calls give two events even though the second changes nothing; the loading cover
        // posts none.
        const int expected = kind == POP_UP::loading ? 0 : 2;
        EXPECT_EQ(events.shown, expected);
        EXPECT_EQ(events.hidden, expected);
    }
}

TEST_F(UiManagerTest, HideAllPostsNothingAndLeavesTheCoverAlone) {
    ui->ShowPopup(POP_UP::pause);
    ui->ShowPopup(POP_UP::setting);
    ui->ShowPopup(POP_UP::loading);
    const int hiddenBefore = events.hidden;
    ui->HideAll();
    EXPECT_EQ(events.hidden, hiddenBefore);
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
    EXPECT_FALSE(ui->isShowing(POP_UP::setting));
    EXPECT_TRUE(ui->isShowing(POP_UP::loading));
}

TEST_F(UiManagerTest, OnlyTheCoverShowingCountsAsNoPopup) {
    EXPECT_FALSE(ui->isShowing());
    ui->ShowPopup(POP_UP::loading);
    EXPECT_FALSE(ui->isShowing());
    ui->ShowPopup(POP_UP::tutorial);
    EXPECT_TRUE(ui->isShowing());
}

TEST_F(UiManagerTest, TheLastPopupShownIsOnTop) {
    nock::Transform& canvas = ui->gameObject().transform();
    ui->ShowPopup(POP_UP::pause);
    ui->ShowPopup(POP_UP::setting);
    EXPECT_EQ(canvas.child(kPopupKinds - 1), &popup(POP_UP::setting)->transform());
    // Pause is already visible here, so this checks that a repeated show still moves the popup to
    // the last child slot, index 12 of 13.
    ui->ShowPopup(POP_UP::pause);
    EXPECT_EQ(canvas.child(kPopupKinds - 1), &popup(POP_UP::pause)->transform());
}

TEST_F(UiManagerTest, DelayedShowWaitsOnGameTimeSoAPausedGameHoldsIt) {
    engine.time().setTimeScale(0.0f);
    ui->ShowPopup(POP_UP::victory, 1.0f);
    StepSeconds(engine, 3.0f);
    EXPECT_FALSE(ui->isShowing(POP_UP::victory));
    engine.time().setTimeScale(1.0f);
    // 54 ticks, short of the one-second delay; the 12 below bring it to 66, or 1.1 s. The 180
    // ticks spent at time scale 0 must not count.
    StepSeconds(engine, 0.9f);
    EXPECT_FALSE(ui->isShowing(POP_UP::victory));
    StepSeconds(engine, 0.2f);
    EXPECT_TRUE(ui->isShowing(POP_UP::victory));
}

TEST_F(UiManagerTest, DelayedShowLogsBeforeAndAfterItsWait) {
    nock::LogCapture log;
    // The first message is logged inside the call itself, before any step; the second needs the 30
    // ticks of the delay to pass.
    ui->ShowPopup(POP_UP::gameover, 0.5f);
    EXPECT_TRUE(log.contains("poup 1"));
    EXPECT_FALSE(log.contains("poup 2"));
    StepSeconds(engine, 0.6f);
    EXPECT_TRUE(log.contains("poup 2"));
}

TEST_F(UiManagerTest, SceneIsReplacedBehindTheCoverAfterAQuarterSecondOfRealTime) {
    engine.time().setTimeScale(0.0f);  // a paused battle must not hold the change
    ui->LoadScene(TheUiManager::SCENE::Gameplay);
    EXPECT_TRUE(ui->bLoadingScene);
    EXPECT_EQ(ui->CURRENT_SCENE, TheUiManager::SCENE::Gameplay);
    EXPECT_TRUE(ui->isShowing(POP_UP::loading));
    EXPECT_EQ(events.shown, 0);
    // LoadScene itself lifts the pause at once, so the new scene does not start at time scale 0.
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    StepSeconds(engine, 0.2f);
    EXPECT_EQ(gameplayBuilds, 0);
    // 12 ticks so far and 6 more make 18, or 0.3 s, just past the quarter second.
    StepSeconds(engine, 0.1f);
    EXPECT_EQ(gameplayBuilds, 1);
    EXPECT_EQ(engine.scenes().activeName(), "Gameplay");
    // The flag outlasts the scene switch and drops a few ticks later, so code that waits on it
    // must not take the new scene's arrival as the end of the change.
    EXPECT_TRUE(ui->bLoadingScene);
    StepSeconds(engine, 0.1f);
    EXPECT_FALSE(ui->bLoadingScene);
}

TEST_F(UiManagerTest, ASecondRequestDuringAChangeIsDroppedNotQueued) {
    ui->LoadScene(TheUiManager::SCENE::Gameplay);
    ui->LoadScene(TheUiManager::SCENE::Menu);
    StepSeconds(engine, 0.1f);
    // Asked again 6 ticks into the wait, in case the guard held just for the tick of the first
    // request.
    ui->LoadScene(TheUiManager::SCENE::Menu);
    StepSeconds(engine, 2.0f);
    EXPECT_EQ(gameplayBuilds, 1);
    EXPECT_EQ(menuBuilds, 0);
    EXPECT_EQ(ui->CURRENT_SCENE, TheUiManager::SCENE::Gameplay);
    ui->LoadScene(TheUiManager::SCENE::Menu);  // idle again: accepted
    StepSeconds(engine, 0.5f);
    EXPECT_EQ(menuBuilds, 1);
}

TEST_F(UiManagerTest, APopupStillWaitingWhenTheLoadCompletesIsNeverShown) {
    // The one-second delay outlasts the load, so the wait is still pending when the scene changes;
    // 3 s of stepping then gives it ample time to fire if it had survived.
    ui->ShowPopup(POP_UP::victory, 1.0f);
    ui->LoadScene(TheUiManager::SCENE::Gameplay);
    StepSeconds(engine, 3.0f);
    EXPECT_FALSE(ui->isShowing(POP_UP::victory));
    EXPECT_EQ(events.shown, 0);
}

TEST_F(UiManagerTest, ReportMailJoinsProductDashVVersionAndTheTitle) {
    const std::string url = TheUiManager::BuildReportMailto("bugs@nock.example", "Nock", "0.1.0");
    EXPECT_EQ(url,
              "mailto:bugs@nock.example?subject=Nock-v0.1.0%3A%20Bug%20Report"
              "&body=Hi%20Tolvane%2C%20%0A%20...");
}

TEST_F(UiManagerTest, ReportEmailAndLinksGoToTheUrlOpener) {
    auto& opener = engine.setService<nock::UrlOpener>(std::make_unique<nock::RecordingUrlOpener>());
    // The cast is valid because the service was created as a RecordingUrlOpener just above.
    auto& rec = static_cast<nock::RecordingUrlOpener&>(opener);
    ui->LoadLink("https://nock.example/store");
    ui->ReportEmail();
    ASSERT_EQ(rec.opened().size(), 2u);
    EXPECT_EQ(rec.opened()[0], "https://nock.example/store");
    // No data manager here, so no address: the draft still opens with its subject and body.
    EXPECT_EQ(rec.opened()[1], TheUiManager::BuildReportMailto("", TheUiManager::kProductName, NOCK_VERSION));
}

TEST_F(UiManagerTest, AutoUpdateListEnumNumbersEntriesByPosition) {
    // Gives all entries the same kind first, so correct numbers afterwards can come from position
    // alone.
    for (auto& p : ui->LIST_POP_UP) p.ePopup = POP_UP::setting;
    ui->AutoUpdateListEnum();
    for (int i = 0; i < kPopupKinds; ++i)
        EXPECT_EQ(static_cast<int>(ui->LIST_POP_UP[static_cast<std::size_t>(i)].ePopup), i);
}

}  // namespace
}  // namespace spine_test
