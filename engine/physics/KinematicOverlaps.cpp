/*
 * Finds trigger overlaps between non-dynamic bodies by comparing two lists of pairs sorted by key,
 * one from the last update and one built now. update() carries over pairs whose bodies both stayed
 * put, queries the world around each moved body, then walks both lists together and pushes an
 * enter or exit into the ContactBuffer for each difference. Between updates endPairsOf() ends
 * pairs with an exit, while forget() drops them silently. Pairs hold raw collider pointers, so a
 * collider must be forgotten before it is destroyed.
 */
#include "engine/physics/KinematicOverlaps.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactBuffer.h"
#include "engine/physics/LayerMatrix.h"

namespace nock {

bool jointAllowsContact(const b2Body* a, const b2Body* b) {
    // A joint is listed on both of its bodies, so walking a's list is enough; a single joint that
    // forbids contact settles it.
    for (const b2JointEdge* je = a->GetJointList(); je != nullptr; je = je->next) {
        if (je->other == b && !je->joint->GetCollideConnected()) return false;
    }
    return true;
}

bool qualifiesForManualOverlap(const Collider2D& a, const Collider2D& b, const LayerMatrix& layers) {
    const b2Body* ba = a.body();
    const b2Body* bb = b.body();
    if (ba == nullptr || bb == nullptr || ba == bb) return false;
    if (!ba->IsEnabled() || !bb->IsEnabled()) return false;
    b2BodyType ta = ba->GetType();
    b2BodyType tb = bb->GetType();
    // Anything with a dynamic body is Box2D's own business; two static ones never move.
    if (ta == b2_dynamicBody || tb == b2_dynamicBody) return false;
    if (ta == b2_staticBody && tb == b2_staticBody) return false;
    if (!a.isTrigger() && !b.isTrigger()) return false;
    if (!layers.collides(a.physicsLayer(), b.physicsLayer())) return false;
    if (Collider2D::sharePassGroup(a, b)) return false;
    return jointAllowsContact(ba, bb);
}

KinematicOverlaps::KinematicOverlaps() {
    previous_.reserve(128);
    current_.reserve(128);
}

KinematicOverlaps::Pair KinematicOverlaps::makePair(Collider2D* x, Collider2D* y) {
    if (y->colliderId() < x->colliderId()) std::swap(x, y);
    Pair p;
    // Ids 7 and 3 give (3 << 32) | 7 in either order. Widening comes first because a 32-bit value
    // cannot be shifted by 32.
    p.key = (std::uint64_t{x->colliderId()} << 32) | y->colliderId();
    p.a = x;
    p.b = y;
    return p;
}

class KinematicOverlaps::Query final : public b2QueryCallback {
  public:
    Query(KinematicOverlaps& owner, b2Fixture* source, const LayerMatrix& layers)
        : owner_(owner), source_(source), layers_(layers), self_(Collider2D::of(source)) {}

    bool ReportFixture(b2Fixture* candidate) override {
        Collider2D* other = Collider2D::of(candidate);
        if (other == nullptr || other == self_) return true;
        if (!qualifiesForManualOverlap(*self_, *other, layers_)) return true;
        const b2Body* bs = source_->GetBody();
        const b2Body* bc = candidate->GetBody();
        // The tree query matches only enlarged boxes, so the shapes themselves are tested here.
        if (b2TestOverlap(source_->GetShape(), 0, candidate->GetShape(), 0, bs->GetTransform(),
                          bc->GetTransform())) {
            // The same pair can arrive several times, through several fixtures or because both
            // bodies moved; update() removes the repeats.
            owner_.current_.push_back(makePair(self_, other));
        }
        return true;
    }

  private:
    KinematicOverlaps& owner_;
    b2Fixture* source_;
    const LayerMatrix& layers_;
    Collider2D* self_;
};

bool KinematicOverlaps::stillValid(const Pair& p, const LayerMatrix& layers) const {
    // The overlap itself is not tested again, as neither body moved; only the conditions around it
    // may have changed.
    return p.a->fixtureCount() > 0 && p.b->fixtureCount() > 0 &&
           qualifiesForManualOverlap(*p.a, *p.b, layers);
}

void KinematicOverlaps::carryOver(const std::vector<b2Body*>& moved, const LayerMatrix& layers) {
    auto wasMoved = [&](const b2Body* b) { return std::binary_search(moved.begin(), moved.end(), b); };
    for (const Pair& p : previous_) {
        // Pairs with a moved body must be found afresh by queryFrom(); carrying them over would
        // hide their exit. The binary search needs `moved` sorted.
        if (wasMoved(p.a->body()) || wasMoved(p.b->body())) continue;
        if (stillValid(p, layers)) current_.push_back(p);
    }
}

void KinematicOverlaps::queryFrom(b2World& world, b2Body* body, const LayerMatrix& layers) {
    if (!body->IsEnabled() || body->GetType() == b2_dynamicBody) return;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (Collider2D::of(f) == nullptr) continue;
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        Query query(*this, f, layers);
        world.QueryAABB(&query, box);
    }
}

void KinematicOverlaps::update(b2World& world, std::vector<b2Body*>& moved, const LayerMatrix& layers,
                               ContactBuffer& out) {
    // Address order differs between runs but does not reach the events, since current_ is sorted
    // by collider ids below.
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());

    current_.clear();
    carryOver(moved, layers);
    for (b2Body* body : moved) queryFrom(world, body, layers);
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());

    // Entering pairs are those now overlapping that were not before, leaving ones the reverse.
    auto prev = previous_.begin();
    // With previous keys 1, 4, 6 and current keys 4, 5 this pushes exit 1, keeps 4 silently and
    // enters 5; the loop after it pushes exit 6.
    for (const Pair& p : current_) {
        for (; prev != previous_.end() && prev->key < p.key; ++prev)
            out.pushTrigger(prev->a, prev->b, ContactEvent::Kind::TriggerExit);
        if (prev != previous_.end() && prev->key == p.key)
            ++prev;
        else
            out.pushTrigger(p.a, p.b);
    }
    for (; prev != previous_.end(); ++prev)
        out.pushTrigger(prev->a, prev->b, ContactEvent::Kind::TriggerExit);
    // current_ now holds the outdated list, which is cleared before it is next read, so the
    // functions below only need to edit previous_.
    previous_.swap(current_);
}

void KinematicOverlaps::endPairsOf(const b2Body* body, ContactBuffer& out) {
    // Erasing the pair keeps the next update from reporting its exit twice, and the remaining
    // pairs stay sorted.
    std::erase_if(previous_, [&](const Pair& p) {
        if (p.a->body() != body && p.b->body() != body) return false;
        out.pushTrigger(p.a, p.b, ContactEvent::Kind::TriggerExit);
        return true;
    });
}

void KinematicOverlaps::endPairsOf(const Collider2D* collider, ContactBuffer& out) {
    std::erase_if(previous_, [&](const Pair& p) {
        if (p.a != collider && p.b != collider) return false;
        out.pushTrigger(p.a, p.b, ContactEvent::Kind::TriggerExit);
        return true;
    });
}

void KinematicOverlaps::forget(const Collider2D* collider) {
    // No exit is pushed, as the event would point to a collider that is going away.
    std::erase_if(previous_, [&](const Pair& p) { return p.a == collider || p.b == collider; });
}

}  // namespace nock
