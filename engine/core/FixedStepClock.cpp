/*
 * Banks real time and pays it out in whole ticks, carrying the fraction over unless the cap drops
 * it.
 */
#include "engine/core/FixedStepClock.h"

#include <algorithm>

namespace nock {

int FixedStepClock::ticksFor(double elapsedSeconds) {
    owed_ += std::max(0.0, elapsedSeconds);
    int ticks = static_cast<int>(owed_ / tick_);
    owed_ -= ticks * tick_;
    if (ticks > kMaxTicksPerFrame) {
        ticks = kMaxTicksPerFrame;
        owed_ = 0.0;
    }
    return ticks;
}

}  // namespace nock
