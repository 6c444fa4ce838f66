#pragma once
// The one Box2D world of an Engine, as a service hooked into the tick: bodies follow their
// transforms in, the world steps on scaled time, contacts are buffered during the step and handed
// to the components after it, dynamic bodies' poses go back to their transforms.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/Box2DFwd.h"
#include "engine/physics/LayerMatrix.h"

namespace nock {

class Engine;
class Collider2D;
class ContactBuffer;
class KinematicOverlaps;
struct ContactEvent;
class Rigidbody2D;
class HingeJoint2D;

// Filtering of the body's fixtures is looked at again: contacts now forbidden end, and pairs now
// allowed are made at the start of the next step rather than one step late.
void refilterBody(b2Body* body);

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D final : public EngineSystem {
  public:
    static constexpr Vec2 kDefaultGravity{0.0f, -29.4f};
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    Physics2D();
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // The engine's physics, installed on first use.
    static Physics2D& of(Engine& engine);

    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // Layers collide with every layer until told otherwise. Contacts already under way between the
    // two layers end at the next step.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const { return !layers_.collides(a, b); }
    const LayerMatrix& layers() const { return layers_; }

    // Queries see bodies where the last step left them; syncTransforms() first to see moves made
    // since. Triggers count.
    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = 1000.0f,
                         std::uint32_t layerMask = kAllLayers) const;
    Collider2D* overlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers) const;
    // Fills `out` (cleared first) with every collider under the point.
    void overlapPointAll(Vec2 point, std::vector<Collider2D*>& out,
                         std::uint32_t layerMask = kAllLayers) const;
    Collider2D* overlapCircle(Vec2 center, float radius, std::uint32_t layerMask = kAllLayers) const;
    void syncTransforms();

    // One step of `dt` seconds and the delivery of what it found. The engine calls it with scaled
    // time and not at all at time scale 0.
    void fixedStep(float dt) override;
    void step(float dt);
    void deliverContacts();

    b2World& world() { return *world_; }
    const b2World& world() const { return *world_; }
    std::size_t pendingContacts() const;

    // --- for the physics components
    std::uint32_t nextColliderId() { return ++lastColliderId_; }
    b2Body* createBody(const b2BodyDef& def);
    void destroyBody(b2Body* body);
    b2Body& anchorBody();  // a static body at the origin, for joints to the world
    void addActiveBody(Rigidbody2D& rb);
    void removeActiveBody(Rigidbody2D& rb);
    void addStaticCollider(Collider2D& c);
    void removeStaticCollider(Collider2D& c);
    // The body's overlaps among non-dynamic bodies are looked at again after the next step.
    void noteChanged(b2Body* body);
    // Called before a body's type changes.
    void bodyTypeChanging(b2Body* body);
    // A collider is going away: nothing pending may point at it any more.
    void forgetCollider(const Collider2D& c);
    // A collider lost its fixtures but lives on: its overlaps end (exits still to be delivered).
    void colliderSwitchedOff(const Collider2D& c);
    // A joint whose bodies are not made yet is tried again before the next step.
    void deferJoint(HingeJoint2D& j);
    void cancelJoint(HingeJoint2D& j);

  private:
    class Filter;
    class Goodbyes;

    void retryJoints();
    void syncIn();
    void syncOut();
    void sortActive();
    void noteAwakeKinematics();
    void deliverSide(const ContactEvent& e, bool sideA);
    bool markInside(const Collider2D& self, const Collider2D& other, bool inside);

    LayerMatrix layers_;
    std::unique_ptr<ContactBuffer> buffer_;
    std::unique_ptr<KinematicOverlaps> overlaps_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<Goodbyes> goodbyes_;
    std::unique_ptr<b2World> world_;    // after its listeners, so it goes before them
    std::vector<Rigidbody2D*> active_;  // enabled bodies, parents before children
    std::vector<Collider2D*> statics_;  // enabled colliders with a static body of their own
    std::vector<b2Body*> changed_;      // non-dynamic bodies to look at for overlaps
    // (receiver id, other id) of trigger enters delivered and not yet exited, sorted: an exit
    // reaches only who heard the enter, and nobody hears one enter twice.
    std::vector<std::uint64_t> inside_;
    std::vector<HingeJoint2D*> pendingJoints_;
    std::vector<HingeJoint2D*> retrying_;
    bool activeDirty_ = false;
    bool staticsDirty_ = false;
    b2Body* anchor_ = nullptr;
    std::uint32_t lastColliderId_ = 0;
};

}  // namespace nock
