/*
 * Works out how to shoot at a point and checks whether the shot gets there. The closed-form
 * solvers give a launch direction and flight time for a given speed, while the path checks replay
 * the flight in steps of dt against boxes, moving objects and the field's edges. A solved launch
 * knows nothing of obstacles, so direction times speed has to go through a path check as well. All
 * functions are free of shared state.
 */
#include "game/autoplay/BallisticAim.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {

float StrengthForDrag(float length) {
    return 5.0f + 4.4f * std::clamp(length, kMinDrag, kMaxDrag);
}

float DragForStrength(float strength) {
    return std::clamp((strength - 5.0f) / 4.4f, kMinDrag, kMaxDrag);
}

nock::Vec2 FlightPoint(nock::Vec2 from, nock::Vec2 velocity, float t) {
    return {from.x + velocity.x * t, from.y + velocity.y * t - 0.5f * kGravity * t * t};
}

// Solves tan(angle) = (v² ± sqrt(disc)) / (g·|x|), minus giving the flatter arc. For a target 10
// to the side at equal height and speed 20, disc is 73564, so the arcs leave at about 23.7 and
// 66.3 degrees, the flatter one taking 0.55 s. A target straight above or below gets no answer,
// since the flight time is taken from the horizontal distance.
std::optional<Launch> SolveLaunch(nock::Vec2 from, nock::Vec2 to, float speed, bool high) {
    const double x = to.x - from.x;
    const double y = to.y - from.y;
    const double v2 = static_cast<double>(speed) * speed;
    const double g = kGravity;
    if (std::abs(x) < 1e-6 || speed <= 0.0f) return std::nullopt;
    const double disc = v2 * v2 - g * (g * x * x + 2.0 * y * v2);
    if (disc < 0.0) return std::nullopt;
    // The angle above the horizontal toward the target's side.
    const double ax = std::abs(x);
    const double angle = std::atan2(high ? v2 + std::sqrt(disc) : v2 - std::sqrt(disc), g * ax);
    const double vx = std::cos(angle) * speed;
    Launch launch;
    launch.direction = {static_cast<float>(x > 0 ? std::cos(angle) : -std::cos(angle)),
                        static_cast<float>(std::sin(angle))};
    launch.speed = speed;
    launch.flightTime = static_cast<float>(ax / vx);
    return launch;
}

std::optional<Launch> SolveLeadingLaunch(nock::Vec2 from, nock::Vec2 target, nock::Vec2 velocity, float delay,
                                         float speed, bool high) {
    std::optional<Launch> launch = SolveLaunch(from, target + velocity * delay, speed, high);
    if (velocity.sqrLength() < 1e-8f) return launch;
    // The meeting point moves with the flight time it implies; a few rounds settle it.
    for (int round = 0; round < 6 && launch; ++round)
        launch = SolveLaunch(from, target + velocity * (delay + launch->flightTime), speed, high);
    return launch;
}

namespace {

// Whether the segment a-b meets the box (slab test).
bool SegmentHitsBox(nock::Vec2 a, nock::Vec2 b, const Box& box) {
    float t0 = 0.0f, t1 = 1.0f;
    const float d[2] = {b.x - a.x, b.y - a.y};
    const float p[2] = {a.x, a.y};
    const float lo[2] = {box.min.x, box.min.y};
    const float hi[2] = {box.max.x, box.max.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-9f) {
            if (p[axis] < lo[axis] || p[axis] > hi[axis]) return false;
            continue;
        }
        float near = (lo[axis] - p[axis]) / d[axis];
        float far = (hi[axis] - p[axis]) / d[axis];
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
    }
    return true;
}

// The field's edges, where a flight ends.
constexpr float kFieldSide = 12.0f;
constexpr float kFieldBottom = -7.3f;
constexpr float kLongestFlight = 3.0f;  // an arrow's own life

}  // namespace

std::optional<nock::Vec2> FirstBoxCrossing(nock::Vec2 from, nock::Vec2 velocity, float untilX,
                                           const std::vector<Box>& boxes, float dt) {
    nock::Vec2 p = from, v = velocity;
    for (float t = 0.0f; t < kLongestFlight && p.x <= untilX; t += dt) {
        // Velocity changes before position, so the path falls slightly below FlightPoint: at dt
        // 0.02 the drop after one second is 14.994 instead of 14.7.
        v.y -= kGravity * dt;
        const nock::Vec2 next = p + v * dt;
        // The result is the start of the crossing step, a point just short of the box.
        for (const Box& box : boxes)
            if (SegmentHitsBox(p, next, box)) return p;
        if (next.y < kFieldBottom) return std::nullopt;
        p = next;
    }
    return std::nullopt;
}

// Measures at step ends only, and returns the largest float if the flight ends before `after`.
float ClosestApproach(nock::Vec2 from, nock::Vec2 velocity, nock::Vec2 point, float after, float dt) {
    nock::Vec2 p = from, v = velocity;
    float nearest = std::numeric_limits<float>::max();
    for (float t = 0.0f; t < kLongestFlight; t += dt) {
        v.y -= kGravity * dt;
        p += v * dt;
        if (p.x > kFieldSide || p.x < -kFieldSide || p.y < kFieldBottom) break;
        if (t >= after) nearest = std::min(nearest, (p - point).length());
    }
    return nearest;
}

bool PathClear(nock::Vec2 from, nock::Vec2 velocity, nock::Vec2 target, float reach,
               const std::vector<Box>& boxes, float dt, float delay, const std::vector<MoverAt>& movers,
               float clearance) {
    nock::Vec2 p = from, v = velocity;
    const float reach2 = reach * reach;
    const float clear2 = clearance * clearance;
    for (float t = 0.0f; t < kLongestFlight; t += dt) {
        // Movers are tested first, so one too near at launch fails the shot at once. The default
        // clearance of zero never rejects.
        for (const MoverAt& mover : movers)
            if ((mover(delay + t) - p).sqrLength() < clear2) return false;
        v.y -= kGravity * dt;
        const nock::Vec2 next = p + v * dt;
        // Close enough on this step: the arrow arrives before any box further along counts.
        const nock::Vec2 seg = next - p;
        const float len2 = seg.sqrLength();
        // Finds the nearest point on the step's segment, so a fast arrow cannot jump over the
        // target between two steps.
        const float u = len2 > 0.0f ? std::clamp(nock::Vec2::dot(target - p, seg) / len2, 0.0f, 1.0f) : 0.0f;
        if ((p + seg * u - target).sqrLength() <= reach2) return true;
        for (const Box& box : boxes)
            if (SegmentHitsBox(p, next, box)) return false;
        if (next.x > kFieldSide || next.x < -kFieldSide || next.y < kFieldBottom) return false;
        p = next;
    }
    return false;
}

}  // namespace autoplay
