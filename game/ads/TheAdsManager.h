#pragma once
// Decides when an advertisement shows and delivers a rewarded video's reward: after a video
// watched to its end it opens the note popup with the reward kind's name, and the grant happens
// when the player confirms that note. Network A and C answer readiness, network B (CsjAdsManager)
// plays what the player sees, network D (HMSCoreController) may report a finished reward.
//
//   if (TheAdsManager* ads = TheAdsManager::Instance.get(); ads && ads->isReadyRewardedVideoAd())
//       ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::free_gem);
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "game/ads/LocalAdNetworks.h"
#include "game/core/AdsEnums.h"

class TheAdsManager : public nock::Component {
  public:
    using REWARED_VIDEO = TheAdsManagerEnums::REWARED_VIDEO;
    // Network C's show results.
    enum class ShowResult { Failed, Skipped, Finished };

    static constexpr float kInitDelay = 1.0f;        // game seconds after creation
    static constexpr float kRewardNoteDelay = 0.5f;  // real seconds after a finished video
    static constexpr float kBlockSeconds = 40.0f;    // real seconds without interstitials

    static inline nock::InstanceSlot<TheAdsManager> Instance;

    // Editor values, taken from AdsSettings::Active() on creation.
    bool bShowAdsA = true;
    bool bShowAdsC = true;
    bool bTestAdsA = false;

    bool bJustShowAsIn30s = false;
    bool JUST_SHOW_ADS_IN_30s() const { return bJustShowAsIn30s; }
    // The blocking period, made once and reused (40 s, whatever its name says).
    const nock::WaitForSecondsRealtime _wait30s{kBlockSeconds};

    std::string strTestDeviceA, strAppIdA, strBannerIdA, strInterstitialIdA, strRewardedVideoIdA;
    std::string strGameIdC;

    std::unique_ptr<local_ads::NetworkA::Banner> m_BannerView;
    std::unique_ptr<local_ads::NetworkA::Interstitial> m_InterstitialAd;
    std::unique_ptr<local_ads::NetworkA::RewardBasedVideo> m_RewardedVideoA;

    // AdsEvent: nothing posts or subscribes to it in play.
    std::vector<std::function<void()>> OnVideoAdsReady;
    void PostEvent_OnVideoAdsReady();

    bool bIsInit = false;
    bool isShowingBannger = false;
    REWARED_VIDEO eRewaredVideo = REWARED_VIDEO::Null;
    bool bShowOneTime = false;

    void awake() override;
    void onDestroy() override;
    void update() override;

    void Init();

    bool isReadyRewardedVideoAd() const;
    void WatchRewardedVideo(REWARED_VIDEO kind);
    // The interstitial between battles (victory and game-over buttons from level 4 on).
    void ShowFullAds();
    void ShowFullAdsOneTimeInGame();

    void HandleShowResult(bool result);
    void HandleShowResult(ShowResult result);

    nock::Routine IeVideoAdsSeccefull(REWARED_VIDEO kind);
    nock::Routine IeResetJustShowAd();
    nock::Routine IEShowInterstitial(float delay);

    // Network A.
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void RequestInterstitial();
    void ShowInterstitial();
    void ShowInterstitiall(float delay);
    void RequestRewardedVideo();
    bool isReadyInterstitial_A() const;
    bool isReadyRewardedVideo_A() const;
    void ShowRewardedVideo_A(REWARED_VIDEO kind);
    void HandleOnAdClosed();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();

    // Network C.
    bool isReady_AdsC() const;
    void ShowAdsC();
    void ShowRewardedVideo_C(REWARED_VIDEO kind);

    // The network B slots of this build.
    static const std::string& RewardedSlotId();
    static const std::string& InterstitialSlotId();

  private:
    local_ads::RequestA MakeRequestA() const;
    void StartBlock();
    bool IsDebug() const;

    local_ads::AdClock clock_;
    std::unique_ptr<local_ads::NetworkA> networkA_;
    std::unique_ptr<local_ads::NetworkC> networkC_;
};
