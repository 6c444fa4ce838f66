/*
 * Weights the three points by (1-t)², 2t(1-t) and t²; halfway, the curve rises half of _high.
 */
#include "game/battle/Bezier.h"

nock::Vec2 Bezier::GetBezier(nock::Vec2 _from, nock::Vec2 _to, float _high, float _time) {
    vTemp = {(_from.x + _to.x) * 0.5f, (_from.y + _to.y) * 0.5f + _high};
    _detal = 1.0f - _time;
    vBezier = _from * (_detal * _detal) + vTemp * (2.0f * _detal * _time) + _to * (_time * _time);
    return vBezier;
}
