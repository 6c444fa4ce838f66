#pragma once
// A small world for the physics tests: an Engine with its Physics2D and helpers to place bodies.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace nock::test {

// Writes down every contact its object receives, and whether the world was still stepping.
class ContactLog : public Component {
  public:
    struct Entry {
        std::string other;
        bool trigger = false;
        Collision2D collision;
        std::int64_t frame = 0;
        bool worldLocked = false;
    };

    void onTriggerEnter2D(Collider2D& other) override {
        note(other, true, {});
        story[other.gameObject().name()] += '+';
    }
    void onTriggerExit2D(Collider2D& other) override { story[other.gameObject().name()] += '-'; }
    void onCollisionEnter2D(const Collision2D& c) override { note(*c.collider, false, c); }

    int count(const std::string& other) const {
        int n = 0;
        for (const Entry& e : entries) n += e.other == other ? 1 : 0;
        return n;
    }

    std::vector<Entry> entries;                // enters and collisions
    std::map<std::string, std::string> story;  // per other object: '+' trigger enter, '-' exit

  private:
    void note(Collider2D& other, bool trigger, const Collision2D& c) {
        Physics2D& p = Physics2D::of(engine());
        entries.push_back({other.gameObject().name(), trigger, c, time().frameCount(), p.world().IsLocked()});
    }
};

class PhysicsScene : public ::testing::Test {
  protected:
    GameObject* object(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
        GameObject* g = engine.createObject(name, parent);
        g->transform().setPosition(pos);
        return g;
    }
    // A box on a body of the given type (or a static collider when `type` is Static).
    GameObject* box(const std::string& name, Vec2 pos, Vec2 size, RigidbodyType2D type, bool trigger = false,
                    Transform* parent = nullptr) {
        GameObject* g = object(name, pos, parent);
        if (type != RigidbodyType2D::Static) g->addComponent<Rigidbody2D>(type);
        g->addComponent<BoxCollider2D>(size)->setTrigger(trigger);
        g->addComponent<ContactLog>();
        return g;
    }
    static ContactLog& log(GameObject* g) { return *g->getComponent<ContactLog>(); }
    static Rigidbody2D& rb(GameObject* g) { return *g->getComponent<Rigidbody2D>(); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) engine.step();
    }

    Engine engine;
    Physics2D& physics = Physics2D::of(engine);
};

}  // namespace nock::test
