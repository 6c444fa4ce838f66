/*
 * Takes rewarded videos and interstitials from request to close. A load request hands AdNative a
 * listener; when the ad arrives, that listener stores it in the manager, attaches a second
 * listener for the show's events and shows it at once. For a video, those events report
 * completion, call acRewarded and finally drop the ad. The listeners hold a Ref to the manager and
 * look it up on each use, so a callback that comes after its destruction does nothing to it.
 * update must keep advancing clock_, which the network is built on.
 */
#include "game/ads/CsjAdsManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdNote.h"
#include "game/ads/AdsSettings.h"
#include "game/core/NoteEnums.h"
#include "game/data/TheDataManager.h"
#include "game/data/VuvuriManager.h"

using namespace local_ads;

namespace {
// Preference key of the once-per-installation mark; under another name, FIRST_LOOK_AD would be
// reported again.
constexpr const char* kFirstLookAd = "firstLookAd";
}

class CsjAdsManager::RewardVideoAdListener : public RewardVideoAdListenerB {
  public:
    explicit RewardVideoAdListener(nock::Ref<CsjAdsManager> owner) : owner_(std::move(owner)) {}
    void OnError(int, const std::string& message) override {
        nock::logLine("OnRewardError: " + message);
        // A failed load never reaches OnAdClose, so the flag is cleared here too. acRewarded is
        // not called.
        if (CsjAdsManager* m = owner_.get()) m->bVideoRequested = false;
    }
    void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAdB> ad) override;
    void OnRewardVideoCached() override { nock::logLine("OnRewardVideoCached"); }

  private:
    nock::Ref<CsjAdsManager> owner_;
};

class CsjAdsManager::RewardAdInteractionListener : public RewardAdInteractionListenerB {
  public:
    explicit RewardAdInteractionListener(nock::Ref<CsjAdsManager> owner) : owner_(std::move(owner)) {}
    void OnAdShow() override { nock::logLine("rewardVideoAd show"); }
    void OnAdVideoBarClick() override { nock::logLine("rewardVideoAd bar click"); }
    void OnAdClose() override {
        nock::logLine("rewardVideoAd close");
        if (CsjAdsManager* m = owner_.get()) {
            // With the ad dropped, the next LoadRewardAd loads a new one instead of showing this
            // one again.
            m->rewardAd.reset();
            m->bVideoRequested = false;
        }
    }
    // The one place here that calls acRewarded, with true; a video closed early leaves it
    // uncalled. The call comes last, so nothing touches m after the callback has run.
    void OnVideoComplete() override {
        CsjAdsManager* m = owner_.get();
        if (!m) return;
        m->Report(static_cast<int>(AdActionType::LOOK_AD_COMPLETE), AdsSettings::Active().strRewardSlotB);
        nock::logLine("rewardVideoAd complete");
        if (m->acRewarded) m->acRewarded(true);
    }
    void OnVideoError() override { nock::logLine("rewardVideoAd error"); }
    // Only logs. What a finished video earns is left to the acRewarded callback, not to this
    // amount.
    void OnRewardVerify(bool verify, int amount, const std::string& name) override {
        nock::logLine(std::string("verify:") + (verify ? "True" : "False") +
                      " amount:" + std::to_string(amount) + " name:" + name);
    }

  private:
    nock::Ref<CsjAdsManager> owner_;
};

// Defined outside its class because make_shared needs RewardAdInteractionListener complete. The
// order matters: the listener is attached before the show so it gets the show's events, and
// rewardAd is set first because ShowRewardAd reads it.
void CsjAdsManager::RewardVideoAdListener::OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAdB> ad) {
    nock::logLine("OnRewardVideoAdLoad===");
    CsjAdsManager* m = owner_.get();
    if (!m || !ad) return;
    ad->SetRewardAdInteractionListener(std::make_shared<RewardAdInteractionListener>(owner_));
    m->rewardAd = std::move(ad);
    m->ShowRewardAd();
}

class CsjAdsManager::ExpressAdInteractionListener : public ExpressAdInteractionListenerB {
  public:
    ExpressAdInteractionListener(nock::Ref<CsjAdsManager> owner, int type) : owner_(std::move(owner)), type_(type) {}
    void OnAdClicked() override { Log("express OnAdClicked,type:"); }
    void OnAdShow() override { Log("express OnAdShow,type:"); }
    void OnAdViewRenderError(int, const std::string&) override { Log("express OnAdViewRenderError,type:"); }
    void OnAdViewRenderSucc(float, float) override { Log("express OnAdViewRenderSucc,type:"); }
    void OnAdClose() override {
        Log("express OnAdClose,type:");
        // Drops the ads in all three express slots, not just the one that closed.
        if (CsjAdsManager* m = owner_.get()) m->DisposeAds();
    }

  private:
    void Log(const char* text) const { nock::logLine(text + std::to_string(type_)); }
    nock::Ref<CsjAdsManager> owner_;
    int type_;
};

// type_ picks the manager's slot: 0 feed, 1 banner, 2 interstitial. Only type 2 is shown as soon
// as it loads, and only the first ad of the list is used.
class CsjAdsManager::ExpressAdListener : public ExpressAdListenerB {
  public:
    ExpressAdListener(nock::Ref<CsjAdsManager> owner, int type) : owner_(std::move(owner)), type_(type) {}
    void OnError(int, const std::string& message) override { nock::logLine("onExpressAdError: " + message); }
    void OnExpressAdLoad(std::vector<std::shared_ptr<ExpressAdB>> ads) override {
        nock::logLine("OnExpressAdLoad");
        CsjAdsManager* m = owner_.get();
        if (!m || ads.empty() || !ads.front()) return;
        std::shared_ptr<ExpressAdB> ad = ads.front();
        ad->SetExpressInteractionListener(std::make_shared<ExpressAdInteractionListener>(owner_, type_));
        switch (type_) {
            case 0:
                m->mExpressFeedad = std::move(ad);
                break;
            case 1:
                m->mExpressBannerAd = std::move(ad);
                break;
            case 2:
                m->mExpressInterstitialAd = std::move(ad);
                m->ShowExpressInterstitialAd();
                break;
            default:
                break;
        }
    }

  private:
    nock::Ref<CsjAdsManager> owner_;
    int type_;
};

CsjAdsManager& CsjAdsManager::Get(nock::Engine& engine) {
    return nock::findOrCreateInstance(engine, Instance, "CsjAdsManager", true);
}

void CsjAdsManager::awake() {
    claimPersistentInstance(Instance, *this);
}

void CsjAdsManager::onDestroy() {
    // A component that is not the registered instance leaves the slot to the one that is.
    if (Instance.get() != this) return;
    DisposeAds();
    Instance.release(*this);
}

void CsjAdsManager::update() {
    clock_.Advance(time().realtimeAsDouble());
}

const std::string& CsjAdsManager::GetActivity() {
    if (activity.empty()) activity = "NockActivity";
    return activity;
}

AdNativeB& CsjAdsManager::AdNative() {
    // The platform asks for the permissions the network needs on every access; here there are none.
    if (!adNative) {
        const AdsSettings& s = AdsSettings::Active();
        // Brought up to now first, as update may not have run yet and a load must not be timed
        // from an old reading. The timings are copied on this first use, so later settings changes
        // do not reach the network.
        clock_.Advance(time().realtimeAsDouble());
        adNative = std::make_unique<AdNativeB>(clock_, Timing{s.fLoadSeconds, s.fVideoSeconds});
    }
    return *adNative;
}

void CsjAdsManager::Report(int type, const std::string& codeId) {
    TheDataManager* data = TheDataManager::Instance.get();
    // Without a data manager the report still goes out, with an empty uid.
    const std::string uid = data ? data->THE_DATA_PLAYER.uid : std::string();
    VuvuriManager::Get(engine()).submitAdActionType(uid, static_cast<AdActionType>(type), codeId);
}

void CsjAdsManager::ReportLook(const std::string& codeId) {
    nock::Preferences& prefs = engine().prefs();
    // The first request reports FIRST_LOOK_AD and LOOK_AD, later ones LOOK_AD alone. The mark is
    // saved at once rather than left for a later save.
    if (prefs.getInt(kFirstLookAd, 0) == 0) {
        Report(static_cast<int>(AdActionType::FIRST_LOOK_AD), codeId);
        prefs.setInt(kFirstLookAd, 1);
        prefs.save();
    }
    Report(static_cast<int>(AdActionType::LOOK_AD), codeId);
}

void CsjAdsManager::LoadRewardAd(std::function<void(bool)> callback, const std::string& codeId) {
    // Reported before the login check, so a refused request counts as a look too.
    ReportLook(codeId);
    TheDataManager* data = TheDataManager::Instance.get();
    // A refused request opens the note, never calls the callback and leaves the earlier acRewarded
    // in place.
    if (!data || !data->canSave) {
        AdNote::Open(std::string(toString(NoteEnums::NOTE::no_login)));
        return;
    }
    acRewarded = std::move(callback);
    // Set here but not tested: a caller that wants to drop taps during a request must check it
    // first.
    bVideoRequested = true;
    // An ad still held is shown without a new load, and its completion goes to the callback just
    // stored.
    if (rewardAd) {
        ShowRewardAd();
        nock::logLine("广告已经加载");
        return;
    }
    AdSlotB slot;
    slot.codeId = codeId;
    slot.supportDeepLink = true;
    slot.imageWidth = 1080;
    slot.imageHeight = 1920;
    slot.rewardName = "金币";
    slot.rewardAmount = 3;
    slot.userId = "user123";
    slot.mediaExtra = "media_extra";
    slot.orientation = 1;
    AdNative().LoadRewardVideoAd(slot, std::make_shared<RewardVideoAdListener>(Self()));
}

void CsjAdsManager::ShowRewardAd() {
    if (!rewardAd) {
        nock::logLine("请先加载广告");
        return;
    }
    rewardAd->ShowRewardVideoAd();
}

void CsjAdsManager::LoadExpressInterstitialAd(const std::string& codeId) {
    ReportLook(codeId);
    nock::logLine(" 加载插屏广告" + codeId);
    AdSlotB slot;
    slot.codeId = codeId;
    slot.expressWidth = 350;
    slot.expressHeight = 0;
    slot.supportDeepLink = true;
    slot.adCount = 1;
    slot.imageWidth = 1080;
    slot.imageHeight = 1920;
    // The 2 must match the interstitial case in ExpressAdListener, which stores and shows the ad.
    AdNative().LoadExpressInterstitialAd(slot, std::make_shared<ExpressAdListener>(Self(), 2));
}

void CsjAdsManager::ShowExpressInterstitialAd() {
    if (!mExpressInterstitialAd) {
        nock::logLine("请先加载广告");
        return;
    }
    mExpressInterstitialAd->ShowExpressAd();
}

// Can be called repeatedly, since empty slots are skipped. rewardAd is not touched; its own close
// event drops it.
void CsjAdsManager::DisposeAds() {
    for (auto* ad : {&mExpressFeedad, &mExpressBannerAd, &mExpressInterstitialAd}) {
        if (*ad) (*ad)->Destroy();
        ad->reset();
    }
}
