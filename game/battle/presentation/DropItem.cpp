/*
 * Throws a loose piece with one impulse and leaves the fall to physics, while update watches for
 * it leaving the field and deactivates it. SetSprite and AddForce do nothing when their component
 * is missing.
 */
#include "game/battle/presentation/DropItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

void DropItem::awake() {
    if (!_thisSpriteRenderder)
        _thisSpriteRenderder = gameObject().getComponentInChildren<nock::SpriteRenderer>(true);
    _thisRigi = gameObject().getComponent<nock::Rigidbody2D>();
}

void DropItem::SetSprite(nock::Sprite _sprite) {
    if (nock::SpriteRenderer* renderer = _thisSpriteRenderder.get()) renderer->setSprite(std::move(_sprite));
}

void DropItem::AddForce() {
    nock::Rigidbody2D* rigi = _thisRigi.get();
    if (!rigi) return;
    // A reused piece must not keep the fall it left the field with.
    rigi->setVelocity({});
    rigi->setAngularVelocity(0.0f);
    const float side = random().range(-1.0f, 1.0f);
    const float strength = random().range(0.5f, 8.0f);
    // The strength scales both axes: side 0.5 with strength 4 gives (2, 4), and the push is always
    // upward.
    rigi->addForce(nock::Vec2{side, 1.0f} * strength, nock::ForceMode2D::Impulse);
}

void DropItem::update() {
    vCurrentPos = transform().position();
    // There is no upper limit, since a piece thrown high comes down again.
    if (vCurrentPos.x > kFieldRight || vCurrentPos.x < kFieldLeft || vCurrentPos.y < kFieldBottom) {
        gameObject().setActive(false);
    }
}
