/*
 * Lowers an angle by fSpeed per update, unwrapped, and applies it.
 */
#include "game/battle/presentation/Roration.h"

#include "engine/core/Transform.h"

void Roration::update() {
    vEulerZ -= fSpeed;
    if (nock::Transform* tran = m_tran.get()) tran->setRotation(vEulerZ);
}
