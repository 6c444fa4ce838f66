#pragma once
// Contacts Box2D begins during a step, kept until the step is over: the world is locked while it
// steps, and the components' answers (switching bodies, spawning, destroying) must run after it.
#include <box2d/box2d.h>

#include <vector>

#include "engine/core/Math.h"

namespace nock {

class Collider2D;

struct ContactEvent {
    enum class Kind { TriggerEnter, TriggerExit, Collision };
    Collider2D* a = nullptr;  // null once the collider has gone away before delivery
    Collider2D* b = nullptr;
    Kind kind = Kind::TriggerEnter;
    Vec2 point;             // solid contacts only
    Vec2 normal;            // from a towards b
    Vec2 relativeVelocity;  // a's velocity minus b's at `point`
    int pointCount = 0;

    bool live() const { return a != nullptr && b != nullptr; }
};

class ContactBuffer final : public b2ContactListener {
  public:
    ContactBuffer() { events_.reserve(256); }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void pushTrigger(Collider2D* a, Collider2D* b,
                     ContactEvent::Kind kind = ContactEvent::Kind::TriggerEnter);
    // A collider that goes away takes its pending contacts with it; one that is only switched
    // off keeps the exits its overlaps ended with.
    void forget(const Collider2D* collider, bool keepExits = false);

    std::vector<ContactEvent>& events() { return events_; }
    const std::vector<ContactEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

  private:
    bool alreadyPending(const Collider2D* a, const Collider2D* b) const;
    bool stillTouching(const b2Contact* ending, const Collider2D* a, const Collider2D* b) const;

    std::vector<ContactEvent> events_;
};

}  // namespace nock
