/*
 * Drives network D through a bridge that is called by method name and answers with status strings.
 * awake builds the bridge with three callbacks and asks at once whether the environment is ready;
 * a completed rewarded video is passed on to TheAdsManager. update advances the clock the bridge
 * was built on.
 */
#include "game/ads/HMSCoreController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/TheAdsManager.h"

void HMSCoreController::awake() {
    // A duplicate stops here with bridge_ still null, which is why the calls below test it.
    if (!claimPersistentInstance(Instance, *this)) return;
    const AdsSettings& s = AdsSettings::Active();
    strBridgeClass = s.strVendorBridge;
    strPlayerClass = "com.nock.engine.Player";
    strActivity = "currentActivity";
    // The callbacks capture a Ref, not this, so an answer arriving after destruction is dropped.
    nock::Ref<HMSCoreController> self(this);
    local_ads::VendorBridge::Callbacks callbacks;
    callbacks.isEnvReadyCallBack = [self](const std::string& statu) {
        if (HMSCoreController* c = self.get()) c->isEnvReadyCallBack(statu);
    };
    callbacks.onRewardAd = [self](const std::string& statu) {
        if (HMSCoreController* c = self.get()) c->onRewardAd(statu);
    };
    callbacks.onInterstitialAd = [self](const std::string& statu) {
        if (HMSCoreController* c = self.get()) c->onInterstitialAd(statu);
    };
    clock_.Advance(time().realtimeAsDouble());
    bridge_ = std::make_unique<local_ads::VendorBridge>(
        clock_, local_ads::Timing{s.fLoadSeconds, s.fVideoSeconds}, std::move(callbacks));
    // Must come after bridge_ is set, or the question would be skipped.
    isEnvReady();
}

void HMSCoreController::onDestroy() {
    Instance.release(*this);
}

void HMSCoreController::update() {
    clock_.Advance(time().realtimeAsDouble());
}

void HMSCoreController::isEnvReady() {
    if (bridge_) bridge_->CallStatic("isEnvReady");
}

// The argument is not used: the slot is the build's vendor rewarded slot.
void HMSCoreController::loadRewardAd(const std::string&) {
    if (bridge_) bridge_->CallStatic("loadRewardAd", strActivity, AdsSettings::Active().strVendorRewardSlot);
}

void HMSCoreController::loadInterstitialAd() {
    if (bridge_)
        bridge_->CallStatic("loadInterstitialAd", strActivity,
                            AdsSettings::Active().strVendorInterstitialSlot);
}

void HMSCoreController::isEnvReadyCallBack(const std::string& statu) {
    nock::logLine("isEnvReadyCallBack==" + statu);
    // Any other status leaves isEnv as it was; it is never set back to false here.
    if (statu == "success") isEnv = true;
}

void HMSCoreController::onRewardAd(const std::string& statu) {
    nock::logLine("onRewardAd==" + statu);
    // Only "complete" counts as finished; other statuses are just logged. Without a TheAdsManager
    // the result is dropped.
    if (statu != "complete") return;
    if (TheAdsManager* ads = TheAdsManager::Instance.get())
        ads->HandleShowResult(TheAdsManager::ShowResult::Finished);
}

void HMSCoreController::onInterstitialAd(const std::string& statu) {
    nock::logLine("onInterstitialAd==" + statu);
}
