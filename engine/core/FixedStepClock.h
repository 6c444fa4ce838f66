#pragma once
// Turns the real time that passed between drawn frames into whole fixed ticks, so game time keeps
// pace with the wall clock however fast or slow frames come. A frame runs at most kMaxTicksPerFrame
// ticks: after a longer stall (a debugger, a dragged window) the backlog is dropped instead of
// racing through it.
namespace nock {

class FixedStepClock {
  public:
    static constexpr int kMaxTicksPerFrame = 5;

    explicit FixedStepClock(double tickSeconds) : tick_(tickSeconds) {}

    // Ticks due after `elapsedSeconds` of real time since the last call.
    int ticksFor(double elapsedSeconds);
    // Real seconds until the next tick falls due.
    double secondsToNextTick() const { return tick_ - owed_; }

  private:
    double tick_;
    double owed_ = 0.0;  // real time not yet turned into ticks
};

}  // namespace nock
