#pragma once
// Conversions between the engine's vectors and degrees and Box2D's vectors and radians.
#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace nock {

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
inline float toRadians(float degrees) {
    return degrees * kDegToRad;
}
inline float toDegrees(float radians) {
    return radians * kRadToDeg;
}

}  // namespace nock
