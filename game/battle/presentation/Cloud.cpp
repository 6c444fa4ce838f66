/*
 * Moves a cloud left at constant height and puts it back at the right edge once it reaches the
 * left one.
 */
#include "game/battle/presentation/Cloud.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/battle/CharacterMath.h"

void Cloud::start() {
    // Crossing the full 24 units takes from 48 seconds at 0.5 to 240 at 0.1.
    fSpeed = random().range(0.1f, 0.5f);
    const float scale = random().range(0.5f, 2.5f);
    transform().setLocalScale({scale, scale});
    vCurrentPos = transform().position();
    vTargetPos = {kLeftEdge, vCurrentPos.y};
    vOriginalPos = {kRightEdge, vCurrentPos.y};
}

void Cloud::update() {
    vCurrentPos = CharacterMath::MoveTowards(vCurrentPos, vTargetPos, time().deltaTime() * fSpeed);
    if (vCurrentPos == vTargetPos) vCurrentPos = vOriginalPos;
    transform().setPosition(vCurrentPos);
}
