#include "engine/physics/ContactBuffer.h"

#include "engine/physics/Box2DMath.h"
#include "engine/physics/Collider2D.h"

namespace nock {

void ContactBuffer::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = Collider2D::of(fa);
    Collider2D* b = Collider2D::of(fb);
    if (a == nullptr || b == nullptr) return;
    // A collider made of several fixtures may begin touching through more than one at once.
    if ((a->fixtureCount() > 1 || b->fixtureCount() > 1) && alreadyPending(a, b)) return;

    ContactEvent e;
    e.a = a;
    e.b = b;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    if (!e.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = contact->GetManifold()->pointCount;
        b2Vec2 p = wm.points[0];
        if (e.pointCount > 1) p = 0.5f * (wm.points[0] + wm.points[1]);
        e.point = fromB2(p);
        e.normal = fromB2(wm.normal);
        b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
        b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
        e.relativeVelocity = fromB2(va - vb);
    }
    events_.push_back(e);
}

void ContactBuffer::pushTrigger(Collider2D* a, Collider2D* b) {
    ContactEvent e;
    e.a = a;
    e.b = b;
    e.trigger = true;
    events_.push_back(e);
}

void ContactBuffer::forget(const Collider2D* collider) {
    for (ContactEvent& e : events_) {
        if (e.a == collider || e.b == collider) {
            e.a = nullptr;
            e.b = nullptr;
        }
    }
}

bool ContactBuffer::alreadyPending(const Collider2D* a, const Collider2D* b) const {
    for (const ContactEvent& e : events_) {
        if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) return true;
    }
    return false;
}

}  // namespace nock
