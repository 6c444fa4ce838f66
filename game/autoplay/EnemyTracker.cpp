/*
 * Keeps one record per enemy of a level and refreshes it from the live game objects. Reset makes
 * blank records; Update, run each tick after it, marks who is in the field, estimates velocities
 * and rebuilds the obstacle list. A fighter's colliders are looked up once, on the first tick it
 * is found active and alive.
 */
#include "game/autoplay/EnemyTracker.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/battle/BodyComponent.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/TheCollider.h"

using nock::Vec2;

namespace autoplay {

namespace {
// A jump this long in one tick is a mage vanishing and turning up elsewhere, not a walk.
constexpr float kTeleport = 1.0f;
constexpr float kSmoothing = 0.5f;
}  // namespace

Vec2 ColliderCenter(const nock::Collider2D& collider) {
    Vec2 local = collider.offset();
    if (const auto* polygon = dynamic_cast<const nock::PolygonCollider2D*>(&collider)) {
        // The mean of the corners, not the area centroid: (0,0), (3,0), (0,3) give (1,1), added to
        // the offset. Without points the offset alone stands, which avoids dividing by zero.
        Vec2 sum;
        for (Vec2 p : polygon->points()) sum += p;
        if (!polygon->points().empty()) local += sum / static_cast<float>(polygon->points().size());
    }
    return collider.transform().transformPoint(local);
}

Box WorldBox(const nock::BoxCollider2D& collider) {
    const Vec2 centre = collider.transform().transformPoint(collider.offset());
    // A mirrored object has a negative scale; abs keeps the first corner the lower one. Width 2 at
    // scale -1.5 gives a half width of 1.5.
    const Vec2 scale = collider.transform().lossyScale();
    const Vec2 half{collider.size().x * 0.5f * std::abs(scale.x),
                    collider.size().y * 0.5f * std::abs(scale.y)};
    return {centre - half, centre + half};
}

void EnemyTracker::Reset(const std::vector<nock::Ref<CharacterBase>>& enemies) {
    enemies_.clear();
    enemies_.reserve(enemies.size());
    for (const auto& fighter : enemies) {
        TrackedEnemy tracked;
        tracked.fighter = fighter;
        enemies_.push_back(tracked);
    }
    inField_ = 0;
}

void EnemyTracker::CacheParts(TrackedEnemy& enemy) {
    CharacterBase* fighter = enemy.fighter.get();
    if (!fighter) return;
    const nock::Transform* torso = fighter->m_tranBody.get();
    for (TheCollider* tag : fighter->gameObject().getComponentsInChildren<TheCollider>(true))
        if (tag->eCollider == TheEnumManager::COLLIDER::is_enemy_ground)
            if (auto* box = tag->gameObject().getComponent<nock::BoxCollider2D>())
                enemy.grounds.push_back(box);
    for (BodyComponent* part : fighter->gameObject().getComponentsInChildren<BodyComponent>(true)) {
        nock::Collider2D* collider = part->_thisCollier2D.get();
        if (!collider) continue;
        // The first part that is not a head serves as the body until the torso itself turns up;
        // later limbs cannot displace it.
        if (part->IsHead)
            enemy.head = collider;
        else if (!enemy.body || &part->transform() == torso)
            enemy.body = collider;
    }
}

void EnemyTracker::Update(float dt) {
    inField_ = 0;
    obstacles_.clear();
    for (TrackedEnemy& enemy : enemies_) {
        // Comes before the fighter checks, so a platform still counts as an obstacle once its
        // fighter is dead or gone.
        for (const auto& ground : enemy.grounds)
            if (nock::BoxCollider2D* box = ground.get(); box && box->gameObject().activeInHierarchy())
                obstacles_.push_back(WorldBox(*box));
        CharacterBase* fighter = enemy.fighter.get();
        enemy.inField = fighter && fighter->gameObject().activeInHierarchy() && !fighter->isDie();
        if (!enemy.inField) continue;
        ++inField_;
        const Vec2 pos = fighter->CURRENT_POS();
        if (!enemy.seen) {
            enemy.seen = true;
            CacheParts(enemy);
            enemy.lastPos = pos;
            continue;
        }
        // lastPos stays put here, so movement during a zero-length tick counts in the next step.
        if (dt <= 0.0f) continue;
        const Vec2 step = pos - enemy.lastPos;
        // Halves the gap to the measured speed each tick: from rest at a steady 2 units per
        // second, 1, then 1.5, then 1.75. A teleport restarts from zero.
        if (step.length() > kTeleport)
            enemy.velocity = {};
        else
            enemy.velocity = enemy.velocity * (1.0f - kSmoothing) + (step / dt) * kSmoothing;
        enemy.lastPos = pos;
    }
}

}  // namespace autoplay
