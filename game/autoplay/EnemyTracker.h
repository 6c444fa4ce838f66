#pragma once
// What the bot sees of the enemies: for each one in the level, its head and torso colliders
// (cached once) and its walking velocity, estimated from its position tick by tick.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/autoplay/BallisticAim.h"

namespace nock {
class BoxCollider2D;
class Collider2D;
}  // namespace nock

class CharacterBase;

namespace autoplay {

struct TrackedEnemy {
    nock::Ref<CharacterBase> fighter;
    nock::Ref<nock::Collider2D> head;
    nock::Ref<nock::Collider2D> body;
    std::vector<nock::Ref<nock::BoxCollider2D>> grounds;  // the platform it stands on
    nock::Vec2 lastPos;
    nock::Vec2 velocity;
    bool seen = false;         // has taken the field
    bool inField = false;      // active and alive this tick
    double noticedAt = -1.0;   // game time from which the bot aims at it; -1 until it appears
    double haltSeenAt = -1.0;  // a soldier: from when the bot knows it has marched up
    double claimedUntil = 0;   // game time until which an arrow in flight should finish it
    int hpPending = 0;         // damage of arrows in flight toward it
};

// The world centre of a collider's shape.
nock::Vec2 ColliderCenter(const nock::Collider2D& collider);
// The world box of an unrotated box collider.
Box WorldBox(const nock::BoxCollider2D& collider);

class EnemyTracker {
  public:
    // Starts over with a level's enemies, in order of appearance.
    void Reset(const std::vector<nock::Ref<CharacterBase>>& enemies);
    // Once a tick, `dt` game seconds after the last.
    void Update(float dt);

    std::vector<TrackedEnemy>& enemies() { return enemies_; }
    int InField() const { return inField_; }
    // The platforms still standing, as of the last update.
    const std::vector<Box>& Obstacles() const { return obstacles_; }

  private:
    static void CacheParts(TrackedEnemy& enemy);

    std::vector<TrackedEnemy> enemies_;
    std::vector<Box> obstacles_;
    int inField_ = 0;
};

}  // namespace autoplay
