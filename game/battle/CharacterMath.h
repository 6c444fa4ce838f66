#pragma once
// Small motion helpers the fighters share.
#include "engine/core/Math.h"

namespace CharacterMath {

// A step from `current` toward `target` of at most `maxDelta`; lands exactly on the target when
// it is that close, so callers can compare positions for arrival.
inline nock::Vec2 MoveTowards(nock::Vec2 current, nock::Vec2 target, float maxDelta) {
    const nock::Vec2 gap = target - current;
    const float distance = gap.length();
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + gap / distance * maxDelta;
}

}  // namespace CharacterMath
