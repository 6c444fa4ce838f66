/*
 * Connects the common shop row to one hat record. Setup finds the record in the weapon manager's
 * catalogue, writes the labels that do not change with ownership and leaves the rest to
 * HandleUpdateInfo. The accessors read HAT_DATA without a check, which holds because ShopTrack
 * asks HasItem before calling them.
 */
#include "game/ui/ShopTrackHat.h"

#include "engine/ui/Image.h"
#include "game/data/Texts.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WearableData.h"

bool ShopTrackHat::ItemActived() const {
    return HAT_DATA->ACTIVED();
}
void ShopTrackHat::SetItemActived() const {
    HAT_DATA->SetACTIVED(true);
}
bool ShopTrackHat::ItemIsCurrent() const {
    return HAT_DATA->IS_CURRENT();
}
void ShopTrackHat::SetItemIsCurrent(bool value) const {
    HAT_DATA->SetIS_CURRENT(value);
}
bool ShopTrackHat::ItemUnlock() const {
    return HAT_DATA->UNLOCK();
}
int ShopTrackHat::ItemLevelUnlock() const {
    return HAT_DATA->LEVEL_UNLOCK();
}
int ShopTrackHat::ItemPrice() const {
    return HAT_DATA->PRICE();
}

void ShopTrackHat::Setup(TheEnumManager::HAT kind) {
    eHat = kind;
    // The value none ends here, before the catalogue is asked and before any label is touched.
    if (kind == TheEnumManager::HAT::none) return;
    const TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    HAT_DATA = catalog ? catalog->GetHat(kind) : nullptr;
    if (!HAT_DATA) return;
    SetText(txtName, tr(texts::ItemTextKey(toString(kind), "name")));
    if (nock::Image* icon = imaIcon.get()) icon->setSprite(FindSprite(engine(), HAT_DATA->sprIcon));
    SetText(txtValue, std::to_string(HAT_DATA->iConfig_Headshot));
    // A bonus of 8 is shown as "+8%", while the headshot value above has no sign.
    SetText(txtHpExtral, "+" + std::to_string(HAT_DATA->iConfig_HpExtral) + "%");
    HandleUpdateInfo();
}
