/*
 * Simulates four ad networks with a queue of delayed calls and the current ad screen. A load puts
 * a callback on the clock, and that callback runs only inside Advance, so the owner has to keep
 * advancing the clock for a load to finish. A show goes straight to the screen instead, and the
 * screen's events are translated into the handlers or listener the caller has set. What a callback
 * needs is copied or shared into it, because the ad object may be gone by the time it runs.
 */
#include "game/ads/LocalAdNetworks.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace local_ads {

// The due time counts from the last Advance, not from the moment of this call, and a negative
// delay becomes zero. The order number breaks ties: two calls queued at 10.0 with a delay of 1
// both fall due at 11.0, and the one queued first runs first.
void AdClock::After(double seconds, std::function<void()> fn) {
    due_.push_back({now_ + std::max(0.0, seconds), next_++, std::move(fn)});
}

void AdClock::Advance(double now) {
    // Time does not run backwards: Advance(4) after Advance(5) leaves now_ at 5.
    now_ = std::max(now_, now);
    // A call may schedule more; those wait for their own time.
    for (;;) {
        auto it = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
            return a.at < b.at || (a.at == b.at && a.order < b.order);
        });
        if (it == due_.end() || it->at > now_) return;
        // The call is moved out and its entry erased before it runs, since it may use After, which
        // can reallocate due_ and invalidate the iterator.
        std::function<void()> fn = std::move(it->fn);
        due_.erase(it);
        fn();
    }
}

void PlayOnScreen(const std::string& network, float seconds, AdScreen::VideoEvents events) {
    if (AdScreen* screen = AdScreen::Current()) {
        screen->PlayVideo(network, seconds, std::move(events));
        return;
    }
    nock::logLine("ads: no screen to show a video of " + network);
    // Only the close is reported, not onShow or onComplete, so a caller waiting for the end
    // carries on but earns no reward.
    if (events.onClose) events.onClose();
}

void ShowCardOnScreen(const std::string& network, std::function<void()> onShow,
                      std::function<void()> onClose) {
    if (AdScreen* screen = AdScreen::Current()) {
        screen->ShowCard(network, std::move(onShow), std::move(onClose));
        return;
    }
    nock::logLine("ads: no screen to show a card of " + network);
    if (onClose) onClose();
}

// --- A

void NetworkA::Initialize(const std::string& appId) {
    initialized_ = true;
    nock::logLine("ads A: initialised with " + appId);
}

void NetworkA::LoadLater(const std::shared_ptr<bool>& flag) {
    *flag = false;
    if (!initialized_) return;  // the SDK loads nothing before it is initialised
    // Holds the shared flag rather than the ad, so if the ad is replaced during the load this call
    // merely sets a flag that nobody reads any more.
    clock_.After(timing_.fLoadSeconds, [flag] { *flag = true; });
}

void NetworkA::Banner::LoadAd(const RequestA&) {
    net_.LoadLater(loaded_);
}

void NetworkA::Banner::Show() {
    visible_ = true;
    if (AdScreen* screen = AdScreen::Current()) screen->SetBanner(true);
}

void NetworkA::Banner::Hide() {
    visible_ = false;
    if (AdScreen* screen = AdScreen::Current()) screen->SetBanner(false);
}

void NetworkA::Interstitial::LoadAd(const RequestA&) {
    net_.LoadLater(loaded_);
}

void NetworkA::Interstitial::Show() {
    if (!*loaded_) return;
    *loaded_ = false;  // an interstitial is shown once
    // The handler is copied because it may replace the Interstitial it was set on, as
    // TheAdsManager does; the copy stays valid while it runs. A handler assigned after Show is not
    // seen.
    ShowCardOnScreen("A", {}, [closed = OnAdClosed] {
        if (closed) closed();
    });
}

void NetworkA::RewardBasedVideo::LoadAd(const RequestA&, const std::string&) {
    net_.LoadLater(loaded_);
}

void NetworkA::RewardBasedVideo::Show() {
    if (!*loaded_) return;
    *loaded_ = false;
    AdScreen::VideoEvents events;
    events.onComplete = [rewarded = OnAdRewarded] {
        if (rewarded) rewarded();
    };
    events.onClose = [closed = OnAdClosed] {
        if (closed) closed();
    };
    PlayOnScreen("A", net_.timing_.fVideoSeconds, std::move(events));
}

// --- B

void RewardVideoAdB::ShowRewardVideoAd() {
    std::shared_ptr<RewardAdInteractionListenerB> l = listener_;
    AdScreen::VideoEvents events;
    events.onShow = [l] {
        if (l) l->OnAdShow();
    };
    // Name and amount are copied from the slot, so the reward does not depend on the ad object
    // surviving until the video ends.
    events.onComplete = [l, name = slot_.rewardName, amount = slot_.rewardAmount] {
        if (!l) return;
        l->OnVideoComplete();
        l->OnRewardVerify(true, amount, name);
    };
    events.onClose = [l] {
        if (l) l->OnAdClose();
    };
    PlayOnScreen("B", timing_.fVideoSeconds, std::move(events));
}

void ExpressAdB::ShowExpressAd() {
    if (*destroyed_) return;
    std::shared_ptr<ExpressAdInteractionListenerB> l = listener_;
    const float w = slot_.expressWidth;
    const float h = slot_.expressHeight;
    ShowCardOnScreen(
        "B",
        [l, w, h] {
            if (!l) return;
            l->OnAdViewRenderSucc(w, h);
            l->OnAdShow();
        },
        [l, gone = destroyed_] {
            // The flag is shared, so it is read when the card closes. Destroy clears listener_ but
            // not the copy held here, and this check is what silences that copy.
            if (l && !*gone) l->OnAdClose();
        });
}

void ExpressAdB::Destroy() {
    *destroyed_ = true;
    listener_.reset();
}

void AdNativeB::LoadRewardVideoAd(const AdSlotB& slot, const std::shared_ptr<RewardVideoAdListenerB>& listener) {
    // Slot, listener and timing are copied into the call, so the loader handle may go away during
    // the delay.
    clock_.After(timing_.fLoadSeconds, [slot, listener, timing = timing_] {
        if (!listener) return;
        if (slot.codeId.empty()) return listener->OnError(kErrorEmptySlot, "广告位ID为空");
        listener->OnRewardVideoAdLoad(std::make_shared<RewardVideoAdB>(slot, timing));
        listener->OnRewardVideoCached();
    });
}

void AdNativeB::LoadExpressInterstitialAd(const AdSlotB& slot,
                                          const std::shared_ptr<ExpressAdListenerB>& listener) {
    clock_.After(timing_.fLoadSeconds, [slot, listener] {
        if (!listener) return;
        if (slot.codeId.empty()) return listener->OnError(kErrorEmptySlot, "广告位ID为空");
        std::vector<std::shared_ptr<ExpressAdB>> ads;
        // At least one ad is delivered: an adCount of 0 gives one, 3 gives three.
        for (int i = 0; i < std::max(1, slot.adCount); ++i) ads.push_back(std::make_shared<ExpressAdB>(slot));
        listener->OnExpressAdLoad(std::move(ads));
    });
}

// --- C

void NetworkC::Initialize(const std::string& gameId, bool testMode) {
    if (initialized_) return;
    initialized_ = true;
    nock::logLine("ads C: initialised with " + gameId + (testMode ? " (test mode)" : ""));
    // Readiness is set once and stays set; Show does not use it up, unlike the loaded flags of
    // network A.
    clock_.After(timing_.fLoadSeconds, [ready = ready_] { *ready = true; });
}

void NetworkC::Show() {
    if (!*ready_) return;
    PlayOnScreen("C", timing_.fVideoSeconds, {});
}

// --- D

bool VendorBridge::CallStatic(const std::string& method, const std::string&, const std::string& slotId) {
    // Answers come through the clock after the load time, not during CallStatic, whose return
    // value only says whether the method name is known.
    auto answer = [this](std::function<void(const std::string&)> fn, std::string status) {
        clock_.After(timing_.fLoadSeconds, [fn = std::move(fn), status = std::move(status)] {
            if (fn) fn(status);
        });
    };
    if (method == "isEnvReady") {
        answer(callbacks_.isEnvReadyCallBack, "success");
        return true;
    }
    // The kit's own ads are not part of this build: its loads report that nothing was filled.
    if (method == "loadRewardAd") {
        answer(callbacks_.onRewardAd, slotId.empty() ? "error" : "no_fill");
        return true;
    }
    if (method == "loadInterstitialAd") {
        answer(callbacks_.onInterstitialAd, slotId.empty() ? "error" : "no_fill");
        return true;
    }
    return false;
}

}  // namespace local_ads
