// The bot's aiming maths against the game's own flight: the drag-to-strength rule of the finger
// and the preview's ballistic point, which the real arrows follow.
#include <gtest/gtest.h>

#include <cmath>

#include "game/autoplay/BallisticAim.h"
#include "game/battle/TrajectoryPath.h"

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
        {{-6.0f, -3.0f}, {8.0f, 1.5f}, 35.8f},    // far and higher
        {{-6.0f, -3.0f}, {-3.5f, -3.3f}, 35.8f},  // a soldier close by, a little lower
        {{-6.0f, -3.0f}, {5.0f, -2.0f}, 20.0f},   // a slower shot
        {{-6.0f, -3.0f}, {0.0f, 3.0f}, 22.0f},    // steep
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
        std::optional<Launch> launch =
            autoplay::SolveLeadingLaunch(from, c.target, c.velocity, c.delay, 35.8f);
        ASSERT_TRUE(launch);
        Vec2 arrow = autoplay::FlightPoint(from, launch->direction * launch->speed, launch->flightTime);
        Vec2 met = c.target + c.velocity * (c.delay + launch->flightTime);
        EXPECT_NEAR(arrow.x, met.x, 5e-3f);
        EXPECT_NEAR(arrow.y, met.y, 5e-3f);
    }
}

// The path check steps the arrow as the physics does: a platform across the path blocks it, one
// beside it does not, a box past the target does not count, and an arrow in the air on a
// crossing course blocks it only when the two would be there at the same time.
TEST(AutoplayAim, PathCheckFollowsTheStepsOfTheFlight) {
    const Vec2 from{-6.0f, -3.0f}, target{6.0f, 1.0f};
    std::optional<Launch> launch = autoplay::SolveLaunch(from, target, 30.0f);
    ASSERT_TRUE(launch);
    const Vec2 v = launch->direction * 30.0f;
    const float dt = 1.0f / 60.0f;
    const autoplay::Box across{{-0.2f, -3.0f}, {0.2f, 3.0f}};
    const autoplay::Box beside{{-0.2f, -7.0f}, {0.2f, -6.0f}};
    const autoplay::Box beyond{{8.0f, -3.0f}, {8.5f, 3.0f}};
    // The smooth arc sags below the stepped one by g*dt*t/2, so reach a little wider than that.
    EXPECT_TRUE(autoplay::PathClear(from, v, target, 0.3f, {}, dt));
    EXPECT_FALSE(autoplay::PathClear(from, v, target, 0.3f, {across}, dt));
    EXPECT_TRUE(autoplay::PathClear(from, v, target, 0.3f, {beside, beyond}, dt));
    EXPECT_FALSE(autoplay::PathClear(from, {-v.x, v.y}, target, 0.3f, {}, dt))
        << "the other way never gets there";

    // A mover parked on the path at the moment the arrow passes, and the same one elsewhere.
    const Vec2 mid = autoplay::FlightPoint(from, v, launch->flightTime * 0.5f);
    const float passes = launch->flightTime * 0.5f;
    autoplay::MoverAt waiting = [mid](float) { return mid; };
    autoplay::MoverAt late = [mid, passes](float t) { return t < passes + 0.2f ? Vec2{mid.x, 6.0f} : mid; };
    EXPECT_FALSE(autoplay::PathClear(from, v, target, 0.3f, {}, dt, 0.0f, {waiting}, 0.5f));
    EXPECT_TRUE(autoplay::PathClear(from, v, target, 0.3f, {}, dt, 0.0f, {late}, 0.5f));
}

TEST(AutoplayAim, BoxCrossingAndClosestApproach) {
    const float dt = 1.0f / 60.0f;
    const Vec2 from{-6.0f, -3.0f};
    const Vec2 up{2.0f, 20.0f};  // steep: over x = -4.5 at y = 3.7, coming down through the box
    const autoplay::Box platform{{-4.5f, 2.0f}, {-3.5f, 2.4f}};
    std::optional<Vec2> hit = autoplay::FirstBoxCrossing(from, up, 10.0f, {platform}, dt);
    ASSERT_TRUE(hit);  // the step that enters it starts just above
    EXPECT_GT(hit->x, -4.6f);
    EXPECT_LT(hit->x, -3.4f);
    EXPECT_GT(hit->y, 2.0f);
    EXPECT_LT(hit->y, 2.9f);
    EXPECT_FALSE(autoplay::FirstBoxCrossing(from, up, -5.0f, {platform}, dt))
        << "stops looking at the given x";
    // Straight up, it comes back down where it left; after the first half second it is far away,
    // then falls past the start again.
    EXPECT_LT(autoplay::ClosestApproach(from, {0.0f, 15.0f}, from, 0.5f, dt), 0.6f);
    EXPECT_GT(autoplay::ClosestApproach(from, {30.0f, 5.0f}, from, 0.2f, dt), 5.0f);
}

}  // namespace
