/*
 * Binds ShopTrack's item questions to an armour record, so that buying and equipping stay in the
 * base class. Setup must find a record before the row reacts to taps or updates.
 */
#pragma once
// The shop row of one armour: bought once, then worn or taken off from the row.
#include "game/ui/ShopTrack.h"

class ArmorData;

class ShopTrackArmor : public ShopTrack {
  public:
    TheEnumManager::ARMOR eArmor = TheEnumManager::ARMOR::armor_1;
    // Points into the catalogue's data and is not owned by the row; null makes HasItem false.
    const ArmorData* ARMOR_DATA = nullptr;
    nock::Ref<nock::Text> txtName, txtDamageExtral;
    nock::Ref<nock::Button> buRemove;

    void Setup(TheEnumManager::ARMOR kind);

  protected:
    bool HasItem() const override { return ARMOR_DATA != nullptr; }
    bool ItemActived() const override;
    void SetItemActived() const override;
    bool ItemIsCurrent() const override;
    void SetItemIsCurrent(bool value) const override;
    bool ItemUnlock() const override;
    int ItemLevelUnlock() const override;
    int ItemPrice() const override;
    TheSoundManager::SOUND EquipSound() const override { return TheSoundManager::SOUND::ui_use_armor; }
    void Resetup() override { Setup(eArmor); }
    // Returning a button here is what gives the row its take-off path.
    nock::Button* RemoveButton() const override { return buRemove.get(); }
};
