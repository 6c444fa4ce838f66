/*
 * Dresses a figure from the player's record. Start, an outfit change and a record update all run
 * the same handler, which clears the five sprites and then sets those the catalogue has data for.
 * The event subscriptions last only while the component is enabled, so hiding by position keeps a
 * hidden figure dressed up to date.
 */
#include "game/ui/CharacterInMenu.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/TheEventManager.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WeaponData.h"
#include "game/data/WearableData.h"

using namespace nock;

namespace {

void SetPicture(const Ref<SpriteRenderer>& renderer, Sprite sprite) {
    if (SpriteRenderer* r = renderer.get()) r->setSprite(std::move(sprite));
}

}  // namespace

void CharacterInMenu::awake() {
    // Must run before the first Active(true), which moves the figure back to this position.
    vOriginalPos = transform().position();
}

void CharacterInMenu::start() {
    HandleChangeOutfit();
}

void CharacterInMenu::onEnable() {
    TheEventManager::OnChangeOutfit.add(this, &CharacterInMenu::HandleChangeOutfit);
    // A login answer replaces the whole record: the figure dresses again with it.
    TheEventManager::OnUpdateInfo.add(this, &CharacterInMenu::HandleChangeOutfit);
}

void CharacterInMenu::onDisable() {
    TheEventManager::OnChangeOutfit.remove(this, &CharacterInMenu::HandleChangeOutfit);
    TheEventManager::OnUpdateInfo.remove(this, &CharacterInMenu::HandleChangeOutfit);
}

void CharacterInMenu::Active(bool active) {
    transform().setPosition(active ? vOriginalPos : kHiddenPos);
}

void CharacterInMenu::HandleChangeOutfit() {
    // Cleared first, so no picture of the earlier outfit stays on when the record's item has no
    // catalogue entry or there is no catalogue.
    for (const Ref<SpriteRenderer>* slot : {&_shield, &_hat, &_weapon, &_armor, &_cloak})
        SetPicture(*slot, nullptr);
    const TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    if (!catalog) return;
    const ThePlayerData& record = PlayerRecordHost::Record();
    const auto find = [this](const std::string& path) {
        return engine().resources().find<const VectorArt>(path);
    };
    if (const ShieldData* shield = catalog->GetShield(record.SHIELD_IN_USE))
        SetPicture(_shield, find(shield->sprIcon));
    if (const HatData* hat = catalog->GetHat(record.HAT_N_USE)) SetPicture(_hat, find(hat->sprIcon));
    if (const WeaponData* weapon = catalog->GetWeapon(record.WEAPON_IN_USE))
        SetPicture(_weapon, find(weapon->sprWeapon));
    // The cloak has no record field of its own: it comes with the armour, so without an armour
    // entry both stay empty.
    if (const ArmorData* armor = catalog->GetArmor(record.CURRENT_ARMOR)) {
        SetPicture(_armor, find(armor->sprArmor));
        SetPicture(_cloak, find(armor->sprCloak));
    }
}

void CharacterInMenu::PlayAnimationThrow() {
    // Calling an empty std::function throws, hence the test.
    if (playThrow) playThrow();
}
