#pragma once
// The kind tag of a collider in the battle. A projectile reads it from whatever it touches to
// decide what happened: flesh, another projectile, a platform, a shield, the ground, a loose item.
#include "engine/core/Component.h"
#include "game/core/TheEnumManager.h"

class TheCollider : public nock::Component {
  public:
    TheCollider() = default;
    explicit TheCollider(TheEnumManager::COLLIDER kind) : eCollider(kind) {}

    TheEnumManager::COLLIDER eCollider = TheEnumManager::COLLIDER::is_body;
};
