#pragma once
// Game time and real time over a fixed 1/60 s tick. Game time is an integer count of
// sub-tick units, so waits of whole seconds land on exact ticks at any sane time scale.
#include <chrono>
#include <cstdint>

namespace nock {

class Time {
  public:
    static constexpr int kTicksPerSecond = 60;
    static constexpr float kFixedDelta = 1.0f / kTicksPerSecond;
    // One unscaled tick advances game time by this many units.
    static constexpr std::int64_t kUnitsPerTick = 1'000'000;
    static constexpr std::int64_t kUnitsPerSecond = kUnitsPerTick * kTicksPerSecond;

    explicit Time(bool wallClock = false);

    float deltaTime() const { return delta_; }  // scaled; 0 at time scale 0
    float unscaledDeltaTime() const { return kFixedDelta; }
    float fixedDeltaTime() const { return kFixedDelta; }
    float time() const;  // game seconds since start
    double timeAsDouble() const;
    float realtime() const;  // real seconds since start
    double realtimeAsDouble() const;
    float timeScale() const { return scale_; }
    void setTimeScale(float scale);  // clamped to >= 0
    std::int64_t frameCount() const { return frames_; }
    bool wallClock() const { return wallClock_; }

    // Units of game time, for the schedulers.
    std::int64_t gameUnits() const { return gameUnits_; }
    static std::int64_t secondsToUnits(double seconds);

    // Advances one tick. Called by the Engine only.
    void advanceTick();

  private:
    bool wallClock_;
    float scale_ = 1.0f;
    float delta_ = 0.0f;
    std::int64_t frames_ = 0;
    std::int64_t gameUnits_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace nock
