/*
 * Answers whether one weapon is owned, equipped or unlocked, and works out its price, damage and
 * projectile speed. Player state is read from the record at each call, so the results follow it
 * while the catalog entry stays as loaded. The setters change that record first and save it
 * afterwards.
 */
#include "game/data/WeaponData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/GameMath.h"
#include "game/data/PlayerRecordHost.h"

bool WeaponData::ACTIVED() const {
    return eWeapon == WEAPON::weapon_defaul || PlayerRecordHost::Record().IsItemActived(eWeapon);
}

void WeaponData::SetACTIVED(bool value) const {
    PlayerRecordHost::Record().SetItemActive(eWeapon, value);
    PlayerRecordHost::Save();
}

bool WeaponData::IS_CURRENT() const {
    return PlayerRecordHost::Record().WEAPON_IN_USE == eWeapon;
}

void WeaponData::SetIS_CURRENT(bool value) const {
    if (!value) return;
    PlayerRecordHost::Record().WEAPON_IN_USE = eWeapon;
    PlayerRecordHost::Save();
}

int WeaponData::LEVEL_UNLOCK() const {
    return GameMath::GetLevelToUnlockWeapon(toInt(eWeapon));
}

bool WeaponData::UNLOCK() const {
    // A weapon with unlock level 5 opens when CURRENT_LEVEL_TO_UNLOCK_ITEM reaches 6, since 5 <= 6
    // - 1.
    return LEVEL_UNLOCK() <= PlayerRecordHost::Record().CURRENT_LEVEL_TO_UNLOCK_ITEM() - 1;
}

int WeaponData::PRICE() const {
    // Widened to 64 bits before multiplying, so the product is clamped instead of overflowing int.
    return GameMath::ClampToInt(std::int64_t{iBaseDamage} * GameMath::UNIT_PRICE_WEAPON_DAMAGE);
}

int WeaponData::DAMAGE_FOR_ENEMY() const {
    const ThePlayerData& record = PlayerRecordHost::Record();
    // The level part is truncated before it is added: level 3 gives 5.4, so 5, and a base of 10
    // makes 15, or 30 in nightmare.
    const int perLevel = GameMath::TruncToInt(static_cast<float>(record.CURRENT_LEVEL()) * 1.8f);
    std::int64_t damage = std::int64_t{iBaseDamage} + perLevel;
    if (record.eGAME_MODE == TheEnumManager::GAME_MODE::nightmare) damage *= 2;
    return GameMath::ClampToInt(damage);
}

int WeaponData::DAMAGE_FOR_BOSS() const {
    // Builds on the enemy damage, so the nightmare doubling is already in it: 30 becomes 90.
    return GameMath::ClampToInt(std::int64_t{DAMAGE_FOR_ENEMY()} * 3);
}

float WeaponData::GetSpeed(float distance) const {
    // A distance from 0 to 9 gives 1.0, 18 gives 0.5, and 22.5 or more gives 0.4. A fireball gets
    // a fifth of that, so 0.1 at 18.
    float s = 9.0f / distance;
    s = std::min(s, 1.0f);
    s = std::max(s, 0.4f);
    return eKindOfArrow == TheEnumManager::KIND_OF_ARROW::fireball ? s * 0.2f : s;
}
