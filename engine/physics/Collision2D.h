#pragma once
// What a solid contact tells each of the two objects that met.
#include "engine/core/Math.h"

namespace nock {

class Collider2D;
class Rigidbody2D;
class GameObject;

class Collision2D {
  public:
    Collider2D* collider = nullptr;       // the other object's collider
    Collider2D* otherCollider = nullptr;  // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;     // the other's body; null for a static collider
    GameObject* gameObject = nullptr;     // the other collider's object
    Vec2 point;                           // world point where they touched
    Vec2 normal;                          // unit, from the other collider towards the receiver
    Vec2 relativeVelocity;                // receiver's velocity minus the other's at `point`
    int contactCount = 0;                 // manifold points Box2D found (1 or 2)
};

}  // namespace nock
