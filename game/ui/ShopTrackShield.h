/*
 * Supplies ShopTrack with the answers of a shield record, so this row adds only its labels and its
 * take-off button. The row ignores taps and updates until Setup has found a record.
 */
#pragma once
// The shop row of one shield: bought once, then worn or taken off from the row.
#include "game/ui/ShopTrack.h"

class ShieldData;

class ShopTrackShield : public ShopTrack {
  public:
    TheEnumManager::SHIELD eShield = TheEnumManager::SHIELD::shield_1;
    // Borrowed from the catalogue and not freed here; null makes HasItem false.
    const ShieldData* SHIELD_DATA = nullptr;
    nock::Ref<nock::Text> txtName, txtArmorHpExtral;
    nock::Ref<nock::Button> buRemove;

    void Setup(TheEnumManager::SHIELD kind);

  protected:
    bool HasItem() const override { return SHIELD_DATA != nullptr; }
    bool ItemActived() const override;
    void SetItemActived() const override;
    bool ItemIsCurrent() const override;
    void SetItemIsCurrent(bool value) const override;
    bool ItemUnlock() const override;
    int ItemLevelUnlock() const override;
    int ItemPrice() const override;
    TheSoundManager::SOUND EquipSound() const override { return TheSoundManager::SOUND::ui_use_shield; }
    // Repeats the last Setup, so eShield must keep naming the shown item.
    void Resetup() override { Setup(eShield); }
    nock::Button* RemoveButton() const override { return buRemove.get(); }
};
