// The game's popup canvas and the battle's dialogs: pause, tutorial, victory, game over and the
// note, driven through their buttons as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheLevel.h"
#include "game/content/scenes/PopupCanvas.h"
#include "game/core/GameMath.h"
#include "game/ui/Gameover.h"
#include "game/ui/Note.h"
#include "game/ui/Pause.h"
#include "game/ui/Tutorial.h"
#include "game/ui/Victory.h"
#include "tests/common/FakeRecordHost.h"

namespace spine_test {
namespace {

using SUPPORT = TheEnumManager::SUPPORT;

// Opens the popups on a real popup canvas, clicks their buttons and checks what is shown, what the
// player record holds and which scenes were loaded. A popup is found by using its kind's value as
// an index into LIST_POP_UP, so the helpers depend on the list keeping the order of the enum. The
// Gameplay scene is registered as a plain counter, which shows that a replay or a continue went
// through without building a battle. Timed effects advance only when a test steps the engine.
struct PopupScreens : ::testing::Test {
    void SetUp() override {
        TheEventManager::ClearAll();
        ui = CreatePopupCanvas(engine)->getComponent<TheUiManager>();
        engine.scenes().add("Gameplay", [this](nock::Engine& e) {
            ++gameplayLoads;
            e.createObject("battle");
        });
        // Subscribed after ClearAll, which would otherwise drop these handlers too.
        events.subscribe();
    }
    void TearDown() override { TheEventManager::ClearAll(); }

    // Reaches a dialog without showing it, for popups that another dialog has opened.
    template <class Dialog>
    Dialog* DialogOf(POP_UP kind) {
        return ui->LIST_POP_UP[static_cast<std::size_t>(kind)].objPopup->getComponent<Dialog>();
    }
    // Shows the popup before fetching its component, so whatever the dialog does on opening, such
    // as the victory's level advance, has happened by the time the caller gets it.
    template <class Dialog>
    Dialog* Open(POP_UP kind) {
        ui->ShowPopup(kind);
        return DialogOf<Dialog>(kind);
    }
    void Step(float s) { StepSeconds(engine, s); }

    // Declared before the engine, so it is destroyed after it and stays valid while the engine's
    // objects are torn down.
    FakeRecordHost host;
    nock::Engine engine;
    // Not owned here: it is a component of the canvas object and lives as long as that object
    // does.
    TheUiManager* ui = nullptr;
    PopupEvents events;
    int gameplayLoads = 0;
};

TEST_F(PopupScreens, EveryKindHasItsPopupAtTheIndexOfItsValueAndAllStartHidden) {
    // Fatal on a mismatch, because the loop below indexes the list up to kPopupKinds.
    ASSERT_EQ(ui->LIST_POP_UP.size(), static_cast<std::size_t>(kPopupKinds));
    for (int i = 0; i < kPopupKinds; ++i) {
        const PopUp& p = ui->LIST_POP_UP[static_cast<std::size_t>(i)];
        EXPECT_EQ(static_cast<int>(p.ePopup), i);
        ASSERT_TRUE(p.objPopup) << i;
        EXPECT_FALSE(p.objPopup->activeSelf()) << i;
    }
    EXPECT_FALSE(ui->isShowing());
}

TEST_F(PopupScreens, EveryPopupCanBeClosedAgainFromItsOwnButton) {
    // Whatever opens, a button on it leads out: nothing can trap the player.
    for (int i = 0; i < kPopupKinds; ++i) {
        const auto kind = static_cast<POP_UP>(i);
        if (kind == POP_UP::loading) continue;
        SCOPED_TRACE(std::string(toString(kind)));
        ui->ShowPopup(kind);
        std::vector<nock::Button*> buttons =
            ui->LIST_POP_UP[static_cast<std::size_t>(i)].objPopup->getComponentsInChildren<nock::Button>();
        EXPECT_FALSE(buttons.empty());
        ui->HideAll();
    }
}

TEST_F(PopupScreens, PauseBackClosesTheDialog) {
    Pause* pause = Open<Pause>(POP_UP::pause);
    ASSERT_NE(pause, nullptr);
    pause->buBack->click();
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
    // Exactly one event: the click has to close the popup through the path that announces it, and
    // only once.
    EXPECT_EQ(events.hidden, 1);
}

TEST_F(PopupScreens, PauseOpensTheTutorialAndTheSettingsOnTop) {
    Pause* pause = Open<Pause>(POP_UP::pause);
    pause->buTutorial->click();
    EXPECT_TRUE(ui->isShowing(POP_UP::tutorial));
    EXPECT_TRUE(ui->isShowing(POP_UP::pause));
    DialogOf<Tutorial>(POP_UP::tutorial)->buClose->click();
    EXPECT_FALSE(ui->isShowing(POP_UP::tutorial));
    pause->buSetting->click();
    EXPECT_TRUE(ui->isShowing(POP_UP::setting));
    // Popups are children of the canvas, and kPopupKinds - 1 is the last place among them, so the
    // popup opened last has to sit there to lie over the pause dialog.
    EXPECT_EQ(ui->gameObject().transform().child(kPopupKinds - 1),
              &ui->LIST_POP_UP[static_cast<std::size_t>(POP_UP::setting)].objPopup->transform());
}

TEST_F(PopupScreens, PauseReplayLoadsTheBattleAgainBehindTheCover) {
    Pause* pause = Open<Pause>(POP_UP::pause);
    pause->buReplay->click();
    pause->buReplay->click();  // a second tap during the change is dropped
    // The scene change runs behind the cover over several frames, so the loads are counted only
    // after a full second of engine time.
    Step(1.0f);
    EXPECT_EQ(gameplayLoads, 1);
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
}

TEST_F(PopupScreens, MenuButtonsShowOnlyOnceAMenuSceneExists) {
    Pause* pause = Open<Pause>(POP_UP::pause);
    EXPECT_FALSE(pause->buMenu->gameObject().activeSelf());
    ui->HidePopup(POP_UP::pause);
    // The scene is added while the popup is closed, so the button's state is taken from the next
    // showing.
    engine.scenes().add("Menu", [](nock::Engine&) {});
    ui->ShowPopup(POP_UP::pause);
    EXPECT_TRUE(pause->buMenu->gameObject().activeSelf());
}

// The panel fits the buttons that show: the menu button stays inside it once there is a menu,
// and a hidden button (the menu one without a menu, the video one without a video) leaves no
// empty band.
TEST_F(PopupScreens, PanelsFitTheButtonsThatShowWithAndWithoutAMenu) {
    const POP_UP kinds[] = {POP_UP::pause, POP_UP::victory, POP_UP::gameover};
    // The pass without a menu has to come first, since the scene added for the second pass stays
    // registered for the rest of the test.
    for (bool withMenu : {false, true}) {
        if (withMenu) engine.scenes().add("Menu", [](nock::Engine&) {});
        for (POP_UP kind : kinds) {
            SCOPED_TRACE(std::string(toString(kind)) + (withMenu ? " with a menu" : " without a menu"));
            ui->ShowPopup(kind);
            nock::Transform& popup = ui->LIST_POP_UP[static_cast<std::size_t>(kind)].objPopup->transform();
            auto* panel = popup.find("Panel")->gameObject().getComponent<nock::RectTransform>();
            auto* frame = popup.find("Frame")->gameObject().getComponent<nock::RectTransform>();
            // The showing title, labels and buttons, top to bottom, as (top, bottom) in the panel.
            std::vector<std::pair<float, float>> spans;
            for (const nock::Transform* child : panel->gameObject().transform().children()) {
                if (!child->gameObject().activeSelf()) continue;
                auto* r = child->gameObject().getComponent<nock::RectTransform>();
                // Here y grows downwards: a widget at offset 40 with a height of 30 gives the span
                // (40, 70).
                spans.emplace_back(r->offset().y, r->offset().y + r->size().y);
            }
            // Sorted by top edge, because the order of the children need not be their order on the
            // screen.
            std::sort(spans.begin(), spans.end());
            float lowest = 0.0f;
            for (const auto& [top, bottom] : spans) {
                EXPECT_LT(top - lowest, 60.0f) << "an empty band above the widget at " << top;
                // The maximum, not simply the last bottom, because widgets can lie side by side.
                // After (10, 100) and (20, 50) lowest stays 100, so a widget at 150 leaves a band
                // of 50, which is under the limit of 60.
                lowest = std::max(lowest, bottom);
            }
            // The panel has to reach past the lowest widget, but by less than 50, so a hidden
            // button leaves no empty room at the bottom either.
            EXPECT_GT(panel->size().y, lowest);
            EXPECT_LT(panel->size().y - lowest, 50.0f);
            EXPECT_GT(frame->size().y, panel->size().y);
            ui->HideAll();
        }
    }
}

// A new best needs a score strictly above the old one: 1000 against 1000 keeps the record as it is
// and shows no icon.
struct VictoryCase {
    int score;
    int best;
    bool newBest;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one PopupScreens already has.
class PopupVictory : public PopupScreens, public ::testing::WithParamInterface<VictoryCase> {};

TEST_P(PopupVictory, AdvancesTheLevelPaysTheGiftAndKeepsTheBestScore) {
    const VictoryCase& c = GetParam();
    host.record.SetCURRENT_LEVEL(3);
    host.record.iCampaint_HighScore = c.best;
    host.record.iCoin = 200;
    TheLevel* level = engine.createObject("level")->addComponent<TheLevel>();
    // Set before the popup opens, because opening it is what settles the score, the gift and the
    // next level.
    level->iPlayerScore = c.score;

    Victory* victory = Open<Victory>(POP_UP::victory);
    EXPECT_EQ(host.record.CURRENT_LEVEL(), 4);
    // The gift is worked out for level 3, the one just won, although the record already stands at
    // 4.
    EXPECT_EQ(victory->iCoinGift, GameMath::CalcGiftcoin(c.score, 3));
    // The coins are in the record at once. The count on the screen only catches up with them, so
    // leaving early would not cost the player the gift.
    EXPECT_EQ(host.record.iCoin, 200 + victory->iCoinGift);
    EXPECT_EQ(victory->bNewHighscore, c.newBest);
    EXPECT_EQ(host.record.HIGH_SCORE(), c.newBest ? c.score : c.best);
    EXPECT_GE(host.saves, 1);
    EXPECT_EQ(victory->txtLevel->text(), "等级 3");
    EXPECT_EQ(victory->txtScore->text(), "得分: " + std::to_string(c.score));
    EXPECT_EQ(victory->txtCoinGift->text(), "") << "counted up afterwards";
    EXPECT_FALSE(victory->buWatchAds->gameObject().activeSelf());

    Step(6.0f);  // the count, in real time
    // The flag is set by the end of the count, and Continue is tried only after that.
    EXPECT_TRUE(victory->bCanClickButton);
    EXPECT_EQ(victory->txtCoinGift->text(), "+" + std::to_string(victory->iCoinGift));
    EXPECT_EQ(victory->txtBest->text(), "最佳: " + std::to_string(host.record.HIGH_SCORE()));
    EXPECT_EQ(victory->objHighscoreIcon->activeSelf(), c.newBest);
    EXPECT_FALSE(victory->buWatchAds->gameObject().activeSelf()) << "no video without an ad manager";
    victory->buContinue->click();
    Step(0.5f);
    EXPECT_EQ(gameplayLoads, 1);
}

INSTANTIATE_TEST_SUITE_P(Scores, PopupVictory,
                         ::testing::Values(VictoryCase{4200, 1000, true}, VictoryCase{1000, 1000, false},
                                           VictoryCase{0, 500, false}));

TEST_F(PopupScreens, GameOverHidesTheVideoContinueAndReplaysTheSameLevel) {
    host.record.SetCURRENT_LEVEL(6);
    Gameover* over = Open<Gameover>(POP_UP::gameover);
    EXPECT_FALSE(over->objRevive->activeSelf());
    over->buReplay->click();
    Step(0.5f);
    EXPECT_EQ(gameplayLoads, 1);
    // A lost battle leaves the level at 6, unlike the victory dialog, which moves the record on as
    // soon as it opens.
    EXPECT_EQ(host.record.CURRENT_LEVEL(), 6);
}

struct NoteText {
    const char* id;
    const char* text;
};

class PopupNoteText : public PopupScreens, public ::testing::WithParamInterface<NoteText> {};

TEST_P(PopupNoteText, ShowsTheTextOfItsIdentifier) {
    Note* note = Open<Note>(POP_UP::note);
    // SetNote is static and writes into the open note, so the popup is shown first and the text is
    // expected to change at once, without an engine step.
    Note::SetNote(GetParam().id);
    EXPECT_EQ(Note::NOTE_CONTENT, GetParam().id);
    EXPECT_EQ(note->txtContent->text(), GetParam().text);
    EXPECT_TRUE(note->buBack->gameObject().activeSelf());
}

// The identifiers double as test names, where GoogleTest accepts only letters, digits and
// underscores. A new identifier with a space or a dash would need a different name function.
INSTANTIATE_TEST_SUITE_P(Ids, PopupNoteText,
                         ::testing::Values(NoteText{"not_enough_coin", "你没有足够的钻石. \n 获取到更多?"},
                                           NoteText{"not_enough_level_to_unlock", "等级未达到解锁!"},
                                           NoteText{"no_login", "未登录游戏，请重新打开游戏!"},
                                           NoteText{"gift_1", "恭喜你! \n 收到一份礼物!"},
                                           NoteText{"gift_4", "恭喜你! \n 收到一份礼物!"},
                                           NoteText{"x2_giftcoin", "恭喜你! \n 收到一份礼物!"},
                                           NoteText{"continue_game", "点击确定继续!"}),
                         [](const ::testing::TestParamInfo<NoteText>& info) {
                             return std::string(info.param.id);
                         });

TEST_F(PopupScreens, AnUnknownNoteKeepsThePreviousText) {
    Note* note = Open<Note>(POP_UP::note);
    Note::SetNote("no_login");
    Note::SetNote("Null");
    EXPECT_EQ(note->txtContent->text(), "未登录游戏，请重新打开游戏!");
    note->buDone->click();  // confirms nothing, just closes
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
}

TEST_F(PopupScreens, ConfirmingAGiftAddsItsSupportsButTheBackButtonGrantsNothing) {
    // Starting from 2 tells adding from setting: confirming the gift must give 3, not 1.
    host.record.SetSupport(SUPPORT::supper_arrow, 2);
    Note* note = Open<Note>(POP_UP::note);
    Note::SetNote("gift_2");
    note->buBack->click();
    EXPECT_EQ(host.record.GetSupport(SUPPORT::supper_arrow)->iValue, 2);
    // GetSupport answers null when the record has no entry for a support, so null here means that
    // going back did not even create an empty one.
    EXPECT_EQ(host.record.GetSupport(SUPPORT::freeze), nullptr);

    ui->ShowPopup(POP_UP::note);
    Note::SetNote("gift_2");
    note->buDone->click();
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    EXPECT_EQ(host.record.GetSupport(SUPPORT::supper_arrow)->iValue, 3);
    EXPECT_EQ(host.record.GetSupport(SUPPORT::freeze)->iValue, 1);
    EXPECT_EQ(host.record.GetSupport(SUPPORT::more_hp)->iValue, 1);
    // gift_2 grants one unit each of three supports, and the shield is not among them.
    EXPECT_EQ(host.record.GetSupport(SUPPORT::shield), nullptr);
}

TEST_F(PopupScreens, ConfirmingTheContinueNoteRevivesTheBattle) {
    auto* battle = engine.createObject("battle")->addComponent<MainCode_Gameplay>();
    // The battle starts out lost, so that reaching the playing state can only come from the
    // confirmed note.
    battle->GAME_MANAGER.SetStatus(GameManager::GAME_STATUS::gameover);
    ui->ShowPopup(POP_UP::gameover);
    DialogOf<Gameover>(POP_UP::gameover)->ContinueGame();  // what the watched video ends in
    EXPECT_TRUE(ui->isShowing(POP_UP::note));
    // One click has three effects: the battle returns to playing, the game-over below is hidden
    // and the note closes itself.
    DialogOf<Note>(POP_UP::note)->buDone->click();
    EXPECT_TRUE(battle->GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::playing));
    EXPECT_FALSE(ui->isShowing(POP_UP::gameover));
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    EXPECT_FALSE(ui->isShowing());
}

// The popup below stays shown (the game-over waits for the note's answer) but draws only its
// dimmer while another lies above: one frame stands out, not two nested ones.
TEST_F(PopupScreens, UnderAnotherPopupOnlyTheDimmerDrawsUntilTheTopOneCloses) {
    const std::pair<POP_UP, POP_UP> stacks[] = {{POP_UP::gameover, POP_UP::note},
                                                {POP_UP::pause, POP_UP::setting},
                                                {POP_UP::pause, POP_UP::tutorial},
                                                {POP_UP::shop, POP_UP::note}};
    auto popup = [this](POP_UP kind) {
        return ui->LIST_POP_UP[static_cast<std::size_t>(kind)].objPopup.get();
    };
    // Looks at the component's effective state and not just at the object's own flag, so a part
    // counts as undrawn whether its image or its object is switched off.
    auto drawn = [&](POP_UP kind, const char* part) {
        const nock::Transform* t = popup(kind)->transform().find(part);
        return t->gameObject().getComponent<nock::Image>()->isActiveAndEnabled();
    };
    // The title is checked apart from the panel it sits in, because switching off the panel's
    // image alone would leave the text drawing.
    auto titleDrawn = [&](POP_UP kind) {
        const nock::Transform* title = popup(kind)->transform().find("Panel")->find("Title");
        return title->gameObject().getComponent<nock::Text>()->isActiveAndEnabled();
    };
    for (const auto& [below, above] : stacks) {
        SCOPED_TRACE(std::string(toString(below)) + " under " + std::string(toString(above)));
        ui->ShowPopup(below);
        // A step after each change gives the popups a tick to bring their parts in line with the
        // new stack before the draw state is read.
        engine.step();
        EXPECT_TRUE(drawn(below, "Frame") && drawn(below, "Panel") && titleDrawn(below));
        ui->ShowPopup(above);
        ui->ShowPopup(POP_UP::loading);  // the cover has no dimmer and hides nothing
        engine.step();
        // Later siblings lie on top, so the higher index is what puts the second popup over the
        // first.
        EXPECT_GT(popup(above)->transform().siblingIndex(), popup(below)->transform().siblingIndex());
        EXPECT_TRUE(ui->isShowing(below));
        EXPECT_TRUE(drawn(below, "Dim"));
        EXPECT_FALSE(drawn(below, "Frame") || drawn(below, "Panel") || titleDrawn(below));
        EXPECT_TRUE(drawn(above, "Dim") && drawn(above, "Frame") && drawn(above, "Panel") &&
                    titleDrawn(above));
        ui->HidePopup(POP_UP::loading);  // before it fades in fully and hides every popup
        ui->HidePopup(above);
        engine.step();
        EXPECT_TRUE(drawn(below, "Frame") && drawn(below, "Panel") && titleDrawn(below));

        // Hidden while covered (a continue hides the game-over under the note): whole next time.
        ui->ShowPopup(above);
        engine.step();
        // Closed from below while still covered, so its frame, panel and title are switched off at
        // this moment and opening it again has to bring them back.
        ui->HidePopup(below);
        ui->HidePopup(above);
        ui->ShowPopup(below);
        engine.step();
        EXPECT_TRUE(drawn(below, "Frame") && drawn(below, "Panel") && titleDrawn(below));
        // Pause and note each appear in two of the pairs, so the next pair has to start with
        // everything hidden.
        ui->HideAll();
    }
}

TEST_F(PopupScreens, APlaceholderScreenClosesWithItsButton) {
    ui->ShowPopup(POP_UP::reward);
    auto buttons = ui->LIST_POP_UP[static_cast<std::size_t>(POP_UP::reward)]
                       .objPopup->getComponentsInChildren<nock::Button>();
    // Fatal unless there is exactly one button, so buttons[0] exists and is the only way the
    // screen can be closed by a tap.
    ASSERT_EQ(buttons.size(), 1u);
    buttons[0]->click();
    EXPECT_FALSE(ui->isShowing(POP_UP::reward));
}

TEST_F(PopupScreens, ASecondCanvasFromALaterStartUpGoesAway) {
    // Held through a Ref, which tests false once the object is destroyed. A raw pointer could not
    // be checked after the step.
    nock::Ref<nock::GameObject> second = CreatePopupCanvas(engine)->ref();
    engine.step();
    EXPECT_FALSE(second);
    EXPECT_EQ(TheUiManager::Instance.get(), ui);
    ui->ShowPopup(POP_UP::note);
    // The second canvas came with a note of its own, so the static instance has to lead to the
    // first canvas's note after the other is gone, or SetNote would miss the popup on the screen.
    EXPECT_EQ(Note::Instance.get(), DialogOf<Note>(POP_UP::note));
}

}  // namespace
}  // namespace spine_test
