#pragma once
// A Box2D body for its object. Colliders on the object and on children without a body of their
// own attach to it. The body exists from awake to destruction; it is switched off while the
// object is inactive.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Box2DFwd.h"
#include "engine/physics/PhysicsPose.h"

namespace nock {

class Physics2D;
class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
  public:
    explicit Rigidbody2D(RigidbodyType2D type = RigidbodyType2D::Dynamic);

    RigidbodyType2D bodyType() const { return type_; }
    void setBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void setKinematic(bool kinematic);  // kinematic or dynamic

    // Mass is always the set value, whatever the colliders' sizes (1 by default).
    float mass() const { return mass_; }
    void setMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);
    // Continuous collision against other moving bodies too (for fast, thin things).
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void setAngularVelocity(float degPerSecond);
    // Force acts over the next step; an impulse changes the velocity at once by impulse / mass.
    // Only dynamic bodies respond.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // The body's own pose (where the last step or teleport left it).
    Vec2 position() const;
    float rotation() const;  // degrees
    bool isAwake() const;
    void wakeUp();

    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
    b2Body* body() const { return body_; }
    Physics2D* physics() const { return physics_; }

    // --- for Physics2D and the colliders
    bool pushTransform();  // teleports the body to a moved transform; true when it moved
    void pullTransform();  // writes a moving body's pose to the transform
    int hierarchyDepth() const { return depth_; }
    void refreshDepth();
    std::uint32_t serial() const { return serial_; }
    void attachCollider(Collider2D& c);
    void detachCollider(Collider2D& c);
    void fixturesChanged();  // colliders came or went: the set mass must be put back
    std::size_t activeIndex = SIZE_MAX;

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void applyMass();
    void applyType();
    void retargetColliders();

    Physics2D* physics_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    RigidbodyType2D type_;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool continuous_ = false;
    PoseWatch watch_;  // the transform as it was when body and transform last agreed
    int depth_ = 0;
    std::uint32_t serial_ = 0;
};

}  // namespace nock
