// The end-of-level screens, the video-reward board and the note's grants, with the ad coordinator
// and its stand-in networks behind them (zero-second videos).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "audio/AudioTestKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdNote.h"
#include "game/audio/MusicManager.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/TheLevel.h"
#include "game/core/GameMath.h"
#include "game/ui/Gameover.h"
#include "game/ui/Victory.h"

namespace ads_test {
namespace {

using SUPPORT = TheEnumManager::SUPPORT;

// A support without an entry counts as 0, so callers need not tell "not yet granted" from "none
// left".
int Count(const ThePlayerData& record, SUPPORT s) {
    const auto* entry = record.GetSupport(s);
    return entry ? entry->iValue : 0;
}

// Shared by the suites below. The two scenes merely count their loads, so a test can tell which
// scene a button led to and how often.
class EndScreens : public AdsWorld {
  protected:
    void SetUp() override {
        // Build runs before the scenes are added, and the loaders reach the counters through this,
        // so they stay valid for the whole life of the fixture.
        Build(0.0f);
        engine.scenes().add("Gameplay", [this](nock::Engine&) { ++gameplayLoads; });
        engine.scenes().add("Menu", [this](nock::Engine&) { ++menuLoads; });
    }
    template <class Dialog>
    Dialog* DialogOf(POP_UP kind) {
        // Goes through the popup's object in the list, indexed by the enum value, so it also finds
        // the dialog while the popup is hidden.
        return ui->LIST_POP_UP[static_cast<std::size_t>(kind)].objPopup->getComponent<Dialog>();
    }
    ThePlayerData& Record() { return data->THE_DATA_PLAYER; }
    // Supplies the score an end screen works from, so tests that depend on it call this before
    // ShowPopup. The object belongs to the engine; callers must not delete it.
    TheLevel* MakeLevel(int score) {
        TheLevel* level = engine.createObject("level")->addComponent<TheLevel>();
        level->iPlayerScore = score;
        return level;
    }
    // Shows the victory of a battle that scored `score` and follows one label tick by tick until
    // the count ends: the values it went through, without repeats.
    std::vector<std::string> WinAndWatch(int score, const nock::Ref<nock::Text> Victory::*label) {
        MakeLevel(score);
        ui->ShowPopup(POP_UP::victory);
        Victory* victory = DialogOf<Victory>(POP_UP::victory);
        std::vector<std::string> seen;
        // The limit is 480 ticks, eight seconds at 60 ticks a second, so a count that hangs ends
        // the loop instead of blocking the run.
        for (int tick = 0; tick < 60 * 8 && !victory->bCanClickButton; ++tick) {
            // Read before the step, so the first entry is the text right after ShowPopup. The loop
            // stops once the buttons unlock, so a final value is recorded only if it shows for at
            // least one tick before that.
            const std::string& text = (victory->*label)->text();
            if (seen.empty() || seen.back() != text) seen.push_back(text);
            engine.step();
        }
        return seen;
    }

    int gameplayLoads = 0;
    int menuLoads = 0;
};

// --- the count

TEST(VictoryCount, StepsOfTheBestGainAndOfTheGift) {
    // The step is a tenth of the gain in integer division: 7 / 10 = 0 gives ten zeros, and 1000 /
    // 10 = 100 gives 100 to 1000. A gain of 0 is a separate case with no steps.
    EXPECT_EQ(Victory::BestGainSteps(7), std::vector<int>(10, 0)) << "a step of 0, ten times";
    EXPECT_EQ(Victory::BestGainSteps(1000),
              (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    EXPECT_EQ(Victory::BestGainSteps(0), std::vector<int>{});
    // 7 counts by ones and ends on the gift itself. 45 counts by 45 / 20 = 2, and twenty such
    // steps reach 40, so the remaining 5 appear only with the final text.
    EXPECT_EQ(Victory::GiftSteps(7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    std::vector<int> byTwo;
    for (int v = 2; v <= 40; v += 2) byTwo.push_back(v);
    EXPECT_EQ(Victory::GiftSteps(45), byTwo) << "twenty steps of 2, then the full 45 is shown";
    EXPECT_EQ(Victory::GiftSteps(0), std::vector<int>{});
}

TEST_F(EndScreens, TheGiftCountsUpInStepsAndTheButtonsWaitForTheEnd) {
    StartUp();
    Record().SetCURRENT_LEVEL(3);
    const int score = 45 * 140;  // 45 coins up to level 10
    // The label is empty until the count begins, hence the leading "". With twenty steps and the
    // final "+45" the list has 22 entries.
    std::vector<std::string> expected{""};
    for (int v = 2; v <= 40; v += 2) expected.push_back("+" + std::to_string(v));
    expected.push_back("+45");
    EXPECT_EQ(WinAndWatch(score, &Victory::txtCoinGift), expected);
    Victory* victory = DialogOf<Victory>(POP_UP::victory);
    EXPECT_EQ(victory->iCoinGift, 45);
    EXPECT_TRUE(victory->buWatchAds->gameObject().activeSelf()) << "a video is ready";
    EXPECT_TRUE(victory->objRay->activeSelf());
}

TEST_F(EndScreens, ContinueAndMenuAreGreyAndInertDuringTheCount) {
    Record().SetCURRENT_LEVEL(1);
    MakeLevel(1400);
    ui->ShowPopup(POP_UP::victory);
    Victory* victory = DialogOf<Victory>(POP_UP::victory);
    auto* image = victory->buContinue->gameObject().getComponent<nock::Image>();
    auto* label = victory->buContinue->gameObject().getComponentInChildren<nock::Text>();
    const nock::Color grey = image->color();
    // The ray is off while the count runs; the test above sees it on once the count has ended.
    EXPECT_FALSE(victory->objRay->activeSelf());
    EXPECT_EQ(label->color().r, 0.5f);
    // Half a second is still inside the count. Neither press may start a load, which bLoadingScene
    // would reveal at once.
    Step(0.5f);
    victory->buContinue->click();
    victory->buMenu->click();
    EXPECT_FALSE(ui->bLoadingScene);
    Step(5.0f);
    // An assertion, because the colour checks and the menu press below mean nothing unless the
    // count has ended.
    ASSERT_TRUE(victory->bCanClickButton);
    // The grey is the button's own colour at half strength, so doubling the green channel read
    // during the count gives the value to expect.
    EXPECT_NEAR(image->color().g, grey.g * 2.0f, 1e-4f) << "back to its own colour";
    EXPECT_EQ(label->color().r, victory->m_ColorButtonText.r);
    victory->buMenu->click();
    Step(0.5f);
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(EndScreens, ANewBestShowsTheBadgeAndCountsTheGainThenTheNewBest) {
    // The gain is 3000 - 2000 = 1000, shown in ten steps of 100. The label goes from the old best
    // to the gain counted from 100, not from 2000, and then jumps to the new best.
    Record().iCampaint_HighScore = 2000;
    const std::vector<std::string> seen = WinAndWatch(3000, &Victory::txtBest);
    EXPECT_EQ(seen, (std::vector<std::string>{"最佳: 2000", "最佳: 100", "最佳: 200", "最佳: 300",
                                              "最佳: 400", "最佳: 500", "最佳: 600", "最佳: 700", "最佳: 800",
                                              "最佳: 900", "最佳: 1000", "最佳: 3000"}));
    EXPECT_TRUE(DialogOf<Victory>(POP_UP::victory)->objHighscoreIcon->activeSelf());
    EXPECT_EQ(Record().HIGH_SCORE(), 3000);
}

TEST_F(EndScreens, AGainOfSevenShowsAGainOfZeroForTenStepsThenTheNewBest) {
    // The gain is 3000 - 2993 = 7, whose tenth is 0 in integer division, so the text does not
    // change during the ten steps. WinAndWatch would merge them into one entry; counting ticks
    // shows that all ten took place.
    Record().iCampaint_HighScore = 2993;
    MakeLevel(3000);
    ui->ShowPopup(POP_UP::victory);
    Victory* victory = DialogOf<Victory>(POP_UP::victory);
    int zeroTicks = 0;
    for (int tick = 0; tick < 60 * 8 && !victory->bCanClickButton; ++tick) {
        // The comparison adds 1 for each tick on which the zero is visible. At 60 ticks a second,
        // 0.08 s is 4.8 ticks, so a wait ends on the fifth.
        zeroTicks += victory->txtBest->text() == "最佳: 0";
        engine.step();
    }
    // Ten waits of 0.08 s, each ending on the fifth tick.
    EXPECT_EQ(zeroTicks, 10 * 5);
    EXPECT_EQ(victory->txtBest->text(), "最佳: 3000");
}

TEST_F(EndScreens, AScoreEqualToTheBestChangesNothingAndShowsNoBadge) {
    Record().iCampaint_HighScore = 3000;
    const std::vector<std::string> seen = WinAndWatch(3000, &Victory::txtBest);
    // With no gain there are no steps, so the label holds one text from the showing to the end of
    // the count.
    EXPECT_EQ(seen, std::vector<std::string>{"最佳: 3000"});
    Victory* victory = DialogOf<Victory>(POP_UP::victory);
    EXPECT_FALSE(victory->bNewHighscore);
    EXPECT_FALSE(victory->objHighscoreIcon->activeSelf());
    EXPECT_EQ(Record().HIGH_SCORE(), 3000);
}

TEST_F(EndScreens, AWinRaisesTheLevelPaysTheGiftAndSavesAtOnce) {
    Record().SetCURRENT_LEVEL(7);
    Record().iCoin = 50;
    MakeLevel(2800);
    ui->ShowPopup(POP_UP::victory);
    Victory* victory = DialogOf<Victory>(POP_UP::victory);
    // The win has already raised the level to 8 when the popup shows, yet the label names level 7,
    // the one just played. The gift is worked out with the raised level: 2800 / 140 = 20 coins.
    EXPECT_EQ(Record().CURRENT_LEVEL(), 8);
    EXPECT_EQ(victory->txtLevel->text(), "等级 7");
    EXPECT_EQ(victory->txtScore->text(), "得分: 2800");
    EXPECT_EQ(victory->iCoinGift, GameMath::CalcGiftcoin(2800, 8));
    // Checked before any step: the coins are in the record and saved while the label has yet to
    // count them, so leaving early costs the player nothing.
    EXPECT_EQ(Record().iCoin, 50 + victory->iCoinGift);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(updates.posts, 0) << "the coins show once counted";
    Step(6.0f);
    EXPECT_EQ(updates.posts, 1);
}

// --- doubling the gift

struct DoubleCase {
    const char* name;
    bool confirm;
};

// Both cases share the road to the note and differ just in the button pressed there, so any
// difference in coins comes from that press.
class DoubleTheGift : public EndScreens, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(DoubleTheGift, TheVideoDoublesTheGiftOnlyWhenTheNoteIsConfirmed) {
    StartUp();
    // Starting from 0 makes the balance after the win equal to the gift.
    Record().iCoin = 0;
    MakeLevel(2800);
    ui->ShowPopup(POP_UP::victory);
    Step(6.0f);
    Victory* victory = DialogOf<Victory>(POP_UP::victory);
    const int gift = victory->iCoinGift;
    ASSERT_TRUE(victory->buWatchAds->gameObject().activeSelf());
    victory->buWatchAds->click();
    EXPECT_FALSE(victory->buWatchAds->gameObject().activeSelf()) << "asked for once per victory";
    // The order matters: the video needs its load time before it can be closed, and the note opens
    // a little after the closing. The assertion on NOTE_CONTENT confirms the note is there before
    // a button is pressed.
    Step(kLoad + 0.05f);
    CloseAd();
    Step(0.6f);
    ASSERT_EQ(Note::NOTE_CONTENT, "x2_giftcoin");
    // The end of the count has already posted an update, so the test compares the difference and
    // not the total.
    const int updatesBefore = updates.posts;
    (GetParam().confirm ? TheNote()->buDone : TheNote()->buBack)->click();
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    // The win paid the gift once. Confirming pays it a second time, so a gift of 20 becomes 40;
    // going back leaves the 20.
    EXPECT_EQ(Record().iCoin, GetParam().confirm ? 2 * gift : gift);
    EXPECT_EQ(victory->txtCoinGift->text(), "+" + std::to_string(GetParam().confirm ? 2 * gift : gift));
    EXPECT_EQ(updates.posts - updatesBefore, GetParam().confirm ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Note, DoubleTheGift,
                         ::testing::Values(DoubleCase{"confirm", true}, DoubleCase{"back", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- interstitials after the end screens

struct InterstitialCase {
    const char* name;
    POP_UP screen;
    int levelAtPress;
    bool card;
};

class InterstitialRule : public EndScreens, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialRule, FollowsTheEndScreensFromLevelFourOn) {
    const InterstitialCase& c = GetParam();
    StartUp();
    MakeLevel(1000);
    if (c.screen == POP_UP::victory) {
        // For a press at level 4 the record starts at 3. The game-over branch sets the level
        // directly, as losing does not raise it.
        Record().SetCURRENT_LEVEL(c.levelAtPress - 1);  // the win raises it
        ui->ShowPopup(POP_UP::victory);
        // Continue is inert until the count ends, so the victory branch has to wait. Replay on the
        // game-over screen works at once.
        Step(6.0f);
        DialogOf<Victory>(POP_UP::victory)->buContinue->click();
    } else {
        Record().SetCURRENT_LEVEL(c.levelAtPress);
        ui->ShowPopup(POP_UP::gameover);
        DialogOf<Gameover>(POP_UP::gameover)->buReplay->click();
    }
    EXPECT_EQ(Record().CURRENT_LEVEL(), c.levelAtPress);
    // Long enough for both the scene and the ad to load, so a missing card means that none was
    // asked for. The log line checks the same from the request's side.
    Step(kLoad + 0.4f);
    EXPECT_EQ(gameplayLoads, 1);
    EXPECT_EQ(CardShowing(), c.card);
    EXPECT_EQ(log.contains(" 加载插屏广告"), c.card);
}

// Levels 3 and 4 lie on either side of the limit, and each is tried on both screens.
INSTANTIATE_TEST_SUITE_P(Levels, InterstitialRule,
                         ::testing::Values(InterstitialCase{"victory_level3", POP_UP::victory, 3, false},
                                           InterstitialCase{"victory_level4", POP_UP::victory, 4, true},
                                           InterstitialCase{"gameover_level3", POP_UP::gameover, 3, false},
                                           InterstitialCase{"gameover_level4", POP_UP::gameover, 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndScreens, ASecondPressDuringTheLoadAsksForNoSecondInterstitial) {
    StartUp();
    Record().SetCURRENT_LEVEL(5);
    ui->ShowPopup(POP_UP::gameover);
    Gameover* over = DialogOf<Gameover>(POP_UP::gameover);
    // Three presses with no step between them, so the second and third arrive while the first load
    // is pending. The first one wins: Gameplay loads once and Menu not at all.
    over->buReplay->click();
    over->buReplay->click();
    over->buMenu->click();
    Step(kLoad + 0.4f);
    EXPECT_EQ(gameplayLoads, 1);
    EXPECT_EQ(menuLoads, 0);
    // A further request would add a report here even if no second card became visible.
    EXPECT_EQ(Reports().size(), 2u) << "one first look and one look";
    EXPECT_TRUE(CardShowing());
}

// --- game over

TEST_F(EndScreens, ReplayRestartsTheMusicBeforeTheLoad) {
    installAudio(engine, /*headless=*/true);
    nock::Template tmpl{
        "Music", [](nock::GameObject& obj) {
            obj.addComponent<nock::AudioSource>()->setLoop(true);
            obj.addComponent<MusicManager>()->LIST_SOUND_TRACK.push_back(audiotest::toneClip("track", 2.0f));
        }};
    MusicManager* music = engine.instantiate(tmpl)->getComponent<MusicManager>();
    ui->ShowPopup(POP_UP::gameover);
    // Silent while the game-over screen is up, so the music heard after the press must come from
    // that press.
    EXPECT_FALSE(music->audioSource()->isPlaying());
    DialogOf<Gameover>(POP_UP::gameover)->buReplay->click();
    EXPECT_TRUE(music->audioSource()->isPlaying());
    // The load has not happened yet although the track is playing, which fixes the order: music
    // first, scene afterwards.
    EXPECT_EQ(gameplayLoads, 0);
    Step(0.5f);
    EXPECT_EQ(gameplayLoads, 1);
}

struct ReviveCase {
    const char* name;
    bool videoReady;
    bool enemyStanding;
};

class Revive : public EndScreens, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(Revive, TheContinueIsOfferedOnlyWithAVideoAndAnEnemyStanding) {
    const ReviveCase& c = GetParam();
    // Without StartUp no video becomes ready, which is all the "no_video" case needs.
    if (c.videoReady) StartUp();
    TheLevel* level = MakeLevel(0);
    nock::GameObject* enemyObj = engine.createObject("enemy");
    // The object stays inactive, yet the case with 5 hit points must still offer the revive. What
    // counts as standing is iCurrent_Hp, not the active flag.
    enemyObj->setActive(false);
    auto* enemy = enemyObj->addComponent<CharacterBase>();
    enemy->iCurrent_Hp = c.enemyStanding ? 5 : 0;
    level->LIST_ENEMY.emplace_back(enemy);
    ui->ShowPopup(POP_UP::gameover);
    // Both conditions must hold. The table tries them together and then takes each away in turn,
    // so neither can be dropped unnoticed.
    EXPECT_EQ(DialogOf<Gameover>(POP_UP::gameover)->objRevive->activeSelf(), c.videoReady && c.enemyStanding);
}

INSTANTIATE_TEST_SUITE_P(Cases, Revive,
                         ::testing::Values(ReviveCase{"ready_standing", true, true},
                                           ReviveCase{"ready_all_dead", true, false},
                                           ReviveCase{"no_video", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the video-reward board

TEST_F(EndScreens, TheBoardsGiftsAreTakenInOrderAndThereIsNoFifth) {
    StartUp();
    VideoReward* board = DialogOf<VideoReward>(POP_UP::video_reward);
    // Index i holds gift i + 1, the shift used in the comparisons below.
    nock::Button* gifts[] = {board->buWacthAds1.get(), board->buWacthAds2.get(), board->buWacthAds3.get(),
                             board->buWacthAds4.get()};
    auto badge = [](nock::Button* b) {
        return b->gameObject().transform().find("Note")->gameObject().activeSelf();
    };
    // The alpha tells the gift in turn, at 1.0, from the other three at 0.8.
    auto tint = [](nock::Button* b) { return b->gameObject().getComponent<nock::Image>()->color().a; };
    struct Grant {
        int arrows, freeze, hp, shield;
    };
    // Running totals, not single gifts. Each gift adds an arrow and a freeze, hit points come in
    // from the second and a shield from the third, so after gift 3 the record holds 3, 3, 2 and 1.
    const Grant after[] = {{1, 1, 0, 0}, {2, 2, 1, 0}, {3, 3, 2, 1}, {4, 4, 3, 2}};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("gift " + std::to_string(n));
        ui->ShowPopup(POP_UP::video_reward);
        // Gives the board time to set up its badges and tints after being shown.
        Step(0.15f);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(badge(gifts[i]), i + 1 == n);
            EXPECT_FLOAT_EQ(tint(gifts[i]), i + 1 == n ? 1.0f : 0.8f);
        }
        // Any other gift does nothing.
        gifts[n % 4]->click();
        // n % 4 picks the gift after the current one and wraps to the first when n is 4, so the
        // press tries gifts not yet due as well as one already taken.
        EXPECT_TRUE(ui->isShowing(POP_UP::video_reward));
        gifts[n - 1]->click();
        EXPECT_FALSE(ui->isShowing(POP_UP::video_reward));
        // The index moves on with the press, before the video has been watched or the note
        // confirmed.
        EXPECT_EQ(VideoReward::iIndex, n + 1);
        Step(kLoad + 0.05f);
        CloseAd();
        Step(0.6f);
        EXPECT_EQ(Note::NOTE_CONTENT, "gift_" + std::to_string(n));
        TheNote()->buDone->click();
        EXPECT_EQ(Count(Record(), SUPPORT::supper_arrow), after[n - 1].arrows);
        EXPECT_EQ(Count(Record(), SUPPORT::freeze), after[n - 1].freeze);
        EXPECT_EQ(Count(Record(), SUPPORT::more_hp), after[n - 1].hp);
        EXPECT_EQ(Count(Record(), SUPPORT::shield), after[n - 1].shield);
    }
    ui->ShowPopup(POP_UP::video_reward);
    // iIndex is now 5, which matches no gift, and repeated set-ups must not light one again.
    Step(2.2f);  // a few set-ups later
    for (nock::Button* gift : gifts) {
        EXPECT_FALSE(badge(gift));
        gift->click();
    }
    EXPECT_TRUE(ui->isShowing(POP_UP::video_reward));
    // As long as a video took to load in the loop above, so one started by these presses would be
    // visible by now.
    Step(kLoad + 0.1f);
    EXPECT_FALSE(VideoShowing());
    board->buClose->click();
    EXPECT_FALSE(ui->isShowing(POP_UP::video_reward));
}

TEST_F(EndScreens, WithoutAReadyVideoTheBoardLightsNothingAndItsGiftsDoNothing) {
    VideoReward* board = DialogOf<VideoReward>(POP_UP::video_reward);
    ui->ShowPopup(POP_UP::video_reward);
    Step(0.15f);
    EXPECT_FALSE(board->buWacthAds1->gameObject().transform().find("Note")->gameObject().activeSelf());
    board->buWacthAds1->click();
    EXPECT_TRUE(ui->isShowing(POP_UP::video_reward));
    // The index is static, so this expects the fixture to begin at 1; a press without a video must
    // not use up the gift.
    EXPECT_EQ(VideoReward::iIndex, 1);
}

// --- the note's grants

struct GrantCase {
    // The id goes to AdNote::Open and also names the test. The numbers are what one confirm adds
    // or posts.
    const char* id;
    int coins, arrows, freeze, hp, shield;
    int saves, updates, x2;
};

class NoteGrant : public EndScreens, public ::testing::WithParamInterface<GrantCase> {};

// The back button grants nothing; the confirm grants, saves and tells the screens, then hides.
TEST_P(NoteGrant, TheConfirmGrantsAndTheBackButtonDoesNot) {
    const GrantCase& c = GetParam();
    // Matches the 250 coins in the "free_gem" row, so the two must be changed together.
    AdsSettings::Active().iFreeCoinAmount = 250;
    Record().iCoin = 10;
    // Back goes first on the same record. If it granted anything, its own checks would fail and
    // the totals after the confirm would be off too.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirm" : "back");
        host.saves = 0;
        updates.posts = 0;
        x2.posts = 0;
        AdNote::Open(c.id);  // as after a finished video
        ASSERT_TRUE(ui->isShowing(POP_UP::note));
        (confirm ? TheNote()->buDone : TheNote()->buBack)->click();
        EXPECT_FALSE(ui->isShowing(POP_UP::note));
        // k turns the expected amounts off for the back button: "free_gem" expects 10 + 0 * 250 =
        // 10 coins, then 10 + 1 * 250 = 260.
        const int k = confirm ? 1 : 0;
        EXPECT_EQ(Record().iCoin, 10 + k * c.coins);
        EXPECT_EQ(Count(Record(), SUPPORT::supper_arrow), k * c.arrows);
        EXPECT_EQ(Count(Record(), SUPPORT::freeze), k * c.freeze);
        EXPECT_EQ(Count(Record(), SUPPORT::more_hp), k * c.hp);
        EXPECT_EQ(Count(Record(), SUPPORT::shield), k * c.shield);
        EXPECT_EQ(host.saves, k * c.saves);
        EXPECT_EQ(updates.posts, k * c.updates);
        EXPECT_EQ(x2.posts, k * c.x2);
    }
}

// "x2_giftcoin" changes no record and saves nothing itself; it just posts the x2 event, which a
// victory screen answers. "Null" and "no_login" close without any effect.
INSTANTIATE_TEST_SUITE_P(Kinds, NoteGrant,
                         ::testing::Values(GrantCase{"free_gem", 250, 0, 0, 0, 0, 1, 1, 0},
                                           GrantCase{"gift_1", 0, 1, 1, 0, 0, 1, 1, 0},
                                           GrantCase{"gift_2", 0, 1, 1, 1, 0, 1, 1, 0},
                                           GrantCase{"gift_3", 0, 1, 1, 1, 1, 1, 1, 0},
                                           GrantCase{"gift_4", 0, 1, 1, 1, 1, 1, 1, 0},
                                           GrantCase{"x2_giftcoin", 0, 0, 0, 0, 0, 0, 0, 1},
                                           GrantCase{"Null", 0, 0, 0, 0, 0, 0, 0, 0},
                                           GrantCase{"no_login", 0, 0, 0, 0, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.id); });

// The support counts are saved together: a save made before the last support was added would
// send an incomplete gift to the server.
TEST_F(EndScreens, AGiftIsSavedAfterAllItsSupportsAreAdded) {
    ThePlayerData* record = &Record();
    // Stands in for the usual host and notes the shield count at the moment of each save,
    // something the plain save counter cannot show.
    struct Probe : PlayerRecordHost {
        ThePlayerData* record = nullptr;
        std::vector<int> shieldsAtSave;
        ThePlayerData& PlayerRecord() override { return *record; }
        void SaveDataPlayer() override { shieldsAtSave.push_back(Count(*record, SUPPORT::shield)); }
    } probe;
    probe.record = record;
    PlayerRecordHost::Bind(&probe);
    AdNote::Open("gift_4");
    TheNote()->buDone->click();
    // The probe is a local, so the fixture's host is bound again before the probe goes out of
    // scope; otherwise a later save would reach a dead object.
    PlayerRecordHost::Bind(&host);
    // A single entry proves there was one save, and its value of 1 that the shield was already in
    // the record.
    EXPECT_EQ(probe.shieldsAtSave, std::vector<int>{1});
}

TEST_F(EndScreens, TheFreeCoinNoteNamesTheConfiguredAmount) {
    // Set before the note opens and different from the 250 used above, so a fixed amount in the
    // text would be noticed.
    AdsSettings::Active().iFreeCoinAmount = 75;
    AdNote::Open("free_gem");
    EXPECT_EQ(TheNote()->txtContent->text(), "你获得 +75 金币.");
}

}  // namespace
}  // namespace ads_test
