#pragma once
// Network B: plays every rewarded video the player watches and every interstitial. One per
// game, made on first use, survives scene loads.
//
//   CsjAdsManager::Get(engine).LoadRewardAd([](bool done) { ... }, slotId);
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/ads/LocalAdNetworks.h"

class CsjAdsManager : public nock::Component {
  public:
    static inline nock::InstanceSlot<CsjAdsManager> Instance;
    static CsjAdsManager& Get(nock::Engine& engine);

    // Replaced on every request.
    std::function<void(bool)> acRewarded;
    std::function<void()> acNativeAd;  // nothing sets or calls it
    std::string activity;
    std::shared_ptr<local_ads::RewardVideoAdB> rewardAd;
    // From a rewarded request until its video closes or its load fails: taps meanwhile are dropped.
    bool bVideoRequested = false;
    std::shared_ptr<local_ads::ExpressAdB> mExpressFeedad, mExpressBannerAd, mExpressInterstitialAd;

    void awake() override;
    void onDestroy() override;
    void update() override;

    void LoadRewardAd(std::function<void(bool)> callback, const std::string& codeId);
    void ShowRewardAd();
    void LoadExpressInterstitialAd(const std::string& codeId);
    void ShowExpressInterstitialAd();
    void DisposeAds();
    const std::string& GetActivity();
    local_ads::AdNativeB& AdNative();

    // Listeners, reached only through network B's callbacks.
    class RewardVideoAdListener;
    class RewardAdInteractionListener;
    class ExpressAdListener;
    class ExpressAdInteractionListener;

  private:
    // FIRST_LOOK_AD once per installation, then LOOK_AD; every ad request reports them.
    void ReportLook(const std::string& codeId);
    void Report(int type, const std::string& codeId);
    nock::Ref<CsjAdsManager> Self() { return nock::Ref<CsjAdsManager>(this); }

    local_ads::AdClock clock_;
    std::unique_ptr<local_ads::AdNativeB> adNative;
};
