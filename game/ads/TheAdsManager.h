#pragma once
// Decides when an advertisement shows and delivers a rewarded video's reward: after a video
// watched to its end it opens the note popup with the reward kind's name, and the grant happens
// when the player confirms that note.
//
//   if (TheAdsManager* ads = TheAdsManager::Instance.get(); ads && ads->isReadyRewardedVideoAd())
//       ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::free_gem);
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/core/AdsEnums.h"

class TheAdsManager : public nock::Component {
  public:
    using REWARED_VIDEO = TheAdsManagerEnums::REWARED_VIDEO;

    static inline nock::InstanceSlot<TheAdsManager> Instance;

    REWARED_VIDEO eRewaredVideo = REWARED_VIDEO::Null;

    void awake() override;
    void onDestroy() override;

    bool isReadyRewardedVideoAd() const;
    void WatchRewardedVideo(REWARED_VIDEO kind);
    // The interstitial between battles (victory and game-over buttons from level 4 on).
    void ShowFullAds();
    void ShowFullAdsOneTimeInGame();
};
