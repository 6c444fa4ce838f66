#pragma once
// Network D, the phone vendor's service kit, reached through its platform bridge class. It checks
// the environment at start; a reward its bridge reports as complete is paid like any other.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/ads/LocalAdNetworks.h"

class HMSCoreController : public nock::Component {
  public:
    static inline nock::InstanceSlot<HMSCoreController> Instance;
    // The vendor environment answered "success"; nothing reads it.
    static inline bool isEnv = false;

    std::string strBridgeClass;  // the vendor bridge class
    std::string strPlayerClass;  // the engine's player class
    std::string strActivity;     // the current activity

    void awake() override;
    void onDestroy() override;
    void update() override;

    void isEnvReady();
    void loadRewardAd(const std::string& AD_ID);
    void loadInterstitialAd();

    // Bridge callbacks, called by these names with a status text.
    void isEnvReadyCallBack(const std::string& statu);
    void onRewardAd(const std::string& statu);
    void onInterstitialAd(const std::string& statu);

  private:
    local_ads::AdClock clock_;
    std::unique_ptr<local_ads::VendorBridge> bridge_;
};
