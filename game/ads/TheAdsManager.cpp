#include "game/ads/TheAdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void TheAdsManager::awake() {
    if (!claimPersistentInstance(Instance, *this)) return;
    nock::logLine("TheAdsManager init");
}

void TheAdsManager::onDestroy() {
    if (Instance.get() == this) Instance.release(*this);
}

// No network is wired in yet: nothing is ever ready and no request is made.
bool TheAdsManager::isReadyRewardedVideoAd() const { return false; }

void TheAdsManager::WatchRewardedVideo(REWARED_VIDEO kind) {
    nock::logLine("WatchRewardedVideo");
    eRewaredVideo = kind;
}

void TheAdsManager::ShowFullAds() {}

void TheAdsManager::ShowFullAdsOneTimeInGame() {}
