/*
 * Connects the common shop row to one shield record. Setup fetches the record from the weapon
 * manager's catalogue and fills name, icon and values, then HandleUpdateInfo draws the state of
 * ownership. The accessors dereference SHIELD_DATA directly, so a new caller has to test HasItem
 * first, as ShopTrack's methods do.
 */
#include "game/ui/ShopTrackShield.h"

#include "engine/ui/Image.h"
#include "game/data/Texts.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WearableData.h"

bool ShopTrackShield::ItemActived() const {
    return SHIELD_DATA->ACTIVED();
}
void ShopTrackShield::SetItemActived() const {
    SHIELD_DATA->SetACTIVED(true);
}
bool ShopTrackShield::ItemIsCurrent() const {
    return SHIELD_DATA->IS_CURRENT();
}
void ShopTrackShield::SetItemIsCurrent(bool value) const {
    SHIELD_DATA->SetIS_CURRENT(value);
}
bool ShopTrackShield::ItemUnlock() const {
    return SHIELD_DATA->UNLOCK();
}
int ShopTrackShield::ItemLevelUnlock() const {
    return SHIELD_DATA->LEVEL_UNLOCK();
}
int ShopTrackShield::ItemPrice() const {
    return SHIELD_DATA->PRICE();
}

void ShopTrackShield::Setup(TheEnumManager::SHIELD kind) {
    eShield = kind;
    // The value none ends here, with neither a lookup nor a change to the labels.
    if (kind == TheEnumManager::SHIELD::none) return;
    const TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    SHIELD_DATA = catalog ? catalog->GetShield(kind) : nullptr;
    if (!SHIELD_DATA) return;
    SetText(txtName, tr(texts::ItemTextKey(toString(kind), "name")));
    if (nock::Image* icon = imaIcon.get()) icon->setSprite(FindSprite(engine(), SHIELD_DATA->sprIcon));
    SetText(txtValue, std::to_string(SHIELD_DATA->iConfig_BaseDefense));
    // A bonus of 12 is shown as "+12%"; the base defence above is a plain number.
    SetText(txtArmorHpExtral, "+" + std::to_string(SHIELD_DATA->iConfig_HpArmorExtral) + "%");
    HandleUpdateInfo();
}
