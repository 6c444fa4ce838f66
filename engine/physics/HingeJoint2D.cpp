/*
 * Keeps one Box2D revolute joint for as long as the component is enabled. create() builds it from
 * the stored settings; while either body is still missing it queues the component with Physics2D,
 * whose next step calls retry(). Changing the partner, an anchor or the collision flag rebuilds a
 * live joint through remake(), while limits go straight to it. Box2D may also take the joint away
 * along with a body, reported through jointGone(), so joint_ is tested before use.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/Rigidbody2D.h"

namespace nock {

namespace {

// A point in the frame the body will have once it has caught up with its transform.
b2Vec2 bodyLocal(const Transform& bodyTransform, Vec2 world) {
    // Scale plays no part here: a pose at (2, 0) turned a quarter left maps world (2, 3) to (3,
    // 0).
    Pose2 pose = worldPose(bodyTransform);
    b2Transform xf(toB2(pose.position), b2Rot(pose.angle));
    return b2MulT(xf, toB2(world));
}

}  // namespace

HingeJoint2D::HingeJoint2D(Rigidbody2D* connected, Vec2 anchor) : connected_(connected), anchor_(anchor) {}

void HingeJoint2D::awake() {
    physics_ = &Physics2D::of(engine());
}

void HingeJoint2D::onEnable() {
    create();
}

void HingeJoint2D::onDisable() {
    physics_->cancelJoint(*this);
    destroyJoint();
}

void HingeJoint2D::onDestroy() {
    // physics_ is set in awake(), so without it there is neither a joint nor a queue entry to
    // undo.
    if (physics_ == nullptr) return;
    // The queue holds raw pointers, so a waiting component must leave it before it goes.
    physics_->cancelJoint(*this);
    destroyJoint();
}

void HingeJoint2D::retry() {
    if (isActiveAndEnabled()) create();
}

void HingeJoint2D::create() {
    if (physics_ == nullptr || joint_ != nullptr) return;
    Rigidbody2D* own = gameObject().getComponent<Rigidbody2D>();
    if (own == nullptr) {
        logLine("HingeJoint2D needs a Rigidbody2D on " + gameObject().name());
        return;
    }
    Rigidbody2D* other = connected_.get();
    if (other == own) return;
    if (own->body() == nullptr || (other != nullptr && other->body() == nullptr)) {
        physics_->deferJoint(*this);  // a body of the same build has not woken yet
        return;
    }

    Vec2 pivot = transform().transformPoint(anchor_);
    b2RevoluteJointDef def;
    def.bodyA = own->body();
    def.localAnchorA = bodyLocal(transform(), pivot);
    if (other != nullptr) {
        def.bodyB = other->body();
        if (autoConfigure_) connectedAnchor_ = other->transform().inverseTransformPoint(pivot);
        def.localAnchorB = bodyLocal(other->transform(), other->transform().transformPoint(connectedAnchor_));
        // The angles as they stand become zero: with this object at 30 degrees and the other at 90
        // the reference is 60, so a later 100 reads as 10. Each remake() resets that zero.
        def.referenceAngle = worldPose(other->transform()).angle - worldPose(transform()).angle;
    } else {
        def.bodyB = &physics_->anchorBody();
        if (autoConfigure_) connectedAnchor_ = pivot;
        def.localAnchorB = toB2(connectedAnchor_);
        def.referenceAngle = -worldPose(transform()).angle;
    }
    def.enableLimit = useLimits_;
    // Box2D wants the lower limit first, so (45, -30) becomes -30 to 45.
    def.lowerAngle = toRadians(std::min(lower_, upper_));
    def.upperAngle = toRadians(std::max(lower_, upper_));
    def.collideConnected = collide_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = static_cast<b2RevoluteJoint*>(physics_->world().CreateJoint(&def));
    // Making a joint does not wake sleeping bodies.
    def.bodyA->SetAwake(true);
    def.bodyB->SetAwake(true);
}

void HingeJoint2D::destroyJoint() {
    if (joint_ == nullptr) return;
    b2Body* a = joint_->GetBodyA();
    b2Body* b = joint_->GetBodyB();
    physics_->world().DestroyJoint(joint_);
    joint_ = nullptr;
    // Bodies that were kept apart by the joint may touch now.
    physics_->noteChanged(a);
    physics_->noteChanged(b);
}

void HingeJoint2D::remake() {
    // A queued joint needs no rebuild, as create() reads the new settings when retried.
    if (joint_ == nullptr) return;
    destroyJoint();
    create();
}

void HingeJoint2D::setConnectedBody(Rigidbody2D* body) {
    connected_ = body;
    remake();
}

void HingeJoint2D::setAnchor(Vec2 anchor) {
    anchor_ = anchor;
    remake();
}

void HingeJoint2D::setConnectedAnchor(Vec2 anchor) {
    connectedAnchor_ = anchor;
    autoConfigure_ = false;
    remake();
}

void HingeJoint2D::setAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
}

void HingeJoint2D::setUseLimits(bool on) {
    useLimits_ = on;
    if (joint_ != nullptr) joint_->EnableLimit(on);
}

void HingeJoint2D::setLimits(float lowerDeg, float upperDeg) {
    lower_ = lowerDeg;
    upper_ = upperDeg;
    if (joint_ != nullptr)
        joint_->SetLimits(toRadians(std::min(lower_, upper_)), toRadians(std::max(lower_, upper_)));
}

void HingeJoint2D::setEnableCollision(bool on) {
    collide_ = on;
    remake();
}

float HingeJoint2D::jointAngle() const {
    return joint_ ? toDegrees(joint_->GetJointAngle()) : 0.0f;
}

}  // namespace nock
