#pragma once
// Points on the quadratic curve an enemy projectile follows: from the shooter to the target, with
// the control point raised above the middle of the two.
#include "engine/core/Math.h"

class Bezier {
  public:
    nock::Vec2 vBezier;   // last result
    nock::Vec2 vTemp;     // last control point
    float _detal = 0.0f;  // last 1 - t

    // t = 0 at _from, 1 at _to; past 1 the curve carries on beyond the target.
    nock::Vec2 GetBezier(nock::Vec2 _from, nock::Vec2 _to, float _high, float _time);
};
