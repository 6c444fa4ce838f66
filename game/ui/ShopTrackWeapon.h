#pragma once
// The shop row of one bow. A bow cannot be taken off, only replaced by another.
#include "game/ui/ShopTrack.h"

class WeaponData;

class ShopTrackWeapon : public ShopTrack {
  public:
    TheEnumManager::WEAPON eWeapon = TheEnumManager::WEAPON::weapon_defaul;
    const WeaponData* WEAPON_DATA = nullptr;

    void Setup(TheEnumManager::WEAPON kind);

  protected:
    bool HasItem() const override { return WEAPON_DATA != nullptr; }
    bool ItemActived() const override;
    void SetItemActived() const override;
    bool ItemIsCurrent() const override;
    void SetItemIsCurrent(bool value) const override;
    bool ItemUnlock() const override;
    int ItemLevelUnlock() const override;
    int ItemPrice() const override;
    TheSoundManager::SOUND EquipSound() const override { return TheSoundManager::SOUND::ui_use_weapon; }
    void Resetup() override { Setup(eWeapon); }
};
