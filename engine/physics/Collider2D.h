#pragma once
// Base of the shape components. A collider puts its fixtures on the Rigidbody2D of its own object
// or of the nearest parent that has one; with none it gets a static body of its own. Its object's
// layer decides what it meets (see Physics2D::ignoreLayerCollision).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Box2DFwd.h"
#include "engine/physics/PhysicsPose.h"

namespace nock {

class Physics2D;
class Rigidbody2D;

class Collider2D : public Component {
  public:
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    // A trigger reports overlaps (onTriggerEnter2D) and pushes nothing; a solid one collides.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // Colliders that share a pass group (any non-null key, e.g. the shooter of a volley) never meet:
    // Box2D makes no contact between them and no trigger overlap is reported.
    const void* passGroup() const { return passGroup_; }
    void setPassGroup(const void* group);
    static bool sharePassGroup(const Collider2D& a, const Collider2D& b) {
        return a.passGroup_ != nullptr && a.passGroup_ == b.passGroup_;
    }

    // The body this collider moves with; null while it is static.
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    bool overlapPoint(Vec2 worldPoint) const;

    // Builds the fixtures again, e.g. after moving a child collider relative to its body.
    void refresh();

    // --- for the physics
    static Collider2D* of(const b2Fixture* f);
    std::uint32_t colliderId() const { return id_; }
    int physicsLayer() const { return layer_; }
    int fixtureCount() const { return static_cast<int>(fixtures_.size()); }
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    b2Body* body() const;
    b2Body* staticBody() const { return staticBody_; }
    bool refreshLayer();                    // picks up a changed object layer; true when it changed
    bool pushStaticTransform();             // a static collider follows its moved transform
    void bodyGoing(const Rigidbody2D& rb);  // its body is being destroyed
    void fixtureGone(b2Fixture* f);         // Box2D destroyed it along with its body
    std::size_t staticIndex = SIZE_MAX;

  protected:
    // Receives the shapes of a collider in its object's local space.
    class ShapeSink {
      public:
        ShapeSink(Collider2D& owner, b2Body& body, const LocalToBody& map)
            : owner_(owner), body_(body), map_(map) {}
        void polygon(const Vec2* points, int count);  // convex, at most 8 points
        void circle(Vec2 center, float radius);

      private:
        void add(const b2Shape& shape);
        Collider2D& owner_;
        b2Body& body_;
        const LocalToBody& map_;
    };

    virtual void buildShapes(ShapeSink& sink) const = 0;
    void shapeChanged();  // subclasses call it when their size or points change

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class ShapeSink;
    bool wanted() const;
    Rigidbody2D* findRigidbody(const Rigidbody2D* exclude) const;
    void rebuild(const Rigidbody2D* exclude = nullptr);
    void destroyFixtures();
    void destroyStaticBody();
    b2Body* ensureStaticBody();
    void bind(Rigidbody2D* rb);

    Physics2D* physics_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    b2Body* staticBody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    Pose2 staticPose_;  // where its own static body stands
    PoseWatch staticWatch_;
    Vec2 offset_{};
    const void* passGroup_ = nullptr;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    std::uint32_t id_ = 0;
    int layer_ = 0;
    bool trigger_ = false;

    friend class Rigidbody2D;
};

}  // namespace nock
