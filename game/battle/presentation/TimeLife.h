#pragma once
// Ends an effect object a set time after each activation: deactivates it (so its pool can hand
// it out again) or destroys it.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class TimeLife : public nock::Component {
  public:
    enum class ACTIVE { DESTROY = 0, ACTIVE = 1 };

    ACTIVE eActive = ACTIVE::ACTIVE;
    float fTimelife = 1.0f;
    bool bUnscaleTime = false;

    TimeLife() = default;
    TimeLife(ACTIVE active, float timelife, bool unscaleTime = false)
        : eActive(active), fTimelife(timelife), bUnscaleTime(unscaleTime) {}

    void awake() override;
    void onEnable() override;

  private:
    nock::Routine IeLife();

    nock::WaitForSeconds _wait;
    nock::WaitForSeconds _waitScale;
};
