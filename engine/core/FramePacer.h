#pragma once
// Turns frames that come when the display wants them (a browser's animation frames: 30, 60,
// 120 Hz, or none while the tab is hidden) into whole 1/60 s ticks on real time, so the game runs
// at the same speed on every screen. A frame far behind runs a few ticks to catch up, never more
// than the cap: after a stall the backlog is dropped rather than raced through.
// The desktop loop's FixedStepClock waits for a whole tick, which suits a loop that sleeps until
// one is due; a browser's frames come at the display's pace, a hair early or late, and waiting
// for whole ticks there would alternate frames of no tick and of two. This rounds instead.
#include <optional>

#include "engine/core/FixedStepClock.h"

namespace nock {

class FramePacer {
  public:
    static constexpr int kMaxTicksPerFrame = FixedStepClock::kMaxTicksPerFrame;

    // How many ticks the frame at `now` (real seconds, any origin) should run. The first frame
    // runs one.
    int ticksFor(double now);

  private:
    std::optional<double> last_;
    double owed_ = 0.0;  // real seconds not yet turned into ticks (negative: ran ahead)
};

}  // namespace nock
