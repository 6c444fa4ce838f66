// The browser's frame pacing: ticks on real time whatever the display's rate, a capped catch-up.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FramePacer.h"

namespace nock {
namespace {

// Ticks run over `frames` frames `interval` seconds apart (with the first at 10 s).
int ticksOver(int frames, double interval, double jitter = 0.0) {
    FramePacer pacer;
    int total = 0;
    for (int i = 0; i < frames; ++i) {
        double wobble = (i % 2 == 0 ? jitter : -jitter);
        total += pacer.ticksFor(10.0 + i * interval + (i > 0 ? wobble : 0.0));
    }
    return total;
}

TEST(FramePacer, RunsSixtyTicksPerRealSecondAtAnyDisplayRate) {
    struct Case {
        int hz;
        double jitter;
    };
    for (Case c : std::vector<Case>{{60, 0.0}, {60, 0.002}, {30, 0.0}, {120, 0.0}, {144, 0.001}, {50, 0.0}}) {
        int frames = c.hz * 10 + 1;  // ten seconds
        int ticks = ticksOver(frames, 1.0 / c.hz, c.jitter);
        EXPECT_NEAR(ticks, 601, 2) << c.hz << " Hz, jitter " << c.jitter;
    }
}

TEST(FramePacer, ASixtyHertzDisplayWithJitterRunsOneTickEveryFrame) {
    FramePacer pacer;
    pacer.ticksFor(0.0);
    for (int i = 1; i < 200; ++i) {
        double t = i / 60.0 + (i % 3 == 0 ? 0.0015 : -0.0015);
        EXPECT_EQ(pacer.ticksFor(t), 1) << "frame " << i;
    }
}

TEST(FramePacer, CatchesUpAfterASlowFrameButDropsALongStall) {
    FramePacer pacer;
    EXPECT_EQ(pacer.ticksFor(1.0), 1);
    EXPECT_EQ(pacer.ticksFor(1.0 + 3.0 / 60.0), 3);  // one slow frame: made good
    // A hidden tab for a minute: a few ticks, then normal pace, not 3600 ticks in a rush.
    EXPECT_EQ(pacer.ticksFor(61.0), FramePacer::kMaxTicksPerFrame);
    EXPECT_EQ(pacer.ticksFor(61.0 + 1.0 / 60.0), 1);
}

TEST(FramePacer, AClockGoingBackOrNotMovingRunsNothing) {
    FramePacer pacer;
    EXPECT_EQ(pacer.ticksFor(5.0), 1);
    EXPECT_EQ(pacer.ticksFor(5.0), 0);
    EXPECT_EQ(pacer.ticksFor(4.0), 0);
    EXPECT_EQ(pacer.ticksFor(4.0 + 1.0 / 60.0), 1);
}

}  // namespace
}  // namespace nock
