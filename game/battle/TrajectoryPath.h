#pragma once
// One point of a ballistic flight: where an arrow launched from a point at an angle and speed is
// after some seconds. The aiming preview uses it; it agrees with the real flight because arrows
// have mass 1 and the world's gravity is the same 29.4 downwards.
#include "engine/core/Math.h"

class TrajectoryPath {
  public:
    float _g = 29.4f;
    nock::Vec2 _POS;  // NOLINT(bugprone-reserved-identifier): the game's own name; last result

    // _orignalAngle in degrees from +x; _vectoryOriginal in units per second; _atTime in seconds.
    nock::Vec2 GetTrajectoryPos(nock::Vec2 _originalPos, float _orignalAngle, float _vectoryOriginal,
                                float _atTime);
};
