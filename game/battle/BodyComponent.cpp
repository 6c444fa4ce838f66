/*
 * Prepares a body part for its fighter's fall. awake caches the physics parts, and while enabled
 * the component hears of deaths and reacts only to that of its own fighter.
 */
#include "game/battle/BodyComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterLayers.h"
#include "game/core/TheEventManager.h"

void BodyComponent::awake() {
    _thisTran = &transform();
    _thisCollier2D = gameObject().getComponent<nock::Collider2D>();
    _thisRigi2D = gameObject().getComponent<nock::Rigidbody2D>();
}

void BodyComponent::onEnable() {
    TheEventManager::OnCharacterDie.add(this, &BodyComponent::HandleOnCharacterDie);
}

void BodyComponent::onDisable() {
    TheEventManager::OnCharacterDie.remove(this, &BodyComponent::HandleOnCharacterDie);
}

void BodyComponent::SetTrigger(bool _trigger) {
    if (nock::Collider2D* collider = _thisCollier2D.get()) collider->setTrigger(_trigger);
}

void BodyComponent::HandleOnCharacterDie(CharacterBase* _character) {
    if (!_character || m_CharacterOwer.get() != _character) return;
    SetTrigger(false);
    // A fallen body lands on the ground and platforms but not on itself or on the living.
    gameObject().setLayer(CharacterLayers::kRagdoll);
    // Only the head is pushed; the other parts just fall.
    if (!IsHead) return;
    nock::Rigidbody2D* rigi = _thisRigi2D.get();
    if (!rigi) return;
    const float r = random().range(kHeadPushMin, kHeadPushMax);
    // The player's head flies up to the left, an enemy's up to the right. The direction is not
    // normalised, so a draw of 20 gives an impulse of about 28.3.
    const nock::Vec2 away = _character->IsPlayer() ? nock::Vec2{-1.0f, 1.0f} : nock::Vec2{1.0f, 1.0f};
    rigi->addForce(away * r, nock::ForceMode2D::Impulse);
}
