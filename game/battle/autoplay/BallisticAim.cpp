/*
 * Converts a drag length to a launch speed and back, and finds the direction an arrow must leave
 * in to pass through a point. The solver for moving targets calls the one for still targets
 * repeatedly, and an empty result from either means no shot was found at that speed.
 */
#include "game/battle/autoplay/BallisticAim.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

// A drag of 1, if within the limits, gives 5 + 4.4 = 9.4; longer or shorter drags count as the
// nearest limit.
float StrengthForDrag(float length) { return 5.0f + 4.4f * std::clamp(length, kMinDrag, kMaxDrag); }

float DragForStrength(float strength) { return std::clamp((strength - 5.0f) / 4.4f, kMinDrag, kMaxDrag); }

nock::Vec2 FlightPoint(nock::Vec2 from, nock::Vec2 velocity, float t) {
    return {from.x + velocity.x * t, from.y + velocity.y * t - 0.5f * kGravity * t * t};
}

std::optional<Launch> SolveLaunch(nock::Vec2 from, nock::Vec2 to, float speed) {
    const double x = to.x - from.x;
    const double y = to.y - from.y;
    const double v2 = static_cast<double>(speed) * speed;
    const double g = kGravity;
    // A target straight above or below is refused, because the flight time is found from
    // horizontal travel.
    if (std::abs(x) < 1e-6 || speed <= 0.0f) return std::nullopt;
    const double disc = v2 * v2 - g * (g * x * x + 2.0 * y * v2);
    // A negative value means the target is out of reach at this speed at every angle.
    if (disc < 0.0) return std::nullopt;
    // tan of the flatter angle, for a target on either side.
    const double ax = std::abs(x);
    const double angle = std::atan2(v2 - std::sqrt(disc), g * ax);
    const double vx = std::cos(angle) * speed;
    Launch launch;
    launch.direction = {static_cast<float>(x > 0 ? std::cos(angle) : -std::cos(angle)), static_cast<float>(std::sin(angle))};
    launch.speed = speed;
    launch.flightTime = static_cast<float>(ax / vx);
    return launch;
}

std::optional<Launch> SolveLeadingLaunch(nock::Vec2 from, nock::Vec2 target, nock::Vec2 velocity, float delay,
                                         float speed) {
    std::optional<Launch> launch = SolveLaunch(from, target + velocity * delay, speed);
    // The meeting point moves with the flight time it implies; a few rounds settle it.
    for (int round = 0; round < 6 && launch; ++round)
        launch = SolveLaunch(from, target + velocity * (delay + launch->flightTime), speed);
    return launch;
}

}  // namespace autoplay
