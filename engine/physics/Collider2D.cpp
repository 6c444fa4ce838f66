/*
 * Keeps a collider's Box2D fixtures in step with its settings, its object and the body it belongs
 * to. Most changes go through rebuild(), which drops the old fixtures, picks the nearest
 * Rigidbody2D or a static body of its own, and lets buildShapes() feed a ShapeSink that creates
 * the new ones. Until awake() has set physics_, setters only store their values. fixtures_ lists
 * what exists now and is empty while the collider is off.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace nock {

Collider2D* Collider2D::of(const b2Fixture* f) {
    // Box2D 2.4 has no const accessor for fixture data, and keeps it as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// All fixtures of a collider sit on one body, so the first one answers for the rest.
b2Body* Collider2D::body() const { return fixtures_.empty() ? nullptr : fixtures_.front()->GetBody(); }

// ---------------------------------------------------------------- shapes

void Collider2D::ShapeSink::polygon(const Vec2* points, int count) {
    // Box2D quietly swaps a degenerate polygon for a 2x2 box; drop it instead.
    b2Vec2 pts[b2_maxPolygonVertices];
    // Points are compared after mapping, at their size on the body. With a slop of 0.005, an
    // unscaled 1 by 0.004 box keeps only two of its corners and so gets no fixture.
    int n = 0;
    for (int i = 0; i < count && n < b2_maxPolygonVertices; ++i) {
        b2Vec2 p = map_.point(points[i]);
        bool close = false;
        for (int j = 0; j < n && !close; ++j) close = b2DistanceSquared(p, pts[j]) < b2_linearSlop * b2_linearSlop;
        if (!close) pts[n++] = p;
    }
    if (n < 3) return;
    // Twice the signed area. Three points in a row, such as (0,0), (1,0), (2,0), sum to zero and
    // are dropped; fabs accepts either winding, which a mirroring scale can flip.
    float area2 = 0.0f;
    for (int i = 0; i < n; ++i) area2 += b2Cross(pts[i], pts[(i + 1) % n]);
    if (std::fabs(area2) < 1e-6f) return;
    b2PolygonShape shape;
    shape.Set(pts, n);
    add(shape);
}

void Collider2D::ShapeSink::circle(Vec2 center, float radius) {
    b2CircleShape shape;
    shape.m_p = map_.point(center);
    // The slop is the smallest radius, so a zero radius still makes a fixture.
    shape.m_radius = std::max(map_.scaleLength(std::fabs(radius)), b2_linearSlop);
    add(shape);
}

void Collider2D::ShapeSink::add(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;  // only proportions matter: the body sets its own mass
    def.friction = owner_.friction_;
    def.restitution = owner_.bounciness_;
    def.isSensor = owner_.trigger_;
    // Collider2D::of() reads this pointer back from the fixture.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&owner_);
    owner_.fixtures_.push_back(body_.CreateFixture(&def));
}

// ---------------------------------------------------------------- steps

void Collider2D::awake() {
    // A non-null physics_ marks the collider as awake; the fixtures themselves wait for
    // onEnable().
    physics_ = &Physics2D::of(engine());
    id_ = physics_->nextColliderId();
    layer_ = gameObject().layer();
    fixtures_.reserve(1);
}

void Collider2D::onEnable() { rebuild(); }

void Collider2D::onDisable() {
    destroyFixtures();
    if (staticBody_ != nullptr) {
        physics_->removeStaticCollider(*this);
        // The static body is kept but disabled, so that ensureStaticBody() can use it again.
        staticBody_->SetEnabled(false);
    }
}

void Collider2D::onDestroy() {
    if (physics_ == nullptr) return;
    // Fixtures go first, while the physics and the attached body still know this collider; its own
    // static body goes last.
    destroyFixtures();
    physics_->forgetCollider(*this);
    bind(nullptr);
    destroyStaticBody();
}

// ---------------------------------------------------------------- settings

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    // Made anew rather than flipped in place, so that overlaps under way end as what they began as
    // and start again as what they are now.
    if (!fixtures_.empty()) rebuild();
}

void Collider2D::setPassGroup(const void* group) {
    if (group == passGroup_) return;
    passGroup_ = group;
    refilterBody(body());
}

void Collider2D::setFriction(float f) {
    friction_ = f;
    // Box2D applies this to new contacts; those already touching keep the friction they were made
    // with.
    for (b2Fixture* x : fixtures_) x->SetFriction(f);
}

void Collider2D::setBounciness(float b) {
    bounciness_ = b;
    for (b2Fixture* x : fixtures_) x->SetRestitution(b);
}

bool Collider2D::overlapPoint(Vec2 worldPoint) const {
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint(toB2(worldPoint))) return true;
    return false;
}

void Collider2D::refresh() { rebuild(); }

void Collider2D::shapeChanged() {
    if (physics_ != nullptr) rebuild();
}

// ---------------------------------------------------------------- fixtures and bodies

bool Collider2D::wanted() const {
    return physics_ != nullptr && isActiveAndEnabled();
}

// Walks from its own object up to the root. exclude skips a body that is being destroyed but can
// still be found as a component.
Rigidbody2D* Collider2D::findRigidbody(const Rigidbody2D* exclude) const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        Rigidbody2D* rb = t->gameObject().getComponent<Rigidbody2D>();
        if (rb != nullptr && rb != exclude) return rb;
    }
    return nullptr;
}

void Collider2D::rebuild(const Rigidbody2D* exclude) {
    destroyFixtures();
    if (!wanted()) return;
    Rigidbody2D* rb = findRigidbody(exclude);
    // Bound even when the body does not exist yet, so the Rigidbody2D already knows this collider
    // when it wakes.
    bind(rb);
    Pose2 bodyPose;
    b2Body* body = nullptr;
    if (rb != nullptr) {
        body = rb->body();
        if (body == nullptr) return;  // not awake yet: its awake builds us
        bodyPose = worldPose(rb->transform());
    } else {
        body = ensureStaticBody();
        bodyPose = staticPose_;
    }
    LocalToBody map(transform(), bodyPose);
    ShapeSink sink(*this, *body, map);
    buildShapes(sink);
    if (rb != nullptr) rb->fixturesChanged();
    physics_->noteChanged(body);
}

void Collider2D::destroyFixtures() {
    if (fixtures_.empty()) return;
    // Fetched before the loop, since the fixtures are gone after it.
    b2Body* body = fixtures_.front()->GetBody();
    for (b2Fixture* f : fixtures_) body->DestroyFixture(f);
    fixtures_.clear();
    // After the fixtures: Box2D reports their ending contacts as it destroys them.
    physics_->colliderSwitchedOff(*this);
    if (attached_ != nullptr) attached_->fixturesChanged();
}

void Collider2D::bind(Rigidbody2D* rb) {
    if (attached_ != rb) {
        if (attached_ != nullptr) attached_->detachCollider(*this);
        attached_ = rb;
        if (rb != nullptr) rb->attachCollider(*this);
    }
    // A collider has either a Rigidbody2D or its own static body, not both. bind(nullptr) only
    // detaches and leaves a static body alone.
    if (rb != nullptr) destroyStaticBody();
}

b2Body* Collider2D::ensureStaticBody() {
    // rebuild() reads staticPose_ right after this call, so it has to match the body's transform.
    staticPose_ = worldPose(transform());
    staticWatch_.remember(transform(), staticPose_);
    if (staticBody_ == nullptr) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(staticPose_.position);
        def.angle = staticPose_.angle;
        staticBody_ = physics_->createBody(def);
    } else {
        // A reused body may have been disabled by onDisable(), and its object may have moved
        // since.
        staticBody_->SetTransform(toB2(staticPose_.position), staticPose_.angle);
        staticBody_->SetEnabled(true);
    }
    physics_->addStaticCollider(*this);
    return staticBody_;
}

void Collider2D::destroyStaticBody() {
    if (staticBody_ == nullptr) return;
    physics_->removeStaticCollider(*this);
    physics_->destroyBody(staticBody_);
    staticBody_ = nullptr;
}

bool Collider2D::refreshLayer() {
    int layer = gameObject().layer();
    if (layer == layer_) return false;
    layer_ = layer;
    refilterBody(body());
    return true;
}

bool Collider2D::pushStaticTransform() {
    // Done before the early return, so that a layer change without a move is still reported. A
    // move shifts only the body; the fixtures stay as built.
    bool changed = refreshLayer();
    Pose2 now;
    if (!staticWatch_.moved(transform(), now)) return changed;
    staticBody_->SetTransform(toB2(now.position), now.angle);
    staticPose_ = now;
    staticWatch_.remember(transform(), now);
    return true;
}

void Collider2D::bodyGoing(const Rigidbody2D& rb) {
    destroyFixtures();
    // Cleared directly because bind(nullptr) would call back into the Rigidbody2D that is going.
    // The rebuild then finds a parent's body or falls back to a static one.
    attached_ = nullptr;
    if (wanted()) rebuild(&rb);
}

void Collider2D::fixtureGone(b2Fixture* f) {
    // Box2D is already destroying this fixture, so only the pointer is dropped; the physics hears
    // of it once the last one is gone.
    std::erase(fixtures_, f);
    if (fixtures_.empty()) physics_->colliderSwitchedOff(*this);
}

}  // namespace nock
