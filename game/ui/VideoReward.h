#pragma once
// The video-reward board of the menu: four gifts of battle supports, taken strictly in order, one
// rewarded video each. Only the next gift lights up (with its "Note" badge) while a video is ready.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Button;
}

class VideoReward : public nock::Component {
  public:
    static constexpr int kGifts = 4;
    static constexpr float kFirstSetUp = 0.1f;  // game seconds
    static constexpr float kSetUpEvery = 1.0f;
    static constexpr const char* kBadgeName = "Note";

    // The number of the next gift; in memory only, so it starts at 1 with every run.
    static inline int iIndex = 1;

    nock::Ref<nock::Button> buClose, buWacthAds1, buWacthAds2, buWacthAds3, buWacthAds4;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void SetButton(nock::Button* button);
    void ButtonWatchAds(int index);
    void SetUp();

  private:
    std::array<nock::Button*, kGifts> GiftButtons() const;
};
