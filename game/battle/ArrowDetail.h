#pragma once
// The copy of an arrow left stuck in a body part: the same picture, drawn behind the fighter.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

class ArrowDetail : public nock::Component {
  public:
    nock::Ref<nock::SpriteRenderer> _thisSpriteRenderder;

    void SetSprite(nock::Sprite _sprite);
    void SetOrderLayer(int _order);
};
