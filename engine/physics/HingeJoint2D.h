#pragma once
// A revolute joint between this object's Rigidbody2D and `connectedBody` (or a fixed point of the
// world when there is none). It exists while the component is enabled and active: disabling it
// lets the two bodies part, enabling it joins them where they stand.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Box2DFwd.h"

namespace nock {

class Physics2D;
class Rigidbody2D;

class HingeJoint2D : public Component {
  public:
    HingeJoint2D() = default;
    explicit HingeJoint2D(Rigidbody2D* connected, Vec2 anchor = {});

    Rigidbody2D* connectedBody() const { return connected_.get(); }
    void setConnectedBody(Rigidbody2D* body);

    // The pivot in this object's local space.
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor);
    // The pivot in the connected object's local space (or world space without a connected body).
    // While auto-configured it is worked out when the joint is made, so the bodies stay put.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool on);

    // Limits of the connected body's turn relative to this one, in degrees from where the joint
    // was made.
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    void setLimits(float lowerDeg, float upperDeg);
    float lowerLimit() const { return lower_; }
    float upperLimit() const { return upper_; }

    bool enableCollision() const { return collide_; }
    void setEnableCollision(bool on);

    bool isJoined() const { return joint_ != nullptr; }
    float jointAngle() const;  // degrees; 0 when not joined
    b2RevoluteJoint* joint() const { return joint_; }

    // --- for Physics2D
    void jointGone() { joint_ = nullptr; }
    void retry();

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void create();
    void destroyJoint();
    void remake();

    Physics2D* physics_ = nullptr;
    b2RevoluteJoint* joint_ = nullptr;
    Ref<Rigidbody2D> connected_;
    Vec2 anchor_{};
    Vec2 connectedAnchor_{};
    bool autoConfigure_ = true;
    bool useLimits_ = false;
    float lower_ = 0.0f;
    float upper_ = 0.0f;
    bool collide_ = false;
};

}  // namespace nock
