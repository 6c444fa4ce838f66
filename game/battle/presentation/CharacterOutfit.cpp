/*
 * Shows a fighter's equipment by setting pictures on its slot renderers, and throws pieces off by
 * copying a slot's picture to a pooled object and clearing the slot. Waking blanks the slots, so
 * Init has to come after it or its pictures would be lost. The Set methods share one helper that
 * tolerates a missing slot, and the Drop methods share another that lets each piece go once.
 */
#include "game/battle/presentation/CharacterOutfit.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/presentation/DropItem.h"
#include "game/core/TheObjectPoolingManager.h"
#include "game/data/WeaponData.h"
#include "game/data/WearableData.h"

namespace {

void SetPicture(const nock::Ref<nock::SpriteRenderer>& _renderer, nock::Sprite _sprite) {
    if (nock::SpriteRenderer* renderer = _renderer.get()) renderer->setSprite(std::move(_sprite));
}

// A slot the figure lacks gives an empty reference instead of a failure.
nock::Ref<nock::Transform> TransformOf(const nock::Ref<nock::SpriteRenderer>& _renderer) {
    nock::SpriteRenderer* renderer = _renderer.get();
    return renderer ? nock::Ref<nock::Transform>(&renderer->transform()) : nock::Ref<nock::Transform>();
}

}  // namespace

void CharacterOutfit::awake() {
    m_tranHat = TransformOf(_hat);
    m_tranShield = TransformOf(_shield);
    m_tranWeapon = TransformOf(_weapon);
    // The mage's staff is part of its design; everyone else shows the weapon Init gives them.
    if (eKindOfCharacter != TheEnumManager::KIND_OF_CHARACTER::enemy_magic) SetWeapon(nullptr);
    SetArmor(nullptr);
    SetCloak(nullptr);
    SetHat(nullptr);
    SetShield(nullptr);
}

nock::Sprite CharacterOutfit::FindSprite(const std::string& _path) const {
    return engine().resources().find<const nock::VectorArt>(_path);
}

void CharacterOutfit::Init() {
    const CharacterBase* fighter = gameObject().getComponent<CharacterBase>();
    // The items live on the fighter component of the same object; without one the slots stay as
    // they are.
    if (!fighter) return;
    if (eKindOfCharacter == TheEnumManager::KIND_OF_CHARACTER::character) {
        // An item the fighter doesn't own leaves its slot untouched, which after waking means
        // empty.
        if (fighter->HAT) SetHat(FindSprite(fighter->HAT->sprIcon));
        if (fighter->WEAPON) SetWeapon(FindSprite(fighter->WEAPON->sprWeapon));
        if (fighter->SHIELD) SetShield(FindSprite(fighter->SHIELD->sprIcon));
        // One armor item fills two slots, the body and the cloak.
        if (fighter->ARMOR) {
            SetArmor(FindSprite(fighter->ARMOR->sprArmor));
            SetCloak(FindSprite(fighter->ARMOR->sprCloak));
        }
        return;
    }
    // From here on it is an enemy: the mage keeps its staff, and armor and cloak are not set for
    // any of them.
    if (fighter->WEAPON && eKindOfCharacter != TheEnumManager::KIND_OF_CHARACTER::enemy_magic) {
        SetWeapon(FindSprite(fighter->WEAPON->sprWeapon));
    }
    if (fighter->SHIELD) SetShield(FindSprite(fighter->SHIELD->sprIcon));
    if (fighter->HAT) SetHat(FindSprite(fighter->HAT->sprIcon));
}

void CharacterOutfit::SetHat(nock::Sprite _sprite) {
    SetPicture(_hat, std::move(_sprite));
}
void CharacterOutfit::SetShield(nock::Sprite _sprite) {
    SetPicture(_shield, std::move(_sprite));
}
void CharacterOutfit::SetWeapon(nock::Sprite _sprite) {
    SetPicture(_weapon, std::move(_sprite));
}
void CharacterOutfit::SetArmor(nock::Sprite _sprite) {
    SetPicture(_armor, std::move(_sprite));
}
void CharacterOutfit::SetCloak(nock::Sprite _sprite) {
    SetPicture(_cloak, std::move(_sprite));
}

void CharacterOutfit::DropHat() {
    Drop(bDropHat, _hat.get());
}
void CharacterOutfit::DropShield() {
    Drop(bDropShield, _shield.get());
}
void CharacterOutfit::DropWeapon() {
    Drop(bDropWeapon, _weapon.get());
}

void CharacterOutfit::Drop(bool& _dropped, nock::SpriteRenderer* _renderer) {
    if (_dropped) return;
    // Marked before anything can fail, so a drop counts as done even when the slot is missing or
    // the pool gives nothing.
    _dropped = true;
    if (!_renderer) return;
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance.get();
    TheObjectPoolingManager::PoolingObject* pool =
        pools ? pools->GetObjectPooling(TheEnumManager::POOL::drop_item) : nullptr;
    // With no pool or no free piece nothing flies off, but the fighter still loses the picture
    // below.
    if (nock::GameObject* piece = pool ? pool->GetObject() : nullptr) {
        objDroppingItem = piece;
        piece->transform().setPosition(_renderer->transform().position());
        // World scale is used so that the scaling of the figure's parents carries over to the
        // loose piece.
        piece->transform().setLocalScale(_renderer->transform().lossyScale());
        piece->setActive(true);
        if (DropItem* loose = piece->getComponent<DropItem>()) {
            // The picture has to be copied here, before the slot is cleared at the end.
            loose->SetSprite(_renderer->sprite());
            // Enemies' pieces are drawn mirrored; the loose piece keeps the look.
            if (nock::SpriteRenderer* looseRenderer = loose->_thisSpriteRenderder.get()) {
                looseRenderer->setFlipX(_renderer->flipX());
            }
            loose->AddForce();
        }
    }
    _renderer->setSprite(nullptr);
}
