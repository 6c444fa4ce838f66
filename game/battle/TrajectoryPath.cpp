/*
 * Computes a point of drag-free flight directly from the elapsed time rather than by stepping, so
 * times may be asked for in any order.
 */
#include "game/battle/TrajectoryPath.h"

#include <cmath>

nock::Vec2 TrajectoryPath::GetTrajectoryPos(nock::Vec2 _originalPos, float _orignalAngle,
                                            float _vectoryOriginal, float _atTime) {
    const float a = _orignalAngle * 0.017453292f;
    const float x = _originalPos.x + std::cos(a) * _vectoryOriginal * _atTime;
    const float y = _originalPos.y + std::sin(a) * _vectoryOriginal * _atTime - 0.5f * _g * _atTime * _atTime;
    _POS = {x, y};
    return _POS;
}
