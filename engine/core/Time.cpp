/*
 * Counts frames and whole units of game time, and derives the readings in seconds from those
 * counters. Real time comes from the frame count, or from the steady clock in wall-clock mode.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace nock {

Time::Time(bool wallClock) : wallClock_(wallClock), start_(std::chrono::steady_clock::now()) {}

float Time::time() const {
    return static_cast<float>(timeAsDouble());
}

double Time::timeAsDouble() const {
    return static_cast<double>(gameUnits_) / static_cast<double>(kUnitsPerSecond);
}

float Time::realtime() const {
    return static_cast<float>(realtimeAsDouble());
}

double Time::realtimeAsDouble() const {
    if (!wallClock_) return static_cast<double>(frames_) / kTicksPerSecond;
    std::chrono::duration<double> d = std::chrono::steady_clock::now() - start_;
    return d.count();
}

void Time::setTimeScale(float scale) {
    scale_ = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}

std::int64_t Time::secondsToUnits(double seconds) {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0.0)) return 0;
    return std::llround(seconds * static_cast<double>(kUnitsPerSecond));
}

void Time::advanceTick() {
    ++frames_;
    // At scale 0.5 a tick adds 500,000 units, and delta_ becomes 1/120 s.
    std::int64_t units = std::llround(static_cast<double>(scale_) * kUnitsPerTick);
    gameUnits_ += units;
    delta_ = static_cast<float>(static_cast<double>(units) / kUnitsPerSecond);
}

}  // namespace nock
