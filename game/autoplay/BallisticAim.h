#pragma once
// The bot's aiming maths: the same flight the arrows fly (gravity 29.4 downwards, mass 1, so the
// launch velocity is the shot direction times the strength) and the same drag-to-strength rule
// as the player's finger.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace autoplay {

constexpr float kGravity = 29.4f;
constexpr float kMinDrag = 0.2f;
constexpr float kMaxDrag = 7.0f;
constexpr float kMinStrength = 5.0f + 4.4f * kMinDrag;  // 5.88
constexpr float kMaxStrength = 5.0f + 4.4f * kMaxDrag;  // 35.8

// 5 + 4.4 x the drag length clamped to 0.2..7.
float StrengthForDrag(float length);
// The drag length that gives `strength` (clamped to what a drag can give).
float DragForStrength(float strength);

// Where a body launched from `from` with `velocity` is after `t` seconds.
nock::Vec2 FlightPoint(nock::Vec2 from, nock::Vec2 velocity, float t);

struct Launch {
    nock::Vec2 direction;  // unit vector
    float speed = 0.0f;
    float flightTime = 0.0f;  // until the target is reached
};

// The flatter (or, with `high`, the steeper) of the two arcs from `from` through `to` at
// `speed`; nothing when out of reach.
std::optional<Launch> SolveLaunch(nock::Vec2 from, nock::Vec2 to, float speed, bool high = false);

// A target seen at `target`, moving at `velocity`, that the arrow leaves `from` toward after
// `delay` seconds: aims where the two will meet.
std::optional<Launch> SolveLeadingLaunch(nock::Vec2 from, nock::Vec2 target, nock::Vec2 velocity, float delay,
                                         float speed, bool high = false);

// A box the arrow must not cross on its way (a platform), in world units.
struct Box {
    nock::Vec2 min, max;
};

// Where an arrow launched from `from` with `velocity` first crosses one of `boxes` before its x
// passes `untilX`; nothing when it does not.
std::optional<nock::Vec2> FirstBoxCrossing(nock::Vec2 from, nock::Vec2 velocity, float untilX,
                                           const std::vector<Box>& boxes, float dt);

// How near an arrow launched from `from` with `velocity` comes to `point` from `after` seconds on,
// until it leaves the field or its life ends.
float ClosestApproach(nock::Vec2 from, nock::Vec2 velocity, nock::Vec2 point, float after, float dt);

// Something else in the air, where it will be `t` seconds from now.
using MoverAt = std::function<nock::Vec2(float t)>;

// Whether an arrow launched `delay` seconds from now from `from` with `velocity`, stepped as the
// physics steps it (`dt` a step), gets within `reach` of `target` before it crosses any of
// `boxes`, comes within `clearance` of a mover or leaves the field.
bool PathClear(nock::Vec2 from, nock::Vec2 velocity, nock::Vec2 target, float reach,
               const std::vector<Box>& boxes, float dt, float delay = 0.0f,
               const std::vector<MoverAt>& movers = {}, float clearance = 0.0f);

}  // namespace autoplay
