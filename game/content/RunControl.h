#pragma once
// Ends a run after a set amount of real time (--quit-after; virtual in headless runs, one tick
// per step). Real, not game time: a battle paused by a popup must still end. Lives across loads.
#include "engine/core/Component.h"

class RunControl : public nock::Component {
  public:
    explicit RunControl(double quitAfterSeconds) : quitAfter_(quitAfterSeconds) {}
    void update() override;

  private:
    double quitAfter_;
};
