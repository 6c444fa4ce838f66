#pragma once
// Small local networks standing in for the ad SDKs: loads take a simulated time on an AdClock
// that their owner advances with real time, and every show goes to the AdScreen. They keep the
// calls and callbacks the coordinator relies on, and no engine types.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdScreen.h"

namespace local_ads {

// Calls due after a delay of real time; Advance runs the due ones in order.
class AdClock {
  public:
    void After(double seconds, std::function<void()> fn);
    void Advance(double now);
    double Now() const { return now_; }
    std::size_t Pending() const { return due_.size(); }

  private:
    struct Due {
        double at;
        std::uint64_t order;
        std::function<void()> fn;
    };
    double now_ = 0.0;
    std::uint64_t next_ = 0;
    std::vector<Due> due_;
};

struct Timing {
    float fLoadSeconds = 1.0f;
    float fVideoSeconds = 5.0f;
};

// Shows a video through the current screen, or ends it at once as closed when there is none.
void PlayOnScreen(const std::string& network, float seconds, AdScreen::VideoEvents events);
void ShowCardOnScreen(const std::string& network, std::function<void()> onShow,
                      std::function<void()> onClose);

// --- network A: banners, interstitials and reward-based videos

struct RequestA {
    std::string testDevice;  // empty: a real request
};

class NetworkA {
  public:
    NetworkA(AdClock& clock, Timing timing) : clock_(clock), timing_(timing) {}
    void Initialize(const std::string& appId);
    bool Initialized() const { return initialized_; }

    class Banner {
      public:
        explicit Banner(NetworkA& net) : net_(net) {}
        void LoadAd(const RequestA& request);
        void Show();
        void Hide();
        bool Loaded() const { return *loaded_; }
        bool Visible() const { return visible_; }

      private:
        NetworkA& net_;
        std::shared_ptr<bool> loaded_ = std::make_shared<bool>(false);
        bool visible_ = false;
    };

    class Interstitial {
      public:
        explicit Interstitial(NetworkA& net) : net_(net) {}
        void LoadAd(const RequestA& request);
        bool IsLoaded() const { return *loaded_; }
        void Show();
        std::function<void()> OnAdClosed;

      private:
        NetworkA& net_;
        std::shared_ptr<bool> loaded_ = std::make_shared<bool>(false);
    };

    class RewardBasedVideo {
      public:
        explicit RewardBasedVideo(NetworkA& net) : net_(net) {}
        void LoadAd(const RequestA& request, const std::string& adUnitId);
        bool IsLoaded() const { return *loaded_; }
        void Show();
        std::function<void()> OnAdRewarded;
        std::function<void()> OnAdClosed;

      private:
        NetworkA& net_;
        std::shared_ptr<bool> loaded_ = std::make_shared<bool>(false);
    };

  private:
    // Marks `flag` loaded after the load time; a later Reset of the flag's owner drops it.
    void LoadLater(const std::shared_ptr<bool>& flag);
    AdClock& clock_;
    Timing timing_;
    bool initialized_ = false;
};

// --- network B: rewarded videos and template ("express") interstitials

struct AdSlotB {
    std::string codeId;
    bool supportDeepLink = false;
    int imageWidth = 0, imageHeight = 0;
    float expressWidth = 0, expressHeight = 0;
    int adCount = 1;
    std::string rewardName;
    int rewardAmount = 0;
    std::string userId;
    std::string mediaExtra;
    int orientation = 1;  // 1 vertical
};

class RewardAdInteractionListenerB {
  public:
    virtual ~RewardAdInteractionListenerB() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnVideoError() = 0;
    virtual void OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName) = 0;
};

class RewardVideoAdB {
  public:
    RewardVideoAdB(AdSlotB slot, Timing timing) : slot_(std::move(slot)), timing_(timing) {}
    void SetRewardAdInteractionListener(std::shared_ptr<RewardAdInteractionListenerB> listener) {
        listener_ = std::move(listener);
    }
    void ShowRewardVideoAd();

  private:
    AdSlotB slot_;
    Timing timing_;
    std::shared_ptr<RewardAdInteractionListenerB> listener_;
};

class RewardVideoAdListenerB {
  public:
    virtual ~RewardVideoAdListenerB() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAdB> ad) = 0;
    virtual void OnRewardVideoCached() = 0;
};

class ExpressAdInteractionListenerB {
  public:
    virtual ~ExpressAdInteractionListenerB() = default;
    virtual void OnAdClicked() = 0;
    virtual void OnAdShow() = 0;
    virtual void OnAdViewRenderError(int code, const std::string& message) = 0;
    virtual void OnAdViewRenderSucc(float width, float height) = 0;
    virtual void OnAdClose() = 0;
};

class ExpressAdB {
  public:
    explicit ExpressAdB(AdSlotB slot) : slot_(std::move(slot)) {}
    void SetExpressInteractionListener(std::shared_ptr<ExpressAdInteractionListenerB> listener) {
        listener_ = std::move(listener);
    }
    void ShowExpressAd();
    // Gone for good: a close still on screen reaches no listener.
    void Destroy();
    bool Destroyed() const { return *destroyed_; }

  private:
    AdSlotB slot_;
    std::shared_ptr<ExpressAdInteractionListenerB> listener_;
    std::shared_ptr<bool> destroyed_ = std::make_shared<bool>(false);
};

class ExpressAdListenerB {
  public:
    virtual ~ExpressAdListenerB() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnExpressAdLoad(std::vector<std::shared_ptr<ExpressAdB>> ads) = 0;
};

// The loader handle. An empty slot id fails after the load time, as the real network does.
class AdNativeB {
  public:
    AdNativeB(AdClock& clock, Timing timing) : clock_(clock), timing_(timing) {}
    void LoadRewardVideoAd(const AdSlotB& slot, const std::shared_ptr<RewardVideoAdListenerB>& listener);
    void LoadExpressInterstitialAd(const AdSlotB& slot, const std::shared_ptr<ExpressAdListenerB>& listener);

    static constexpr int kErrorEmptySlot = 40004;

  private:
    AdClock& clock_;
    Timing timing_;
};

// --- network C: a video network with a readiness query

class NetworkC {
  public:
    NetworkC(AdClock& clock, Timing timing) : clock_(clock), timing_(timing) {}
    void Initialize(const std::string& gameId, bool testMode);
    bool IsInitialized() const { return initialized_; }
    // The default placement; ready once the network has loaded after its initialisation.
    bool IsReady() const { return *ready_; }
    // Shows the default placement (no result callback).
    void Show();

  private:
    AdClock& clock_;
    Timing timing_;
    bool initialized_ = false;
    std::shared_ptr<bool> ready_ = std::make_shared<bool>(false);
};

// --- network D: the vendor's service kit behind its platform bridge

class VendorBridge {
  public:
    // The bridge answers by the callbacks' names, with a status text.
    struct Callbacks {
        std::function<void(const std::string&)> isEnvReadyCallBack;
        std::function<void(const std::string&)> onRewardAd;
        std::function<void(const std::string&)> onInterstitialAd;
    };
    VendorBridge(AdClock& clock, Timing timing, Callbacks callbacks)
        : clock_(clock), timing_(timing), callbacks_(std::move(callbacks)) {}
    // A static bridge method by name; false when the bridge has no such method.
    bool CallStatic(const std::string& method, const std::string& activity = {},
                    const std::string& slotId = {});

  private:
    AdClock& clock_;
    Timing timing_;
    Callbacks callbacks_;
};

}  // namespace local_ads
