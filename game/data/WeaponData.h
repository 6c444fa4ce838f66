#pragma once
// Catalog record of one weapon: the player's bows, the soldiers' weapons and the mages' fireballs.
// Pictures and templates are resource paths, resolved through the engine's resources by the user.
#include <string>

#include "game/core/TheEnumManager.h"

class CatalogLoader;

class WeaponData {
  public:
    using WEAPON = TheEnumManager::WEAPON;

    WEAPON eWeapon = WEAPON::weapon_defaul;
    TheEnumManager::KIND_OF_ARROW eKindOfArrow = TheEnumManager::KIND_OF_ARROW::arrow;
    TheEnumManager::KIND_OF_ITEM_STRONG eStrong = TheEnumManager::KIND_OF_ITEM_STRONG::weak;
    std::string sprWeapon;  // picture path
    std::string objPrefab;  // projectile template path

    // Owned: the starting bow always; otherwise the player record says.
    bool ACTIVED() const;
    void SetACTIVED(bool value) const;  // writes the record, then saves
    bool IS_CURRENT() const;
    // true equips and saves; false does nothing (a bow can only be replaced by another).
    void SetIS_CURRENT(bool value) const;
    int LEVEL_UNLOCK() const;
    bool UNLOCK() const;
    int PRICE() const;

    int DAMAGE_FOR_CHARACTER() const { return iBaseDamage; }
    // Base damage plus 1.8 per level, doubled in nightmare; reads the live record.
    int DAMAGE_FOR_ENEMY() const;
    int DAMAGE_FOR_BOSS() const;
    // Speed factor of an enemy projectile's curved flight over `distance`.
    float GetSpeed(float distance) const;

  private:
    friend class CatalogLoader;
    int iBaseDamage = 0;
};
