// A fighter stands on kinematic limbs with trigger colliders and disabled joints; on death the
// colliders turn solid, the limbs dynamic and the joints on, and the body collapses.
#include <box2d/box2d.h>

#include <cmath>

#include "PhysicsScene.h"

namespace nock::test {
namespace {

struct Limb {
    const char* name;
    Vec2 local;  // relative to the torso
    Vec2 size;
    Vec2 pivot;  // in the limb's own space, where it hangs on the torso
};

constexpr Limb kLimbs[] = {
    {"head", {0.0f, 0.85f}, {0.5f, 0.5f}, {0.0f, -0.3f}},
    {"armL", {-0.45f, 0.1f}, {0.2f, 0.7f}, {0.0f, 0.3f}},
    {"armR", {0.45f, 0.1f}, {0.2f, 0.7f}, {0.0f, 0.3f}},
    {"legL", {-0.15f, -0.95f}, {0.2f, 0.8f}, {0.0f, 0.4f}},
    {"legR", {0.15f, -0.95f}, {0.2f, 0.8f}, {0.0f, 0.4f}},
};

class Ragdoll : public PhysicsScene {
  protected:
    void SetUp() override {
        ground = box("ground", {0.0f, -3.0f}, {20.0f, 1.0f}, RigidbodyType2D::Static);
        GameObject* fighter = object("fighter", {1.0f, 0.5f});
        torso =
            box("torso", {1.0f, 0.5f}, {0.6f, 1.0f}, RigidbodyType2D::Kinematic, true, &fighter->transform());
        parts.push_back(torso);
        for (const Limb& l : kLimbs) {
            // Arms hang on the torso's children chain, so poses must be written parents first.
            GameObject* limb = box(l.name, Vec2{1.0f, 0.5f} + l.local, l.size, RigidbodyType2D::Kinematic,
                                   true, &torso->transform());
            auto* hinge = limb->addComponent<HingeJoint2D>(&rb(torso), l.pivot);
            hinge->setEnabled(false);
            hinges.push_back(hinge);
            parts.push_back(limb);
        }
    }

    void die() {
        for (GameObject* p : parts) {
            p->getComponent<Collider2D>()->setTrigger(false);
            rb(p).setKinematic(false);
        }
        for (HingeJoint2D* h : hinges) h->setEnabled(true);
    }

    GameObject* ground = nullptr;
    GameObject* torso = nullptr;
    std::vector<GameObject*> parts;
    std::vector<HingeJoint2D*> hinges;
};

TEST_F(Ragdoll, StandsStillWhileAlive) {
    std::vector<Vec2> before;
    for (GameObject* p : parts) before.push_back(p->transform().position());
    ticks(90);
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->transform().position(), before[i]);
    for (HingeJoint2D* h : hinges) EXPECT_FALSE(h->isJoined());
    EXPECT_TRUE(log(ground).entries.empty());
}

TEST_F(Ragdoll, CollapsesOntoTheGroundWithItsLimbsJoined) {
    ticks(10);
    die();
    ticks(180);

    EXPECT_LT(torso->transform().position().y, -1.0f);
    for (GameObject* p : parts) {
        EXPECT_GT(rb(p).position().y, -2.6f) << p->name() << " sank through the ground";
        // The drawn pose is the body's pose, down the torso -> limb chain.
        EXPECT_NEAR(p->transform().position().x, rb(p).position().x, 1e-3f) << p->name();
        EXPECT_NEAR(p->transform().position().y, rb(p).position().y, 1e-3f) << p->name();
        Affine2 m = p->transform().localToWorld();
        float drawn = std::atan2(m.b, m.a);
        float diff = std::remainder(drawn - rb(p).body()->GetAngle(), 2.0f * 3.14159265f);
        EXPECT_NEAR(diff, 0.0f, 1e-3f) << p->name();
    }
    for (HingeJoint2D* h : hinges) {
        ASSERT_TRUE(h->isJoined());
        b2Vec2 gap = h->joint()->GetAnchorA() - h->joint()->GetAnchorB();
        EXPECT_LT(gap.Length(), 0.05f) << h->gameObject().name();
    }
    // Something landed, and both sides heard of it, the falling part with the ground below it.
    ASSERT_FALSE(log(ground).entries.empty());
    int landed = 0;
    for (GameObject* p : parts) {
        for (const auto& e : log(p).entries) {
            if (e.other != "ground") continue;
            ++landed;
            EXPECT_FALSE(e.trigger);
            EXPECT_GT(e.collision.normal.y, 0.5f);
            EXPECT_LT(e.collision.relativeVelocity.y, 0.0f);
            EXPECT_NEAR(e.collision.point.y, -2.5f, 0.1f);
        }
    }
    EXPECT_GT(landed, 0);
}

TEST_F(Ragdoll, LimbsThatStayTriggersFallThroughTheGround) {
    ticks(10);
    for (GameObject* p : parts) rb(p).setKinematic(false);
    for (HingeJoint2D* h : hinges) h->setEnabled(true);
    ticks(120);
    EXPECT_LT(torso->transform().position().y, -4.0f);
    for (GameObject* p : parts) EXPECT_EQ(log(p).count("ground"), 1) << p->name();  // passing through
}

class Hinge : public PhysicsScene {};

TEST_F(Hinge, HoldsWhileEnabledAndLetsGoWhenDisabled) {
    GameObject* bob = box("bob", {0.0f, 0.0f}, {0.4f, 0.4f}, RigidbodyType2D::Dynamic);
    auto* hinge = bob->addComponent<HingeJoint2D>(nullptr, Vec2{0.0f, 1.0f});  // to the world above it
    ticks(60);
    EXPECT_NEAR(bob->transform().position().y, 0.0f, 0.02f);
    EXPECT_TRUE(hinge->isJoined());

    hinge->setEnabled(false);
    ticks(20);
    const float fallen = bob->transform().position().y;
    EXPECT_LT(fallen, -1.0f);

    hinge->setEnabled(true);  // joins where it is now
    rb(bob).setVelocity({});
    ticks(60);
    EXPECT_NEAR(bob->transform().position().y, fallen, 0.02f);
}

TEST_F(Hinge, LimitsBoundTheTurn) {
    GameObject* arm = box("arm", {0.0f, 0.0f}, {0.2f, 1.0f}, RigidbodyType2D::Dynamic);
    arm->addComponent<HingeJoint2D>(nullptr, Vec2{0.0f, 0.5f});
    auto* hinge = arm->getComponent<HingeJoint2D>();
    hinge->setUseLimits(true);
    hinge->setLimits(-15.0f, 15.0f);
    rb(arm).setAngularVelocity(720.0f);
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        engine.step();
        widest = std::max(widest, std::fabs(hinge->jointAngle()));
    }
    EXPECT_GT(widest, 10.0f);
    EXPECT_LT(widest, 17.0f);
}

TEST_F(Hinge, DestroyingTheConnectedObjectUnjoinsSafely) {
    GameObject* a = box("a", {0.0f, 0.0f}, {0.4f, 0.4f}, RigidbodyType2D::Dynamic);
    GameObject* b = box("b", {0.0f, 1.0f}, {0.4f, 0.4f}, RigidbodyType2D::Kinematic);
    auto* hinge = a->addComponent<HingeJoint2D>(&rb(b), Vec2{0.0f, 0.5f});
    ticks(5);
    ASSERT_TRUE(hinge->isJoined());
    engine.destroy(b);
    ticks(1);
    EXPECT_FALSE(hinge->isJoined());
    ticks(30);
    EXPECT_LT(a->transform().position().y, -0.5f);
    hinge->setEnabled(false);  // nothing left to take apart
    hinge->setEnabled(true);   // and the connected body is gone: joined to nothing
    EXPECT_FALSE(hinge->connectedBody());
}

}  // namespace
}  // namespace nock::test
