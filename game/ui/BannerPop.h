#pragma once
// A label that pops each time it is activated: it starts enlarged, settles to its size in a few
// frames of real time and, when given a life, hides itself again.
#include "engine/core/Component.h"

class BannerPop : public nock::Component {
  public:
    BannerPop(float startScale, float lifeSeconds) : fStartScale(startScale), fLife(lifeSeconds) {}

    float fStartScale;
    float fLife;  // 0: stays shown
    static constexpr float kSettleSeconds = 0.15f;

    void onEnable() override;

  private:
    nock::Routine IePop();
};
