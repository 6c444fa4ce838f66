/*
 * Ties a component to one Box2D body. awake makes the body, still switched off, from the stored
 * settings; onEnable and onDisable switch it and move it in and out of the active list; onDestroy
 * lets the colliders go before the body. The settings are kept in fields and passed on once a body
 * exists. pushTransform carries a moved transform to the body and pullTransform carries the body's
 * motion back; they share watch_, so that a pose written by one is not taken by the other for a
 * new move.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace nock {

namespace {

b2BodyType toB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enum.
    return b2_dynamicBody;
}

// Counts the ancestors: a root has 0, its grandchild 2.
int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) ++d;
    return d;
}

}  // namespace

Rigidbody2D::Rigidbody2D(RigidbodyType2D type) : type_(type) {}

void Rigidbody2D::awake() {
    physics_ = &Physics2D::of(engine());
    serial_ = physics_->nextColliderId();
    const Pose2 pose = worldPose(transform());
    // Remembered now, so that the push in onEnable teleports the body only if the transform has
    // moved since.
    watch_.remember(transform(), pose);
    b2BodyDef def;
    def.type = toB2(type_);
    def.position = nock::toB2(pose.position);
    def.angle = pose.angle;
    def.gravityScale = gravityScale_;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    def.bullet = continuous_;
    def.enabled = false;  // onEnable switches it on
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = physics_->createBody(def);
    applyMass();
    // Comes last because colliders already set up may now find this body, and their rebuild needs
    // it to exist.
    retargetColliders();
}

void Rigidbody2D::refreshDepth() {
    depth_ = depthOf(transform());
}

// The depth is refreshed before the body joins the active list, which keeps parents before
// children. The push picks up moves made while the body was off.
void Rigidbody2D::onEnable() {
    if (body_ == nullptr) return;
    refreshDepth();
    body_->SetEnabled(true);
    pushTransform();
    physics_->addActiveBody(*this);
    physics_->noteChanged(body_);
}

// Box2D drops the contacts of a disabled body but keeps its fixtures and velocity, so onEnable has
// only to switch it back on.
void Rigidbody2D::onDisable() {
    if (body_ == nullptr) return;
    physics_->removeActiveBody(*this);
    body_->SetEnabled(false);
}

void Rigidbody2D::onDestroy() {
    if (body_ == nullptr) return;
    physics_->removeActiveBody(*this);
    // The colliders leave first, so that none of them points at a body that is gone; those that
    // stay (their object lives on) move to the next body up, or become static.
    std::vector<Collider2D*> leaving;
    // The member list is emptied first, so a detachCollider call during the loop cannot alter the
    // list being walked.
    leaving.swap(colliders_);
    for (Collider2D* c : leaving) c->bodyGoing(*this);
    physics_->destroyBody(body_);
    body_ = nullptr;
}

void Rigidbody2D::retargetColliders() {
    std::vector<Collider2D*> found;
    gameObject().getComponentsInChildren<Collider2D>(found, true);
    for (Collider2D* c : found) {
        // Only colliders that are set up and would now choose another body are rebuilt; the others
        // keep their fixtures.
        if (c->physics_ != nullptr && c->findRigidbody(nullptr) != c->attached_) c->rebuild();
    }
}

// ---------------------------------------------------------------- settings

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    type_ = type;
    applyType();
}

// False gives a dynamic body even if it was static before.
void Rigidbody2D::setKinematic(bool kinematic) {
    setBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::applyType() {
    if (body_ == nullptr) return;
    // Box2D ends the body's contacts here; setting the transform has it look for new ones at the
    // start of the next step instead of at its end.
    physics_->bodyTypeChanging(body_);
    body_->SetType(toB2(type_));
    body_->SetTransform(body_->GetPosition(), body_->GetAngle());
    // SetType recomputes the mass from the shapes, so the set mass has to be put back.
    applyMass();
    physics_->noteChanged(body_);
}

void Rigidbody2D::setMass(float mass) {
    // Kept above zero, since Box2D replaces a mass of 0 with 1.
    mass_ = std::max(mass, 1e-4f);
    applyMass();
}

// Keeps the centre the shapes give but imposes the set mass. Box2D holds mass only for dynamic
// bodies, so for others the value waits in mass_ until applyType calls this again.
void Rigidbody2D::applyMass() {
    if (body_ == nullptr || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();  // centre and inertia from the shapes, at density 1
    b2MassData md;
    body_->GetMassData(&md);
    // Inertia grows in proportion to mass: a 2 by 2 box at density 1 has mass 4, so a set mass of
    // 1 gives a scale of 0.25. If the shapes give no mass, the scale and the inertia are 0.
    float scale = md.mass > 0.0f ? mass_ / md.mass : 0.0f;
    md.mass = mass_;
    md.I *= scale;
    body_->SetMassData(&md);
}

// Adding or removing a fixture can make Box2D recompute the mass from the shapes, overwriting the
// set one.
void Rigidbody2D::fixturesChanged() {
    applyMass();
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_ != nullptr) body_->SetGravityScale(scale);
}

void Rigidbody2D::setLinearDrag(float drag) {
    linearDrag_ = std::max(drag, 0.0f);
    if (body_ != nullptr) body_->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (body_ != nullptr) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_ == nullptr) return;
    body_->SetFixedRotation(freeze);
    // SetFixedRotation also resets the mass data to what the shapes give.
    applyMass();
}

void Rigidbody2D::setContinuous(bool on) {
    continuous_ = on;
    if (body_ != nullptr) body_->SetBullet(on);
}

// ---------------------------------------------------------------- motion

Vec2 Rigidbody2D::velocity() const {
    return body_ ? fromB2(body_->GetLinearVelocity()) : Vec2{};
}

// Unlike the settings, a velocity has no field here: set before awake, it is dropped.
void Rigidbody2D::setVelocity(Vec2 v) {
    if (body_ != nullptr) body_->SetLinearVelocity(nock::toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? toDegrees(body_->GetAngularVelocity()) : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float degPerSecond) {
    if (body_ != nullptr) body_->SetAngularVelocity(toRadians(degPerSecond));
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    if (body_ == nullptr) return;
    // The true passed in both branches wakes a sleeping body, which would otherwise ignore the
    // push.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(nock::toB2(force), true);
    else
        body_->ApplyForceToCenter(nock::toB2(force), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (body_ == nullptr) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

// Without a body, before awake or after destruction, the transform's own position stands in.
Vec2 Rigidbody2D::position() const {
    return body_ ? fromB2(body_->GetPosition()) : transform().position();
}

float Rigidbody2D::rotation() const {
    return body_ ? toDegrees(body_->GetAngle()) : transform().rotation();
}

bool Rigidbody2D::isAwake() const {
    return body_ != nullptr && body_->IsAwake();
}

void Rigidbody2D::wakeUp() {
    if (body_ != nullptr) body_->SetAwake(true);
}

// ---------------------------------------------------------------- transform sync

bool Rigidbody2D::pushTransform() {
    // Layers are checked before the early return below, so a layer change is noticed even when the
    // transform has not moved. Needs a live body.
    for (Collider2D* c : colliders_) {
        if (c->refreshLayer()) physics_->noteChanged(body_);
    }
    Pose2 now;
    // An unmoved transform must leave the body alone, or every push would undo what the simulation
    // did.
    if (!watch_.moved(transform(), now)) return false;
    // Moved by its transform: teleport, and wake it, since Box2D skips contacts of sleepers.
    body_->SetTransform(nock::toB2(now.position), now.angle);
    body_->SetAwake(true);
    watch_.remember(transform(), now);
    return true;
}

void Rigidbody2D::pullTransform() {
    if (!body_->IsAwake() || body_->GetType() == b2_staticBody) return;
    // A kinematic body with no velocity is not moved by the step, so there is nothing to write
    // back.
    if (body_->GetType() == b2_kinematicBody && body_->GetLinearVelocity() == b2Vec2_zero &&
        body_->GetAngularVelocity() == 0.0f)
        return;
    applyBodyPose(transform(), *body_);
    // A child's pose is read back: that is what the next look will compare with.
    const Transform& t = transform();
    // A root is compared by its local values alone, so an empty world pose will do and the matrix
    // work is saved.
    watch_.remember(t, t.parent() != nullptr ? worldPose(t) : Pose2{});
}

// ---------------------------------------------------------------- colliders

void Rigidbody2D::attachCollider(Collider2D& c) {
    // Attaching twice leaves one entry, so a single detach is enough.
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
}

void Rigidbody2D::detachCollider(Collider2D& c) {
    std::erase(colliders_, &c);
}

}  // namespace nock
