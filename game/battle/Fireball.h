#pragma once
// The mage's projectile: an arrow on a curve that explodes on contact. An explosion hurts every
// fighter within 3.0 units (they check the distance themselves), sets off other fireballs of the
// same kind within 1.5 units and knocks back every free-flying arrow.
#include "engine/core/Ref.h"
#include "game/battle/Arrow.h"

class Fireball : public Arrow {
  public:
    static constexpr float kChainRadius = 1.5f;
    static constexpr float kReadyAgain = 0.3f;

    Fireball() : Arrow(TheEnumManager::WEAPON::fireball_yellow, TheEnumManager::KIND_OF_ARROW::fireball) {}
    explicit Fireball(TheEnumManager::WEAPON weapon)
        : Arrow(weapon, TheEnumManager::KIND_OF_ARROW::fireball) {}

    bool isReadyToExplosion = true;  // false for 0.3 s after each explosion
    nock::Ref<nock::GameObject> objEffectExplosion;

    void Explosion() override;
    void HandleFireballExplosion(Fireball* _fireball) override;
    void ResetReadyState();

    // The explosion effect's pool and the sound of a fireball kind; false for any other weapon.
    static bool ExplosionPool(TheEnumManager::WEAPON _weapon, TheEnumManager::POOL& _pool);
};
