// The keyboard and the window on a desktop: Escape, focus loss, minimising, full screen, and
// the 16:9 band kept at any window size. Keys and window events go in through the engine's
// input, as SDL's would.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DialogFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "game/ads/AdScreen.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/content/DesktopHabits.h"
#include "game/ui/Pause.h"
#include "game/ui/QuitConfirm.h"
#include "game/ui/Setting.h"

namespace spine_test {
namespace {

using nock::Key;
using nock::WindowEvent;
using STATUS = GameManager::GAME_STATUS;

struct DesktopWorld : DialogWorld {
    // The platform goes in first because the input service is fetched right after it, and the
    // dialogs are built on top. DesktopHabits comes last, when the popup canvas already exists.
    void SetUp() override {
        nock::PlatformOptions o;
        // These tests look at state and not at text, so they can run on a machine without a CJK
        // font.
        o.requireFont = false;
        std::string error;
        ASSERT_TRUE(nock::installPlatform(engine, o, error)) << error;
        input = engine.service<nock::Input>();
        DialogWorld::SetUp();
        nock::GameObject* habits = engine.createObject("DesktopHabits");
        habits->addComponent<DesktopHabits>();
    }

    // The battle pointer is filled by the scene's own builder, so it stays null until the load has
    // been flushed. One step then runs before the status is forced to playing, which gives each
    // test the same starting point; a test that wants another status sets it afterwards.
    MainCode_Gameplay* StartBattle() {
        engine.scenes().add("Gameplay", [this](nock::Engine& e) {
            e.createObject(MainCode_Gameplay::kMainCameraName)->addComponent<nock::Camera>()->setMain(true);
            battle = e.createObject("MainCode_Gameplay")->addComponent<MainCode_Gameplay>();
        });
        engine.scenes().load("Gameplay");
        engine.flush();
        engine.step();
        battle->GAME_MANAGER.SetStatus(STATUS::playing);
        return battle;
    }
    // A scene with no MainCode_Gameplay in it, so Escape has no battle to pause and falls through
    // to the quit question.
    void ShowBareMenu() {
        engine.scenes().add("Menu", [](nock::Engine& e) { e.createObject("menu"); });
        engine.scenes().load("Menu");
        engine.flush();
    }
    // The key only takes effect in the step that follows, so the result can be checked as soon as
    // this returns.
    void Press(Key key, bool alt = false) {
        input->injectKey({key, alt});
        engine.step();
    }
    void Window(WindowEvent e) {
        input->injectWindowEvent(e);
        engine.step();
    }
    QuitConfirm* Quit() { return DesktopHabits::Instance->GetQuitConfirm(); }

    nock::Input* input = nullptr;
    MainCode_Gameplay* battle = nullptr;
};

TEST_F(DesktopWorld, EscapeInABattlePausesItAndEscapeAgainResumes) {
    StartBattle();
    Press(Key::Escape);
    EXPECT_TRUE(ui->isShowing(POP_UP::pause));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    // Input is still handled at time scale 0; otherwise a paused battle could not be resumed by
    // key.
    Press(Key::Escape);
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(DesktopWorld, EscapeOverADialogClosesOnlyTheTopmostOne) {
    StartBattle();
    Press(Key::Escape);
    // Stacks three dialogs through their own buttons: pause, then setting, then about_us. Each
    // Escape must take off one layer, and time stays at 0 as long as pause is underneath.
    DialogOf<Pause>(POP_UP::pause)->buSetting->click();
    DialogOf<Setting>(POP_UP::setting)->buAbout->click();
    Press(Key::Escape);
    EXPECT_FALSE(ui->isShowing(POP_UP::about_us));
    EXPECT_TRUE(ui->isShowing(POP_UP::setting));
    Press(Key::Escape);
    EXPECT_FALSE(ui->isShowing(POP_UP::setting));
    EXPECT_TRUE(ui->isShowing(POP_UP::pause));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);  // the pause dialog still holds the battle
}

TEST_F(DesktopWorld, EscapeLeavesAnEndScreenAndTheRatingDialogJustCloses) {
    StartBattle();
    battle->GAME_MANAGER.SetStatus(STATUS::gameover);
    ui->ShowPopup(POP_UP::gameover);
    Press(Key::Escape);
    // The end screen stays up and no pause dialog is laid over it: the key is swallowed.
    EXPECT_TRUE(ui->isShowing(POP_UP::gameover));
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
    // Clears the end screen, so that the rating dialog is the only one the next Escape can reach.
    ui->HideAll();

    ui->ShowPopup(POP_UP::rate);
    Press(Key::Escape);
    EXPECT_FALSE(ui->isShowing(POP_UP::rate));
    // Closing by key must not count as agreeing to rate, so no address may have been opened.
    EXPECT_TRUE(opener->opened().empty());
}

TEST_F(DesktopWorld, EscapeOnTheBareMenuAsksBeforeQuitting) {
    ShowBareMenu();
    Press(Key::Escape);
    ASSERT_TRUE(Quit()->IsShowing());
    EXPECT_FALSE(engine.quitRequested());
    Press(Key::Escape);  // the same key takes the question back
    EXPECT_FALSE(Quit()->IsShowing());
    EXPECT_FALSE(engine.quitRequested());

    Press(Key::Escape);
    // Only the button in the question asks the engine to quit; pressing Escape any number of times
    // just shows and hides it.
    Quit()->buQuit->click();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(DesktopWorld, EscapeOverAMenuDialogClosesItWithoutAskingToQuit) {
    ShowBareMenu();
    ui->ShowPopup(POP_UP::setting);
    Press(Key::Escape);
    EXPECT_FALSE(ui->isShowing(POP_UP::setting));
    // An open dialog uses up the key, so one press never both closes it and raises the quit
    // question.
    EXPECT_FALSE(Quit()->IsShowing());
}

// Every dialog with a way back closes on Escape, through that way; the end screens stay, since
// the player must choose how to go on.
TEST_F(DesktopWorld, EscapeClosesEveryDialogThatHasAWayBackAndLeavesTheEndScreens) {
    ShowBareMenu();
    // Goes over the enum by number, so a kind added within kPopupKinds is tested without a change
    // here and must either close on Escape or be named among those that stay.
    for (int i = 0; i < kPopupKinds; ++i) {
        const auto kind = static_cast<POP_UP>(i);
        if (kind == POP_UP::loading) continue;
        // Adds the dialog's name to a failure, which the loop would otherwise hide.
        SCOPED_TRACE(std::string(toString(kind)));
        ui->ShowPopup(kind);
        Press(Key::Escape);
        const bool stays = kind == POP_UP::victory || kind == POP_UP::gameover;
        EXPECT_EQ(ui->isShowing(kind), stays);
        EXPECT_FALSE(Quit()->IsShowing());
        // Victory and gameover are still open at this point and would take the next kind's Escape.
        ui->HideAll();
    }
}

// A test ad on screen: its close button counts the presses.
struct ShownAd : AdScreen {
    nock::Button* close = nullptr;
    int closes = 0;
    explicit ShownAd(nock::Engine& engine) {
        close = engine.createObject("buCloseVideo")->addComponent<nock::Button>();
        close->onClick().addListener([this] { ++closes; });
        // Registering in the constructor and unregistering in the destructor keeps AdScreen from
        // holding a pointer to an ad that has gone out of scope. The button belongs to the engine
        // and outlives the ad, so it must not be clicked after that.
        Register(this);
    }
    ~ShownAd() override { Unregister(this); }
    void PlayVideo(const std::string&, float, VideoEvents) override {}
    void ShowCard(const std::string&, std::function<void()>, std::function<void()>) override {}
    void SetBanner(bool) override {}
    bool IsShowing() const override { return true; }
    nock::Button* CloseButton() const override { return close; }
};

TEST_F(DesktopWorld, EscapeOverATestAdPressesItsCloseButtonAndNothingBelow) {
    StartBattle();
    ui->ShowPopup(POP_UP::video_reward);
    // Three things could take the key here: the ad, the video_reward dialog and the battle. The ad
    // comes first, and exactly one press reaches its button.
    ShownAd ad(engine);
    Press(Key::Escape);
    EXPECT_EQ(ad.closes, 1);
    EXPECT_TRUE(ui->isShowing(POP_UP::video_reward));
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
}

struct AwayCase {
    const char* name;
    WindowEvent event;
    STATUS status;
    // Whether the pause dialog is expected after the event, given the battle's status.
    bool pauses;
};

class WindowAway : public DesktopWorld, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(WindowAway, ABattleInPlayPausesWhenTheWindowGoesAway) {
    StartBattle();
    // Replaces the playing status that StartBattle leaves behind, before the event arrives.
    battle->GAME_MANAGER.SetStatus(GetParam().status);
    Window(GetParam().event);
    EXPECT_EQ(ui->isShowing(POP_UP::pause), GetParam().pauses);
    // Time is checked only where a pause is expected; the other rows make no claim about it.
    if (GetParam().pauses) {
        EXPECT_EQ(engine.time().timeScale(), 0.0f);
    }
    Window(WindowEvent::FocusGained);  // coming back does not resume by itself
    EXPECT_EQ(ui->isShowing(POP_UP::pause), GetParam().pauses);
}

// Loading pauses like playing, while a battle already won or lost does not, and Resized is not a
// way of leaving. The last argument turns each row's name into the end of the test name, so the
// names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, WindowAway,
    ::testing::Values(AwayCase{"FocusLost", WindowEvent::FocusLost, STATUS::playing, true},
                      AwayCase{"Minimized", WindowEvent::Minimized, STATUS::playing, true},
                      AwayCase{"LoadingLevel", WindowEvent::FocusLost, STATUS::loading, true},
                      AwayCase{"Resized", WindowEvent::Resized, STATUS::playing, false},
                      AwayCase{"AfterTheWin", WindowEvent::FocusLost, STATUS::victory, false},
                      AwayCase{"AfterTheLoss", WindowEvent::Minimized, STATUS::gameover, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopWorld, FocusLossOverAnOpenDialogLeavesItAlone) {
    StartBattle();
    ui->ShowPopup(POP_UP::tutorial);
    Window(WindowEvent::FocusLost);
    // A dialog that is already open is not covered by a second one when focus goes.
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
    EXPECT_TRUE(ui->isShowing(POP_UP::tutorial));
}

TEST_F(DesktopWorld, F11AndAltEnterSwitchFullScreenButPlainEnterDoesNot) {
    auto* window = engine.service<nock::DesktopWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->fullscreen());
    Press(Key::F11);
    EXPECT_TRUE(window->fullscreen());
    // Sent while full screen is on, so a plain Return that wrongly toggled would show at once.
    Press(Key::Return);
    EXPECT_TRUE(window->fullscreen());
    Press(Key::Return, /*alt=*/true);
    EXPECT_FALSE(window->fullscreen());
}

TEST_F(DesktopWorld, AMinimisedWindowDrawsNothingUntilItIsRestored) {
    auto* rs = engine.service<nock::RenderSystem>();
    const std::string shot = ::testing::TempDir() + "nock_minimised.png";
    // Clears a picture left by an earlier run.
    std::remove(shot.c_str());
    Window(WindowEvent::Minimized);
    EXPECT_TRUE(engine.service<nock::DesktopWindow>()->idle());
    // Due at time 0, so there is a reason to draw in every one of the ten steps below; an
    // unchanged count shows that being minimised is what holds it back.
    rs->screenshots().addAt(0.0, shot);
    // Read after the step that minimised the window, so a frame drawn up to then does not count.
    const auto drawn = rs->framesDrawn();
    for (int i = 0; i < 10; ++i) engine.step();
    EXPECT_EQ(rs->framesDrawn(), drawn);
    Window(WindowEvent::Restored);
    EXPECT_FALSE(engine.service<nock::DesktopWindow>()->idle());
    EXPECT_EQ(rs->framesDrawn(), drawn + 1);  // the shot that waited
    std::remove(shot.c_str());
}

}  // namespace
}  // namespace spine_test
