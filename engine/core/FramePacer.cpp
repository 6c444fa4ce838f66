#include "engine/core/FramePacer.h"

#include <cmath>

#include "engine/core/Time.h"

namespace nock {

int FramePacer::ticksFor(double now) {
    if (!last_) {
        last_ = now;
        return 1;
    }
    // A clock that went back (or a NaN) moves nothing.
    const double elapsed = now - *last_;
    last_ = now;
    if (!(elapsed > 0.0)) return 0;
    owed_ += elapsed;
    constexpr double tick = 1.0 / Time::kTicksPerSecond;
    // To the nearest whole tick, the rest carried (ahead or behind by up to half a tick): a 60 Hz
    // display whose frames wobble runs one tick each frame instead of alternating zero and two.
    const long long ticks = std::llround(owed_ / tick);
    if (ticks > kMaxTicksPerFrame) {
        owed_ = 0.0;
        return kMaxTicksPerFrame;
    }
    owed_ -= static_cast<double>(ticks) * tick;
    return static_cast<int>(ticks);
}

}  // namespace nock
