#pragma once
// Box2D makes no contacts between two bodies that are not dynamic, yet kinematic arrows on their
// curves must still hit kinematic limbs. After each step this finds the trigger overlaps among
// kinematic and static colliders and reports each pair once, when it starts overlapping.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace nock {

class Collider2D;
class ContactBuffer;
class LayerMatrix;

class KinematicOverlaps {
  public:
    KinematicOverlaps();

    // `moved` lists the non-dynamic bodies that moved or changed since the last call; pairs of two
    // unmoved bodies keep their state. The list is sorted in place.
    void update(b2World& world, std::vector<b2Body*>& moved, const LayerMatrix& layers, ContactBuffer& out);

    void forget(const Collider2D* collider);
    // The body turns dynamic (Box2D takes its overlaps over) or the collider is switched off:
    // their overlaps end here first.
    void endPairsOf(const b2Body* body, ContactBuffer& out);
    void endPairsOf(const Collider2D* collider, ContactBuffer& out);

  private:
    struct Pair {
        std::uint64_t key = 0;  // lower collider id in the high half: sorts the same way every run
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    class Query;

    static Pair makePair(Collider2D* x, Collider2D* y);
    bool stillValid(const Pair& p, const LayerMatrix& layers) const;
    void carryOver(const std::vector<b2Body*>& moved, const LayerMatrix& layers);
    void queryFrom(b2World& world, b2Body* body, const LayerMatrix& layers);

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
};

// Whether Box2D would let these two bodies' fixtures meet as far as joints go.
bool jointAllowsContact(const b2Body* a, const b2Body* b);
// Whether two colliders qualify for a trigger overlap that Box2D itself will not report.
bool qualifiesForManualOverlap(const Collider2D& a, const Collider2D& b, const LayerMatrix& layers);

}  // namespace nock
