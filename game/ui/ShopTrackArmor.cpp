/*
 * Connects the common shop row to one armour record. Setup looks the record up in the weapon
 * manager's catalogue and fills the fixed labels, and HandleUpdateInfo then draws what depends on
 * ownership. The accessors below use ARMOR_DATA unchecked and rely on their callers in ShopTrack
 * testing HasItem first.
 */
#include "game/ui/ShopTrackArmor.h"

#include "engine/ui/Image.h"
#include "game/data/Texts.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WearableData.h"

bool ShopTrackArmor::ItemActived() const {
    return ARMOR_DATA->ACTIVED();
}
void ShopTrackArmor::SetItemActived() const {
    ARMOR_DATA->SetACTIVED(true);
}
bool ShopTrackArmor::ItemIsCurrent() const {
    return ARMOR_DATA->IS_CURRENT();
}
void ShopTrackArmor::SetItemIsCurrent(bool value) const {
    ARMOR_DATA->SetIS_CURRENT(value);
}
bool ShopTrackArmor::ItemUnlock() const {
    return ARMOR_DATA->UNLOCK();
}
int ShopTrackArmor::ItemLevelUnlock() const {
    return ARMOR_DATA->LEVEL_UNLOCK();
}
int ShopTrackArmor::ItemPrice() const {
    return ARMOR_DATA->PRICE();
}

void ShopTrackArmor::Setup(TheEnumManager::ARMOR kind) {
    // Stored before the lookup, as Resetup later passes this value back in.
    eArmor = kind;
    const TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    ARMOR_DATA = catalog ? catalog->GetArmor(kind) : nullptr;
    if (!ARMOR_DATA) return;
    SetText(txtName, tr(texts::ItemTextKey(toString(kind), "name")));
    if (nock::Image* icon = imaIcon.get()) icon->setSprite(FindSprite(engine(), ARMOR_DATA->sprIcon));
    SetText(txtValue, "+" + std::to_string(ARMOR_DATA->iConfig_HP));
    // A bonus of 5 is shown as "+5%".
    SetText(txtDamageExtral, "+" + std::to_string(ARMOR_DATA->iConfig_DamageExtral) + "%");
    HandleUpdateInfo();
}
