// The bot's aiming maths against the game's own flight: the drag-to-strength rule of the finger
// and the preview's ballistic point, which the real arrows follow.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/TrajectoryPath.h"
#include "game/battle/autoplay/BallisticAim.h"

namespace {

using autoplay::Launch;
using nock::Vec2;

TEST(AutoplayAim, DragLengthMapsToTheFingersStrength) {
    struct Case {
        float drag, strength;
    };
    const Case cases[] = {{0.0f, 5.88f}, {0.2f, 5.88f}, {3.0f, 18.2f}, {7.0f, 35.8f}, {10.0f, 35.8f}};
    for (const Case& c : cases) EXPECT_NEAR(autoplay::StrengthForDrag(c.drag), c.strength, 1e-4f) << c.drag;
    EXPECT_NEAR(autoplay::DragForStrength(18.2f), 3.0f, 1e-4f);
    EXPECT_NEAR(autoplay::DragForStrength(100.0f), 7.0f, 1e-6f);
    EXPECT_NEAR(autoplay::DragForStrength(1.0f), 0.2f, 1e-6f);
}

// The launch goes through the target on the preview's own path (angle and speed as the finger
// gives them), and it is the flatter of the two arcs.
TEST(AutoplayAim, LaunchPassesThroughTheTargetOnThePreviewPath) {
    struct Case {
        Vec2 from, to;
        float speed;
    };
    const Case cases[] = {
        {{-6.0f, -3.0f}, {8.0f, 1.5f}, 35.8f},   // far and higher
        {{-6.0f, -3.0f}, {-3.5f, -3.3f}, 35.8f}, // a soldier close by, a little lower
        {{-6.0f, -3.0f}, {5.0f, -2.0f}, 20.0f},  // a slower shot
        {{-6.0f, -3.0f}, {0.0f, 3.0f}, 22.0f},   // steep
    };
    for (const Case& c : cases) {
        std::optional<Launch> launch = autoplay::SolveLaunch(c.from, c.to, c.speed);
        ASSERT_TRUE(launch) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(launch->direction.length(), 1.0f, 1e-5f);
        TrajectoryPath preview;
        const float angle = std::atan2(launch->direction.y, launch->direction.x) * nock::kRadToDeg;
        Vec2 at = preview.GetTrajectoryPos(c.from, angle, c.speed, launch->flightTime);
        EXPECT_NEAR(at.x, c.to.x, 2e-3f);
        EXPECT_NEAR(at.y, c.to.y, 2e-3f);
        // The two arcs through a point lean equally about the bisector of the target line and
        // the vertical; the flatter one is below it.
        const float dx = c.to.x - c.from.x;
        const float flat = std::atan2(launch->direction.y, launch->direction.x);
        EXPECT_LT(flat, std::atan2(1.0f, 0.0f) * 0.5f + std::atan2(c.to.y - c.from.y, dx) * 0.5f + 1e-4f);
    }
}

TEST(AutoplayAim, OutOfReachGivesNoLaunch) {
    EXPECT_FALSE(autoplay::SolveLaunch({-6, -3}, {10, -3}, autoplay::kMinStrength));
    EXPECT_FALSE(autoplay::SolveLaunch({-6, -3}, {-5, 30}, autoplay::kMaxStrength));
    EXPECT_FALSE(autoplay::SolveLaunch({-6, -3}, {-6, 0}, autoplay::kMaxStrength));  // straight up
}

// A walking target is met where it will be when the arrow arrives, after the release delay.
TEST(AutoplayAim, LeadingLaunchMeetsAMovingTarget) {
    struct Case {
        Vec2 target, velocity;
        float delay;
    };
    const Case cases[] = {
        {{8.0f, 0.5f}, {-2.0f, 0.0f}, 0.15f},
        {{3.0f, 1.0f}, {0.0f, 3.5f}, 0.15f},
        {{5.0f, -1.0f}, {0.8f, -0.8f}, 0.3f},
    };
    const Vec2 from{-6.2f, -2.8f};
    for (const Case& c : cases) {
        std::optional<Launch> launch = autoplay::SolveLeadingLaunch(from, c.target, c.velocity, c.delay, 35.8f);
        ASSERT_TRUE(launch);
        Vec2 arrow = autoplay::FlightPoint(from, launch->direction * launch->speed, launch->flightTime);
        Vec2 met = c.target + c.velocity * (c.delay + launch->flightTime);
        EXPECT_NEAR(arrow.x, met.x, 5e-3f);
        EXPECT_NEAR(arrow.y, met.y, 5e-3f);
    }
}

}  // namespace
