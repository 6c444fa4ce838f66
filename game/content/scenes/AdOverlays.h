#pragma once
// The screen of the stand-in ad networks: a canvas above every popup with the rewarded-video
// overlay (countdown, progress, close button), the interstitial test card and the banner strip.
// It survives scene loads; while a video or a card shows the battle is paused like under a popup.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/AdScreen.h"

namespace nock {
class Button;
class Canvas;
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace nock

class AdOverlays : public nock::Component, public AdScreen {
  public:
    static constexpr int kCanvasOrder = 30000;  // above the popup canvas
    static constexpr const char* kObjectName = "CanvasAds";

    nock::Ref<nock::Canvas> m_Canvas;
    nock::Ref<nock::GameObject> objVideo, objCard, objBanner;
    nock::Ref<nock::Text> txtVideoNetwork, txtCountdown, txtVideoHint, txtVideoEarly, txtCardNetwork;
    nock::Ref<nock::Image> imaProgress;
    nock::Ref<nock::Button> buCloseVideo, buCloseCard;

    void awake() override;
    void onDestroy() override;
    void update() override;

    // AdScreen
    void PlayVideo(const std::string& network, float seconds, VideoEvents events) override;
    void ShowCard(const std::string& network, std::function<void()> onShow,
                  std::function<void()> onClose) override;
    void SetBanner(bool visible) override;
    bool IsShowing() const override;
    nock::Button* CloseButton() const override;

    // Seconds left on the video's countdown (0 once it has ended).
    float SecondsLeft() const;
    bool VideoComplete() const { return bComplete; }

  private:
    void CloseVideo();
    void CloseCard();
    void ShowCountdown();
    void FollowPopupCamera();
    void PauseBattle(bool paused);

    VideoEvents video_;
    std::function<void()> cardClose_;
    double dVideoStart = 0.0;
    float fVideoSeconds = 0.0f;
    bool bComplete = false;
};

// Builds the ad canvas (once per game; a later one destroys itself).
nock::GameObject* CreateAdOverlays(nock::Engine& engine);
