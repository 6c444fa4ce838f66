/*
 * Carries out a fireball's explosion and its spread to neighbours. Explosion posts an event, and
 * HandleFireballExplosion answers such events by calling Explosion on its own ball, so one blast
 * can run through a whole group. isReadyToExplosion keeps that chain finite, and afterwards the
 * ball is deactivated, not destroyed.
 */
#include "game/battle/Fireball.h"

#include "engine/core/GameObject.h"
#include "game/audio/TheSoundManager.h"
#include "game/core/TheEventManager.h"
#include "game/core/TheObjectPoolingManager.h"

using WEAPON = TheEnumManager::WEAPON;
using POOL = TheEnumManager::POOL;

// _pool is written only when the result is true, so callers must check the result before using it.
bool Fireball::ExplosionPool(WEAPON _weapon, POOL& _pool) {
    switch (_weapon) {
        case WEAPON::fireball_yellow:
            _pool = POOL::effect_explosion_yellow;
            return true;
        case WEAPON::fireball_blue:
            _pool = POOL::effect_explosion_Blue;
            return true;
        case WEAPON::fireball_freeze:
            _pool = POOL::effect_explosion_Freeze;
            return true;
        case WEAPON::fireball_boss:
            _pool = POOL::effect_explosion_Boss;
            return true;
        default:
            return false;
    }
}

void Fireball::Explosion() {
    if (!isReadyToExplosion) return;
    // Must be cleared before the post below: a neighbour set off by it posts its own explosion,
    // which comes back to this ball. With the flag still up, two close balls would set each other
    // off without end.
    isReadyToExplosion = false;
    invoke("ResetReadyState", kReadyAgain, [this] { ResetReadyState(); });
    // Fighters, arrows and the other fireballs react at once; a chain runs inside this post.
    TheEventManager::PostEvent_FireballExplosion(this);
    POOL pool{};
    if (ExplosionPool(eWeapon, pool)) {
        TheSoundManager::PlaySound(eWeapon == WEAPON::fireball_freeze
                                       ? TheSoundManager::SOUND::sfx_ice_break
                                       : TheSoundManager::SOUND::sfx_explosion);
        TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance.get();
        TheObjectPoolingManager::PoolingObject* effects = pools ? pools->GetObjectPooling(pool) : nullptr;
        nock::GameObject* effect = effects ? effects->GetObject() : nullptr;
        objEffectExplosion = effect;
        if (effect) {
            effect->transform().setPosition(CURRENT_POS());
            effect->setActive(true);
        }
    }
    gameObject().setActive(false);
}

void Fireball::HandleFireballExplosion(Fireball* _fireball) {
    if (!_fireball || _fireball == this || _fireball->eWeapon != eWeapon) return;
    // The distance is measured from ball to ball. With balls at x = 0, 1.4 and 2.8 the first sets
    // off the second, which sets off the third, though that is 2.8 from the first. At exactly 1.5
    // nothing happens.
    if (nock::Vec2::distance(_fireball->CURRENT_POS(), CURRENT_POS()) < kChainRadius) Explosion();
}

void Fireball::ResetReadyState() {
    isReadyToExplosion = true;
}
