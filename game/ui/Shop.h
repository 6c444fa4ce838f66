#pragma once
// The shop popup (kind `shop`): the support rows, a close button and, while a rewarded video is
// ready, a free-coin button, so the coin note's "get more?" leads to coins. The item rows live
// on the menu's weapon and outfit tabs.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Button;
}

class Shop : public nock::Component {
  public:
    static constexpr float kWatchAdCheckRate = 1.0f;  // seconds

    nock::Ref<nock::Button> buClose;
    nock::Ref<nock::Button> buFreeCoin;  // may be absent

    void awake() override;
    void start() override;
    void SetButton(nock::Button* button);
    void ShowButtonWatchAd();
};
