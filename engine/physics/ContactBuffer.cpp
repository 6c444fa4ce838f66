#include "engine/physics/ContactBuffer.h"

#include <box2d/box2d.h>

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
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    e.kind = trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::Collision;
    if (!trigger) {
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

// Also called outside the step, when Box2D drops contacts of a fixture or body that goes away or
// is switched off; the collider then clears what it left here.
void ContactBuffer::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider2D* a = Collider2D::of(fa);
    Collider2D* b = Collider2D::of(fb);
    if (a == nullptr || b == nullptr) return;
    if ((a->fixtureCount() > 1 || b->fixtureCount() > 1) && stillTouching(contact, a, b)) return;
    pushTrigger(a, b, ContactEvent::Kind::TriggerExit);
}

void ContactBuffer::pushTrigger(Collider2D* a, Collider2D* b, ContactEvent::Kind kind) {
    ContactEvent e;
    e.a = a;
    e.b = b;
    e.kind = kind;
    events_.push_back(e);
}

void ContactBuffer::forget(const Collider2D* collider, bool keepExits) {
    for (ContactEvent& e : events_) {
        if (keepExits && e.kind == ContactEvent::Kind::TriggerExit) continue;
        if (e.a == collider || e.b == collider) {
            e.a = nullptr;
            e.b = nullptr;
        }
    }
}

// Another fixture pair of the same two colliders may still overlap.
bool ContactBuffer::stillTouching(const b2Contact* ending, const Collider2D* a, const Collider2D* b) const {
    for (const b2Fixture* f : a->fixtures()) {
        for (const b2ContactEdge* ce = f->GetBody()->GetContactList(); ce != nullptr; ce = ce->next) {
            const b2Contact* c = ce->contact;
            if (c == ending || !c->IsTouching()) continue;
            const Collider2D* x = Collider2D::of(c->GetFixtureA());
            const Collider2D* y = Collider2D::of(c->GetFixtureB());
            if ((x == a && y == b) || (x == b && y == a)) return true;
        }
        break;  // all of a collider's fixtures share one body
    }
    return false;
}

bool ContactBuffer::alreadyPending(const Collider2D* a, const Collider2D* b) const {
    for (const ContactEvent& e : events_) {
        if (e.kind != ContactEvent::Kind::TriggerExit && ((e.a == a && e.b == b) || (e.a == b && e.b == a)))
            return true;
    }
    return false;
}

}  // namespace nock
