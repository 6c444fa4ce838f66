#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactBuffer.h"
#include "engine/physics/KinematicOverlaps.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace nock {

void refilterBody(b2Body* body) {
    if (body == nullptr) return;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) f->Refilter();
    // Refilter only queues the pairs for the end of the next step; a transform set asks Box2D
    // to look for new pairs before it.
    body->SetTransform(body->GetPosition(), body->GetAngle());
}

// The layer matrix decides which fixtures meet; fixtures that are not ours keep Box2D's rule.
class Physics2D::Filter final : public b2ContactFilter {
public:
    explicit Filter(const LayerMatrix& layers) : layers_(layers) {}
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider2D* a = Collider2D::of(fa);
        const Collider2D* b = Collider2D::of(fb);
        if (a == nullptr || b == nullptr) return b2ContactFilter::ShouldCollide(fa, fb);
        return layers_.collides(a->physicsLayer(), b->physicsLayer()) && !Collider2D::sharePassGroup(*a, *b);
    }

private:
    const LayerMatrix& layers_;
};

// Box2D takes a body's joints (and any fixture still on it) along when the body goes.
class Physics2D::Goodbyes final : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): Box2D keeps user data as an integer
        if (auto* h = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) h->jointGone();
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* c = Collider2D::of(fixture)) c->fixtureGone(fixture);
    }
};

Physics2D::Physics2D()
    : buffer_(std::make_unique<ContactBuffer>()),
      overlaps_(std::make_unique<KinematicOverlaps>()),
      filter_(std::make_unique<Filter>(layers_)),
      goodbyes_(std::make_unique<Goodbyes>()),
      world_(std::make_unique<b2World>(toB2(kDefaultGravity))) {
    world_->SetContactListener(buffer_.get());
    world_->SetContactFilter(filter_.get());
    world_->SetDestructionListener(goodbyes_.get());
    active_.reserve(256);
    statics_.reserve(64);
    changed_.reserve(256);
}

Physics2D::~Physics2D() {
    // The world frees everything left; nothing may call back into us while it does.
    world_->SetDestructionListener(nullptr);
    world_->SetContactListener(nullptr);
}

std::size_t Physics2D::pendingContacts() const { return buffer_->events().size(); }

void Physics2D::bodyTypeChanging(b2Body* body) { overlaps_->endPairsOf(body, *buffer_); }

Physics2D& Physics2D::of(Engine& engine) {
    if (Physics2D* p = engine.service<Physics2D>()) return *p;
    return engine.setService(std::make_unique<Physics2D>());
}

Vec2 Physics2D::gravity() const { return fromB2(world_->GetGravity()); }

void Physics2D::setGravity(Vec2 g) {
    world_->SetGravity(toB2(g));
    for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext()) b->SetAwake(true);
}

void Physics2D::ignoreLayerCollision(int a, int b, bool ignore) {
    if (layers_.collides(a, b) == !ignore) return;
    layers_.setIgnore(a, b, ignore);
    for (b2Body* body = world_->GetBodyList(); body != nullptr; body = body->GetNext()) {
        bool touched = false;
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr && !touched; f = f->GetNext()) {
            const Collider2D* c = Collider2D::of(f);
            touched = c != nullptr && (c->physicsLayer() == a || c->physicsLayer() == b);
        }
        if (!touched) continue;
        refilterBody(body);
        noteChanged(body);
    }
}

// ---------------------------------------------------------------- queries

namespace {

bool inMask(const Collider2D* c, std::uint32_t mask) {
    return c != nullptr && (layerBit(c->physicsLayer()) & mask) != 0;
}

class ClosestRay final : public b2RayCastCallback {
public:
    explicit ClosestRay(std::uint32_t mask) : mask_(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = Collider2D::of(f);
        if (!inMask(c, mask_)) return -1.0f;  // skip, go on
        hit.collider = c;
        hit.point = fromB2(point);
        hit.normal = fromB2(normal);
        hit.fraction = fraction;
        return fraction;  // clip the ray here: only nearer hits remain
    }
    RaycastHit2D hit;

private:
    std::uint32_t mask_;
};

class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 p, std::uint32_t mask, std::vector<Collider2D*>* all) : p_(p), mask_(mask), all_(all) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = Collider2D::of(f);
        if (!inMask(c, mask_) || !f->TestPoint(p_)) return true;
        if (all_ == nullptr) {
            found = c;
            return false;
        }
        if (std::find(all_->begin(), all_->end(), c) == all_->end()) all_->push_back(c);
        return true;
    }
    Collider2D* found = nullptr;

private:
    b2Vec2 p_;
    std::uint32_t mask_;
    std::vector<Collider2D*>* all_;
};

class CircleQuery final : public b2QueryCallback {
public:
    CircleQuery(b2Vec2 center, float radius, std::uint32_t mask) : mask_(mask) {
        circle_.m_p = center;
        circle_.m_radius = radius;
    }
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = Collider2D::of(f);
        if (!inMask(c, mask_)) return true;
        b2Transform identity;
        identity.SetIdentity();
        if (!b2TestOverlap(&circle_, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) return true;
        found = c;
        return false;
    }
    Collider2D* found = nullptr;

private:
    b2CircleShape circle_;
    std::uint32_t mask_;
};

b2AABB pointBox(b2Vec2 p) {
    constexpr float e = 1e-4f;
    return {{p.x - e, p.y - e}, {p.x + e, p.y + e}};
}

}  // namespace

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) const {
    Vec2 dir = direction.normalized();
    if (dir.sqrLength() == 0.0f || !(distance > 0.0f) || !std::isfinite(distance)) return {};
    ClosestRay ray(layerMask);
    world_->RayCast(&ray, toB2(origin), toB2(origin + dir * distance));
    ray.hit.distance = ray.hit.fraction * distance;
    return ray.hit;
}

Collider2D* Physics2D::overlapPoint(Vec2 point, std::uint32_t layerMask) const {
    PointQuery q(toB2(point), layerMask, nullptr);
    world_->QueryAABB(&q, pointBox(toB2(point)));
    return q.found;
}

void Physics2D::overlapPointAll(Vec2 point, std::vector<Collider2D*>& out, std::uint32_t layerMask) const {
    out.clear();
    PointQuery q(toB2(point), layerMask, &out);
    world_->QueryAABB(&q, pointBox(toB2(point)));
}

Collider2D* Physics2D::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask) const {
    if (!(radius > 0.0f)) return overlapPoint(center, layerMask);
    CircleQuery q(toB2(center), radius, layerMask);
    world_->QueryAABB(&q, {{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}});
    return q.found;
}

// ---------------------------------------------------------------- the step

void Physics2D::fixedStep(float dt) {
    step(dt);
    deliverContacts();
}

void Physics2D::step(float dt) {
    if (!(dt > 0.0f)) return;
    retryJoints();
    syncIn();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    noteAwakeKinematics();
    overlaps_->update(*world_, changed_, layers_, *buffer_);
    changed_.clear();
    syncOut();
}

void Physics2D::syncTransforms() {
    syncIn();
    // Between steps (a paused game picking under the pointer) the list would only grow.
    if (changed_.size() > 1024) {
        std::sort(changed_.begin(), changed_.end());
        changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
    }
}

void Physics2D::sortActive() {
    if (activeDirty_) {
        for (Rigidbody2D* rb : active_) rb->refreshDepth();
        // Parents first, so a child's world pose is written after its parent has moved; the
        // serial keeps the order (and so Box2D's contact order) the same every run.
        std::sort(active_.begin(), active_.end(), [](const Rigidbody2D* x, const Rigidbody2D* y) {
            if (x->hierarchyDepth() != y->hierarchyDepth()) return x->hierarchyDepth() < y->hierarchyDepth();
            return x->serial() < y->serial();
        });
        for (std::size_t i = 0; i < active_.size(); ++i) active_[i]->activeIndex = i;
        activeDirty_ = false;
    }
    if (staticsDirty_) {
        std::sort(statics_.begin(), statics_.end(),
                  [](const Collider2D* x, const Collider2D* y) { return x->colliderId() < y->colliderId(); });
        for (std::size_t i = 0; i < statics_.size(); ++i) statics_[i]->staticIndex = i;
        staticsDirty_ = false;
    }
}

void Physics2D::syncIn() {
    sortActive();
    for (Rigidbody2D* rb : active_) {
        if (rb->pushTransform() && rb->bodyType() != RigidbodyType2D::Dynamic) changed_.push_back(rb->body());
    }
    for (Collider2D* c : statics_) {
        if (c->pushStaticTransform()) changed_.push_back(c->staticBody());
    }
}

// Only a kinematic body that the step itself moved (by its velocity) has new overlaps to look for;
// one moved by its transform was noted in syncIn, and one that stayed where it was keeps its pairs
// (each pair is looked at again from whichever side moved).
void Physics2D::noteAwakeKinematics() {
    for (Rigidbody2D* rb : active_) {
        b2Body* b = rb->body();
        if (b->GetType() != b2_kinematicBody || !b->IsAwake() || b->GetFixtureList() == nullptr) continue;
        if (b->GetLinearVelocity() != b2Vec2_zero || b->GetAngularVelocity() != 0.0f) changed_.push_back(b);
    }
}

void Physics2D::syncOut() {
    for (Rigidbody2D* rb : active_) rb->pullTransform();
}

// ---------------------------------------------------------------- delivery

void Physics2D::deliverContacts() {
    // Answers may switch, disable or spawn colliders; a collider that loses its fixtures
    // clears its pending events, so each event is read again before each side.
    auto& events = buffer_->events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!events[i].live()) continue;
        ContactEvent e = events[i];
        deliverSide(e, true);
        if (!events[i].live()) continue;
        deliverSide(e, false);
    }
    buffer_->clear();
}

namespace {

// Destroying an object marks only that object until the flush; its children go with it.
bool goingAway(const Transform& t) {
    for (const Transform* p = &t; p != nullptr; p = p->parent())
        if (p->gameObject().isDestroyPending()) return true;
    return false;
}

bool listening(const Collider2D& c) { return c.gameObject().activeInHierarchy() && !goingAway(c.transform()); }

bool receives(const Collider2D& c) { return c.fixtureCount() > 0 && listening(c); }

std::uint64_t sideKey(const Collider2D& self, const Collider2D& other) {
    return (std::uint64_t{self.colliderId()} << 32) | other.colliderId();
}

template <class Fn>
void forEachComponent(GameObject& g, Fn&& fn) {
    const auto& comps = g.components();
    for (std::size_t k = 0; k < comps.size(); ++k) fn(*comps[k]);
}

// The collider's object, and its body's object when that is another one.
template <class Fn>
void forEachReceiver(Collider2D& self, Fn&& fn) {
    GameObject& own = self.gameObject();
    forEachComponent(own, fn);
    Rigidbody2D* rb = self.attachedRigidbody();
    if (rb != nullptr && &rb->gameObject() != &own) forEachComponent(rb->gameObject(), fn);
}

}  // namespace

void Physics2D::deliverSide(const ContactEvent& e, bool sideA) {
    Collider2D& self = sideA ? *e.a : *e.b;
    Collider2D& other = sideA ? *e.b : *e.a;
    if (e.kind == ContactEvent::Kind::TriggerExit) {
        if (markInside(self, other, false) && listening(self))
            forEachReceiver(self, [&](Component& c) { c.onTriggerExit2D(other); });
        return;
    }
    if (!receives(self) || !receives(other)) return;
    if (e.kind == ContactEvent::Kind::TriggerEnter) {
        if (markInside(self, other, true)) forEachReceiver(self, [&](Component& c) { c.onTriggerEnter2D(other); });
        return;
    }
    Collision2D col;
    col.collider = &other;
    col.otherCollider = &self;
    col.rigidbody = other.attachedRigidbody();
    col.gameObject = &other.gameObject();
    col.point = e.point;
    col.normal = sideA ? -e.normal : e.normal;
    col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    col.contactCount = e.pointCount;
    forEachReceiver(self, [&](Component& c) { c.onCollisionEnter2D(col); });
}

// True when the side's state changed: it was outside and is now in, or the reverse.
bool Physics2D::markInside(const Collider2D& self, const Collider2D& other, bool inside) {
    std::uint64_t key = sideKey(self, other);
    auto it = std::lower_bound(inside_.begin(), inside_.end(), key);
    bool found = it != inside_.end() && *it == key;
    if (found == inside) return false;
    if (inside)
        inside_.insert(it, key);
    else
        inside_.erase(it);
    return true;
}

// ---------------------------------------------------------------- registry

b2Body* Physics2D::createBody(const b2BodyDef& def) { return world_->CreateBody(&def); }

void Physics2D::destroyBody(b2Body* body) {
    if (body == nullptr) return;
    std::erase(changed_, body);
    if (body == anchor_) anchor_ = nullptr;
    world_->DestroyBody(body);
}

b2Body& Physics2D::anchorBody() {
    if (anchor_ == nullptr) {
        b2BodyDef def;
        anchor_ = world_->CreateBody(&def);
    }
    return *anchor_;
}

namespace {
// Lists whose entries know their own place, so removal is a swap with the last: true on a change.
template <class T>
bool addIndexed(std::vector<T*>& list, T& item, std::size_t T::*index) {
    if (item.*index != SIZE_MAX) return false;
    item.*index = list.size();
    list.push_back(&item);
    return true;
}
template <class T>
bool removeIndexed(std::vector<T*>& list, T& item, std::size_t T::*index) {
    std::size_t i = item.*index;
    if (i == SIZE_MAX || i >= list.size() || list[i] != &item) return false;
    list[i] = list.back();
    list[i]->*index = i;
    list.pop_back();
    item.*index = SIZE_MAX;
    return true;
}
}  // namespace

void Physics2D::addActiveBody(Rigidbody2D& rb) {
    if (addIndexed(active_, rb, &Rigidbody2D::activeIndex)) activeDirty_ = true;
}

void Physics2D::removeActiveBody(Rigidbody2D& rb) {
    if (removeIndexed(active_, rb, &Rigidbody2D::activeIndex)) activeDirty_ = true;
}

void Physics2D::addStaticCollider(Collider2D& c) {
    if (addIndexed(statics_, c, &Collider2D::staticIndex)) staticsDirty_ = true;
}

void Physics2D::removeStaticCollider(Collider2D& c) {
    if (removeIndexed(statics_, c, &Collider2D::staticIndex)) staticsDirty_ = true;
}

void Physics2D::deferJoint(HingeJoint2D& j) {
    if (std::find(pendingJoints_.begin(), pendingJoints_.end(), &j) == pendingJoints_.end())
        pendingJoints_.push_back(&j);
}

void Physics2D::cancelJoint(HingeJoint2D& j) { std::erase(pendingJoints_, &j); }

void Physics2D::retryJoints() {
    if (pendingJoints_.empty()) return;
    retrying_.swap(pendingJoints_);
    for (HingeJoint2D* j : retrying_) j->retry();  // those still not ready defer again
    retrying_.clear();
}

void Physics2D::noteChanged(b2Body* body) {
    if (body != nullptr && body->GetType() != b2_dynamicBody) changed_.push_back(body);
}

void Physics2D::forgetCollider(const Collider2D& c) {
    buffer_->forget(&c);
    overlaps_->forget(&c);
    const std::uint64_t id = c.colliderId();
    std::erase_if(inside_, [&](std::uint64_t k) { return (k >> 32) == id || (k & 0xFFFFFFFFu) == id; });
}

void Physics2D::colliderSwitchedOff(const Collider2D& c) {
    buffer_->forget(&c, true);
    overlaps_->endPairsOf(&c, *buffer_);
}

}  // namespace nock

// ---------------------------------------------------------------- Box2D's timers
//
// Box2D times every step, island and sub-step with b2Timer for its profile (b2World::GetProfile),
// which nothing here reads; on Linux each reading is a gettimeofday call, and together they were a
// tenth of a battle tick. Box2D has no switch for them, so the engine defines b2Timer itself, as a
// timer that never reads the clock: the library calls it through its exported symbols, so this
// definition is the one taken (and a static link takes no other). The profile reads all zeros.
#if defined(__linux__) || defined(__APPLE__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
#endif
