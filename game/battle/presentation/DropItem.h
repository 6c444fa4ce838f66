#pragma once
// A loose piece (hat, shield, weapon) knocked off a fighter: thrown up with a random push, it
// falls until it leaves the field and then goes back to its pool.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace nock {
class Rigidbody2D;
}

class DropItem : public nock::Component {
  public:
    static constexpr float kFieldRight = 10.0f;
    static constexpr float kFieldLeft = -10.0f;
    static constexpr float kFieldBottom = -6.3f;

    nock::Ref<nock::SpriteRenderer> _thisSpriteRenderder;
    nock::Ref<nock::Rigidbody2D> _thisRigi;
    nock::Vec2 vCurrentPos;

    void awake() override;
    void update() override;

    void SetSprite(nock::Sprite _sprite);
    // Impulse of (uniform -1..1, 1) x uniform 0.5..8.
    void AddForce();
};
