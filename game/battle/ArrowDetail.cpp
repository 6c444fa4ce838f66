/*
 * Both setters forward to the sprite renderer if the reference still holds one, else do nothing.
 */
#include "game/battle/ArrowDetail.h"

void ArrowDetail::SetSprite(nock::Sprite _sprite) {
    if (nock::SpriteRenderer* r = _thisSpriteRenderder.get()) r->setSprite(std::move(_sprite));
}

void ArrowDetail::SetOrderLayer(int _order) {
    if (nock::SpriteRenderer* r = _thisSpriteRenderder.get()) r->setSortingOrder(_order);
}
