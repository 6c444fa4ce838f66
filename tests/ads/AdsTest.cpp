// The ad coordinator with the stand-in networks: readiness, the rewarded-video road to the note,
// the ad reports, the interstitial block and the interstitial card.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/ui/Text.h"
#include "game/core/ReportEnums.h"
#include "game/ui/Gameover.h"

namespace ads_test {
namespace {

// Plain ints, because Reports() reads the codes back out of the logged request text as numbers.
constexpr int kFirstLook = static_cast<int>(AdActionType::FIRST_LOOK_AD);
constexpr int kLook = static_cast<int>(AdActionType::LOOK_AD);
constexpr int kComplete = static_cast<int>(AdActionType::LOOK_AD_COMPLETE);

class Ads : public AdsWorld {
  protected:
    // A zero-second video completes as soon as it is shown, so these tests need only wait for the
    // load and the note.
    void SetUp() override { Build(0.0f); }
};

class AdsWithLongVideo : public AdsWorld {
  protected:
    // Five seconds leave room to close the video while it is still playing.
    void SetUp() override { Build(5.0f); }
};

TEST_F(Ads, AVideoIsOfferedOnceTheNetworksHaveLoadedButNeverInDebugMode) {
    EXPECT_FALSE(ads->isReadyRewardedVideoAd());
    // Stops 0.05 s after initialisation, inside the 0.2 s load, so being initialised and being
    // ready can be told apart.
    Step(TheAdsManager::kInitDelay + 0.05f);
    EXPECT_TRUE(ads->bIsInit);
    EXPECT_FALSE(ads->isReadyRewardedVideoAd()) << "still loading";
    Step(kLoad);
    EXPECT_TRUE(ads->isReadyRewardedVideo_A());
    EXPECT_TRUE(ads->isReady_AdsC());
    EXPECT_TRUE(ads->isReadyRewardedVideoAd());

    data->eMode = TheDataManager::MODE::Debug;
    EXPECT_FALSE(ads->isReadyRewardedVideoAd());
    ads->ShowFullAds();
    // Longer than a load takes, so a card that had been requested would be up by now.
    Step(kLoad + 0.1f);
    EXPECT_FALSE(CardShowing());
    EXPECT_FALSE(log.contains(" 加载插屏广告"));
}

TEST_F(Ads, NetworkCAloneAnswersReadinessWhenNetworkAIsOff) {
    // Must come before StartUp(), during which the coordinator initialises; the null
    // m_RewardedVideoA shows that network A was then skipped altogether.
    ads->bShowAdsA = false;
    StartUp();
    EXPECT_EQ(ads->m_RewardedVideoA, nullptr);
    EXPECT_FALSE(ads->isReadyRewardedVideo_A());
    EXPECT_TRUE(ads->isReadyRewardedVideoAd());
}

TEST_F(Ads, TheFirstRequestReportsAFirstLookThenEveryRequestALookAndACompletedVideoItsEnd) {
    StartUp();
    WatchToTheEnd(REWARED_VIDEO::gift_1);
    EXPECT_EQ(Reports(), (std::vector<int>{kFirstLook, kLook, kComplete}));
    // The first look is remembered in the preferences, not in the log, which is why the second
    // round below reports no first look although the log has been cleared.
    EXPECT_EQ(engine.prefs().getInt("firstLookAd"), 1);
    EXPECT_TRUE(log.contains("\"adId\":\"test-reward\""));
    // Reports() scans the whole log, so without this the second list would also hold the first
    // round's three codes.
    log.clear();
    TheNote()->buBack->click();
    WatchToTheEnd(REWARED_VIDEO::gift_2);
    EXPECT_EQ(Reports(), (std::vector<int>{kLook, kComplete}));
}

TEST_F(Ads, AFinishedVideoOpensTheNoteOfItsKindHalfASecondLater) {
    StartUp();
    ads->WatchRewardedVideo(REWARED_VIDEO::x2_giftcoin);
    Step(kLoad + 0.05f);
    ASSERT_TRUE(VideoShowing());
    EXPECT_TRUE(screen->VideoComplete());  // a zero-second video ends at once
    EXPECT_TRUE(log.contains("rewardVideoAd complete"));
    // At most 0.05 s of the delay went by in the step above, so this reaches about 0.45 s, just
    // short of the half second; the next 0.15 s crosses it.
    Step(0.4f);
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    Step(0.15f);
    EXPECT_TRUE(ui->isShowing(POP_UP::note));
    EXPECT_EQ(Note::NOTE_CONTENT, "x2_giftcoin");
    EXPECT_EQ(x2.posts, 0) << "granted only on confirm";
    // The note opened while the video was still up: its delay runs from completion, not from
    // closing the ad.
    CloseAd();
    EXPECT_EQ(csj->rewardAd, nullptr) << "the next request loads a fresh video";
    TheNote()->buDone->click();
    EXPECT_EQ(x2.posts, 1);
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
}

TEST_F(AdsWithLongVideo, AVideoClosedBeforeItsEndPaysNothing) {
    StartUp();
    // GetSupport gives null for an item the player has no entry for; that counts as 0 here and in
    // the check after the video.
    const int arrows = data->THE_DATA_PLAYER.GetSupport(TheEnumManager::SUPPORT::supper_arrow)
                           ? data->THE_DATA_PLAYER.GetSupport(TheEnumManager::SUPPORT::supper_arrow)->iValue
                           : 0;
    ads->WatchRewardedVideo(REWARED_VIDEO::gift_1);
    Step(kLoad + 0.05f);
    ASSERT_TRUE(VideoShowing());
    // The video may already have played up to 0.05 s, so about 2.95 s of the 5 remain, within the
    // tolerance of 0.1 and shown as a whole "3".
    Step(2.0f);
    EXPECT_NEAR(screen->SecondsLeft(), 3.0f, 0.1f);
    EXPECT_EQ(screen->txtCountdown->text(), "3");
    CloseAd();
    EXPECT_FALSE(VideoShowing());
    // Covers the 3 s that were left plus the note's delay, so a video that kept running after
    // being closed would be caught completing.
    Step(5.0f);
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    EXPECT_EQ(Reports(), (std::vector<int>{kFirstLook, kLook})) << "no completion reported";
    const auto* after = data->THE_DATA_PLAYER.GetSupport(TheEnumManager::SUPPORT::supper_arrow);
    EXPECT_EQ(after ? after->iValue : 0, arrows);

    // The next request plays a new video, which pays when watched to its end.
    WatchToTheEnd(REWARED_VIDEO::gift_1);
    EXPECT_EQ(Note::NOTE_CONTENT, "gift_1");
}

TEST_F(AdsWithLongVideo, TheVideoPausesTheFieldLikeAPopupAndHandsItBackWhenClosed) {
    Counter shown, hidden;
    TheEventManager::OnShowPopup.add(&shown, &Counter::Hit);
    TheEventManager::OnHidePopup.add(&hidden, &Counter::Hit);
    StartUp();
    ads->WatchRewardedVideo(REWARED_VIDEO::gift_1);
    Step(kLoad + 0.05f);
    EXPECT_EQ(shown.posts, 1);
    EXPECT_EQ(hidden.posts, 0);
    // Closed about 0.05 s into a 5 s video: the hide event has to come from closing, not from
    // completion.
    CloseAd();
    EXPECT_EQ(hidden.posts, 1);
}

TEST_F(Ads, NotLoggedInAVideoRequestShowsTheNoLoginNoteInsteadOfAVideo) {
    StartUp();
    // canSave is what the request takes as being logged in. The note is then expected at once,
    // without a single engine step.
    data->canSave = false;
    ads->WatchRewardedVideo(REWARED_VIDEO::free_gem);
    EXPECT_TRUE(ui->isShowing(POP_UP::note));
    EXPECT_EQ(Note::NOTE_CONTENT, "no_login");
    EXPECT_EQ(TheNote()->txtContent->text(), "未登录游戏，请重新打开游戏!");
    Step(kLoad + 1.0f);
    EXPECT_FALSE(VideoShowing());
    EXPECT_EQ(Reports(), (std::vector<int>{kFirstLook, kLook})) << "the request is still reported";
}

// Network C records the kind: without it a finished video names the kind recorded before (so
// the shipped settings keep it on), or nothing at all, and a note that names nothing pays nothing.
TEST_F(Ads, WithNetworkCOffTheKindIsNotRecorded) {
    ads->bShowAdsC = false;
    StartUp();
    EXPECT_TRUE(ads->isReadyRewardedVideoAd()) << "network A still answers";
    WatchToTheEnd(REWARED_VIDEO::gift_3);
    // With network C off the request does not start the interstitial block either.
    EXPECT_FALSE(ads->JUST_SHOW_ADS_IN_30s());
    EXPECT_EQ(ads->eRewaredVideo, REWARED_VIDEO::Null);
    ASSERT_TRUE(ui->isShowing(POP_UP::note));
    const int coins = data->THE_DATA_PLAYER.iCoin;
    TheNote()->buDone->click();
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    EXPECT_EQ(data->THE_DATA_PLAYER.iCoin, coins);
    EXPECT_EQ(data->THE_DATA_PLAYER.GetSupport(TheEnumManager::SUPPORT::shield), nullptr);
    // host counts the calls to SaveDataPlayer, so confirming an empty note must not even trigger a
    // save.
    EXPECT_EQ(host.saves, 0);

    ads->ShowRewardedVideo_C(REWARED_VIDEO::free_gem);  // not recorded either
    // Network C is on for just one call, which records free_gem. The gift_1 video that follows
    // runs with it off and cannot replace that kind, so the note names free_gem.
    ads->bShowAdsC = true;
    ads->ShowRewardedVideo_C(REWARED_VIDEO::free_gem);
    ads->bShowAdsC = false;
    WatchToTheEnd(REWARED_VIDEO::gift_1);
    EXPECT_EQ(Note::NOTE_CONTENT, "free_gem") << "the kind recorded before";
}

TEST_F(Ads, TheVendorBridgeReportingCompleteOpensTheNoteOfTheLastKind) {
    auto* vendor = engine.createObject("HMSCoreController")->addComponent<HMSCoreController>();
    StartUp();
    EXPECT_TRUE(HMSCoreController::isEnv);
    EXPECT_TRUE(log.contains("isEnvReadyCallBack==success"));
    // Records the kind without any video being requested; the bridge's callback carries only a
    // status, so the note has to take its kind from here.
    ads->ShowRewardedVideo_C(REWARED_VIDEO::gift_4);

    vendor->onRewardAd("closed");
    // Longer than the note's delay, so a note wrongly scheduled by "closed" would have opened
    // before the check.
    Step(1.0f);
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    EXPECT_TRUE(log.contains("onRewardAd==closed"));

    vendor->onRewardAd("complete");
    Step(0.6f);
    EXPECT_TRUE(ui->isShowing(POP_UP::note));
    EXPECT_EQ(Note::NOTE_CONTENT, "gift_4");
}

TEST_F(Ads, NetworkCsShowResultsPayOnlyAFinishedVideo) {
    StartUp();
    // Set directly, so that no video is requested and only the handling of the results is tested.
    ads->eRewaredVideo = REWARED_VIDEO::gift_2;
    ads->HandleShowResult(TheAdsManager::ShowResult::Skipped);
    ads->HandleShowResult(TheAdsManager::ShowResult::Failed);
    Step(1.0f);
    EXPECT_FALSE(ui->isShowing(POP_UP::note));
    EXPECT_TRUE(log.contains("Video was skipped - Do NOT reward the player"));
    EXPECT_TRUE(log.contains("Video failed to show"));
    ads->HandleShowResult(TheAdsManager::ShowResult::Finished);
    Step(0.6f);
    EXPECT_EQ(Note::NOTE_CONTENT, "gift_2");
}

TEST_F(Ads, AVideoRequestBlocksInterstitialsForFortySecondsOfRealTime) {
    StartUp();
    ads->WatchRewardedVideo(REWARED_VIDEO::gift_1);
    EXPECT_TRUE(ads->JUST_SHOW_ADS_IN_30s());
    Step(kLoad + 0.05f);
    CloseAd();
    // A second request 20 s later does not stretch the period.
    Step(20.0f);
    ads->WatchRewardedVideo(REWARED_VIDEO::gift_2);
    Step(kLoad + 0.05f);
    CloseAd();
    // Time since the first request: 0.25 + 20 + 0.25 + 19 = 39.5 s, so the block still holds. Had
    // the second request, at 20.25 s, restarted the period, it would last until 60.25 s and the
    // checks after the next second would fail.
    Step(19.0f);
    ads->ShowFullAds();
    Step(kLoad + 0.1f);
    EXPECT_FALSE(CardShowing());
    // The missing log line shows that the load itself was refused, not merely that no card
    // appeared.
    EXPECT_FALSE(log.contains(" 加载插屏广告"));

    Step(1.0f);  // 40 s after the first request
    EXPECT_FALSE(ads->JUST_SHOW_ADS_IN_30s());
    ads->ShowFullAds();
    Step(kLoad + 0.1f);
    EXPECT_TRUE(log.contains(" 加载插屏广告test-interstitial"));
    EXPECT_TRUE(CardShowing());
}

TEST_F(Ads, TheInterstitialIsATestCardThatIsDisposedWhenClosed) {
    StartUp();
    ads->ShowFullAds();
    // An interstitial reports with the same codes as a video request, first look included.
    EXPECT_EQ(Reports(), (std::vector<int>{kFirstLook, kLook}));
    Step(kLoad + 0.05f);
    ASSERT_TRUE(CardShowing());
    EXPECT_TRUE(log.contains("express OnAdShow,type:2"));
    ASSERT_NE(csj->mExpressInterstitialAd, nullptr);
    CloseAd();
    EXPECT_FALSE(CardShowing());
    EXPECT_TRUE(log.contains("express OnAdClose,type:2"));
    EXPECT_EQ(csj->mExpressInterstitialAd, nullptr);
    // Closing dropped the loaded ad, so showing again without a new load only logs a message.
    csj->ShowExpressInterstitialAd();
    EXPECT_TRUE(log.contains("请先加载广告"));
}

TEST_F(Ads, AnEmptyInterstitialSlotEndsInTheNetworksErrorAndNoCard) {
    // Cleared before the networks start; TearDown() puts the saved settings back, so the change
    // does not reach other tests.
    AdsSettings::Active().strInterstitialSlotB.clear();
    StartUp();
    ads->ShowFullAds();
    Step(kLoad + 0.1f);
    EXPECT_FALSE(CardShowing());
    EXPECT_TRUE(log.contains("onExpressAdError: "));
}

TEST_F(AdsWithLongVideo, ATapStormOnTheWatchButtonStartsOneVideo) {
    StartUp();
    Gameover* over =
        ui->LIST_POP_UP[static_cast<std::size_t>(POP_UP::gameover)].objPopup->getComponent<Gameover>();
    ui->ShowPopup(POP_UP::gameover);
    over->objRevive->setActive(true);  // offered: no battle here to ask about its enemies
    // No engine step runs between the clicks, so all four arrive before the first request can
    // finish loading.
    for (int i = 0; i < 4; ++i) over->buWatched->click();
    Step(kLoad + 0.05f);
    EXPECT_TRUE(VideoShowing());
    EXPECT_EQ(Reports(), (std::vector<int>{kFirstLook, kLook}));
    std::size_t loads = 0;
    // Adds 1 for each line that equals the text exactly; the number of loads shows whether the
    // extra taps were dropped or merely hidden behind one video.
    for (const std::string& line : log.lines()) loads += line == "OnRewardVideoAdLoad===";
    EXPECT_EQ(loads, 1u);
    // Once that video has closed, the button asks again.
    CloseAd();
    over->buWatched->click();
    EXPECT_EQ(Reports().back(), kLook);
    // Three in all: the first look and look of the storm, then one more look, since the first look
    // is not repeated.
    EXPECT_EQ(Reports().size(), 3u);
}

TEST(AdsSettingsFile, TheShippedSettingsPayRewardsAndBadValuesAreRefused) {
    std::string error;
    auto shipped = AdsSettings::LoadFile(AdsSettings::DefaultPath(), &error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_TRUE(shipped->bShowAdsC) << "rewards are paid for the right kind only with network C on";
    EXPECT_FALSE(shipped->strRewardSlotB.empty());
    EXPECT_GT(shipped->iFreeCoinAmount, 0);

    // One case per kind of refusal: a root that is no object, a wrong value type, negative
    // numbers, a number far too large, and text that does not parse. Each must also explain itself
    // in error.
    for (const char* bad : {"[]", "{\"bShowAdsC\": \"yes\"}", "{\"fVideoSeconds\": -1}",
                            "{\"iFreeCoinAmount\": -5}", "{\"fLoadSeconds\": 1e9}", "not json"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(AdsSettings::FromJson(bad, &error));
        EXPECT_FALSE(error.empty());
    }
    // Zero is the accepted edge next to the refused -1, and it must come back as 0 rather than be
    // replaced by a default.
    auto zero = AdsSettings::FromJson("{\"fVideoSeconds\": 0, \"iFreeCoinAmount\": 250}");
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->fVideoSeconds, 0.0f);
    EXPECT_EQ(zero->iFreeCoinAmount, 250);
}

}  // namespace
}  // namespace ads_test
