#include <gtest/gtest.h>

#include "engine/core/FixedStepClock.h"

using nock::FixedStepClock;

namespace {
constexpr double kTick = 1.0 / 60.0;
}

// However long a frame takes (up to the catch-up cap), ten seconds of frames run ten seconds of ticks.
class FixedStepClockPace : public ::testing::TestWithParam<double> {};

TEST_P(FixedStepClockPace, GameTimeKeepsPaceWithTheWallClock) {
    const double frameSeconds = GetParam();
    FixedStepClock clock(kTick);
    long ticks = 0;
    for (double wall = 0.0; wall < 10.0; wall += frameSeconds) ticks += clock.ticksFor(frameSeconds);
    EXPECT_NEAR(static_cast<double>(ticks), 600.0, 2.0);
}

INSTANTIATE_TEST_SUITE_P(FrameCosts, FixedStepClockPace,
                         ::testing::Values(0.001, 0.008, 1.0 / 60.0, 0.030, 0.050, 0.080));

TEST(FixedStepClock, AStallRunsAtMostTheCapAndDropsTheRest) {
    FixedStepClock clock(kTick);
    EXPECT_EQ(clock.ticksFor(2.0), FixedStepClock::kMaxTicksPerFrame);
    EXPECT_EQ(clock.ticksFor(kTick * 0.5), 0);  // the backlog is gone, not owed
    EXPECT_NEAR(clock.secondsToNextTick(), kTick * 0.5, 1e-9);
}

TEST(FixedStepClock, ShortFramesCarryTheirRemainder) {
    FixedStepClock clock(kTick);
    EXPECT_EQ(clock.ticksFor(kTick * 0.6), 0);
    EXPECT_EQ(clock.ticksFor(kTick * 0.6), 1);
    EXPECT_EQ(clock.ticksFor(-1.0), 0);  // a clock that stepped back owes nothing
}
