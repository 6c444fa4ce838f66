/*
 * Connects the common shop row to one bow record. Setup must find the record before the accessors
 * may be used, since they read WEAPON_DATA unchecked behind ShopTrack's HasItem test. RemoveButton
 * is left at the base's null, so no tap can lead to Remove.
 */
#include "game/ui/ShopTrackWeapon.h"

#include "engine/ui/Image.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WeaponData.h"

void ShopTrackWeapon::Setup(TheEnumManager::WEAPON kind) {
    eWeapon = kind;
    const TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    WEAPON_DATA = catalog ? catalog->GetWeapon(kind) : nullptr;
    // An unknown bow leaves the old icon and value on the row.
    if (!WEAPON_DATA) return;
    if (nock::Image* icon = imaIcon.get()) icon->setSprite(FindSprite(engine(), WEAPON_DATA->sprWeapon));
    SetText(txtValue, std::to_string(WEAPON_DATA->DAMAGE_FOR_CHARACTER()));
    HandleUpdateInfo();
}

bool ShopTrackWeapon::ItemActived() const {
    return WEAPON_DATA->ACTIVED();
}
void ShopTrackWeapon::SetItemActived() const {
    WEAPON_DATA->SetACTIVED(true);
}
bool ShopTrackWeapon::ItemIsCurrent() const {
    return WEAPON_DATA->IS_CURRENT();
}
void ShopTrackWeapon::SetItemIsCurrent(bool value) const {
    WEAPON_DATA->SetIS_CURRENT(value);
}
bool ShopTrackWeapon::ItemUnlock() const {
    return WEAPON_DATA->UNLOCK();
}
int ShopTrackWeapon::ItemLevelUnlock() const {
    return WEAPON_DATA->LEVEL_UNLOCK();
}
int ShopTrackWeapon::ItemPrice() const {
    return WEAPON_DATA->PRICE();
}
