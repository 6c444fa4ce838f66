/*
 * Fills one equipment list and switches it on and off. Init remembers where the sub-tab button
 * rests, picks the player's config list for the panel's kind and spawns a row per entry. SpawnRow
 * hands each row its item through the track component of that kind. Active then shows or hides the
 * list and moves and tints the button, so Init has to come first.
 */
#include "game/ui/ItemPanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/CharacterData.h"
#include "game/data/TheWeaponManager.h"
#include "game/ui/ShopTrackArmor.h"
#include "game/ui/ShopTrackHat.h"
#include "game/ui/ShopTrackShield.h"
#include "game/ui/ShopTrackWeapon.h"
#include "game/ui/Tints.h"

using namespace nock;
using KIND = TheEnumManager::KIND_OF_ITEM;

namespace {

constexpr Color kDimmed{0.9f, 0.9f, 0.9f, 0.9f};

RectTransform* RectOf(const Ref<Button>& button) {
    Button* b = button.get();
    return b ? b->gameObject().getComponent<RectTransform>() : nullptr;
}

// Each config list has its own enum type. As ints they share one spawn loop, and SpawnRow casts
// them back by the same eKindOfItem.
template <class Kind>
std::vector<int> AsInts(const std::vector<Kind>& kinds) {
    std::vector<int> out;
    for (Kind k : kinds) out.push_back(static_cast<int>(k));
    return out;
}

}  // namespace

void ItemPanel::Init() {
    // Read before the early return, since Active needs it even when no rows can be spawned. A
    // second Init while the button is shifted would take the shifted offset as the resting one,
    // and would spawn the rows again.
    if (RectTransform* rect = RectOf(buCallPanel)) vOriginalPosButton = rect->offset();
    const TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    const CharacterData* player =
        catalog ? catalog->GetCharacterData(TheEnumManager::KIND_OF_CHARACTER::character) : nullptr;
    if (!player || !mTranParent || !objSampleTrack) return;
    std::vector<int> kinds;
    switch (eKindOfItem) {
        case KIND::weapon:
            kinds = AsInts(player->_LIST_CONFIG_WEAPON);
            break;
        case KIND::shield:
            kinds = AsInts(player->LIST_CONFIG_SHIELD);
            break;
        case KIND::hat:
            kinds = AsInts(player->LIST_CONFIG_HAT);
            break;
        case KIND::outfit:
            kinds = AsInts(player->LIST_CONFIG_ARMOR);
            break;
    }
    for (int kind : kinds) SpawnRow(kind);
}

void ItemPanel::SpawnRow(int kind) {
    Transform* parent = mTranParent.get();
    GameObject* row = parent->gameObject().engine().instantiate(objSampleTrack, {}, 0.0f, parent);
    row->transform().setLocalScale({1, 1});
    row->transform().setLocalPosition({0, 0});
    row->setActive(true);
    // A row whose recipe lacks the matching track component stays in the list without being set
    // up.
    switch (eKindOfItem) {
        case KIND::weapon:
            if (auto* t = row->getComponent<ShopTrackWeapon>())
                t->Setup(static_cast<TheEnumManager::WEAPON>(kind));
            break;
        case KIND::shield:
            if (auto* t = row->getComponent<ShopTrackShield>())
                t->Setup(static_cast<TheEnumManager::SHIELD>(kind));
            break;
        case KIND::hat:
            if (auto* t = row->getComponent<ShopTrackHat>()) t->Setup(static_cast<TheEnumManager::HAT>(kind));
            break;
        case KIND::outfit:
            if (auto* t = row->getComponent<ShopTrackArmor>())
                t->Setup(static_cast<TheEnumManager::ARMOR>(kind));
            break;
    }
}

void ItemPanel::Active(bool active) {
    if (GameObject* panel = objPanel.get()) panel->setActive(active);
    RectTransform* rect = RectOf(buCallPanel);
    if (!rect) return;
    // Computed from the stored offset, not the current one, so repeated calls do not add up: a
    // button resting at y 20 goes to 30 however often it is activated.
    rect->setOffset(active ? vOriginalPosButton + Vec2{0, kButtonDrop} : vOriginalPosButton);
    // A non-null rect means the button exists, so it is used here without a test.
    if (Image* image = buCallPanel->image()) image->setColor(active ? kWhite : kDimmed);
}
