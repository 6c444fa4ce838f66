/*
 * Lets ShopTrack sell and equip a hat by answering its item questions from a hat record. Until
 * Setup has found that record, taps and updates leave the row unchanged.
 */
#pragma once
// The shop row of one hat: bought once, then worn or taken off from the row.
#include "game/ui/ShopTrack.h"

class HatData;

class ShopTrackHat : public ShopTrack {
  public:
    TheEnumManager::HAT eHat = TheEnumManager::HAT::hat_1;
    // Borrowed from the catalogue, never freed here; null means the row has no item.
    const HatData* HAT_DATA = nullptr;
    nock::Ref<nock::Text> txtName, txtHpExtral;
    nock::Ref<nock::Button> buRemove;

    void Setup(TheEnumManager::HAT kind);

  protected:
    bool HasItem() const override { return HAT_DATA != nullptr; }
    bool ItemActived() const override;
    void SetItemActived() const override;
    bool ItemIsCurrent() const override;
    void SetItemIsCurrent(bool value) const override;
    bool ItemUnlock() const override;
    int ItemLevelUnlock() const override;
    int ItemPrice() const override;
    TheSoundManager::SOUND EquipSound() const override { return TheSoundManager::SOUND::ui_use_hat; }
    // Uses the kind kept by the last Setup.
    void Resetup() override { Setup(eHat); }
    nock::Button* RemoveButton() const override { return buRemove.get(); }
};
