// Contacts are gathered while the world steps and handed out after it, to every component of
// both objects, and never to objects on their way out.
#include <box2d/box2d.h>

#include <functional>

#include "PhysicsScene.h"

namespace nock::test {
namespace {

// Runs a piece of test code in its object's update, i.e. in the tick before the physics step.
class Doer : public Component {
  public:
    std::function<void()> onUpdate;
    void update() override {
        // Calling an empty std::function throws, and the zone's Doer runs for two ticks before the
        // test fills it in.
        if (onUpdate) onUpdate();
    }
};

// Destroys whatever enters it, and notes whether anything reached it from an object already
// on its way out.
class Shredder : public Component {
  public:
    void onTriggerEnter2D(Collider2D& other) override {
        // This must be read before the destroy call below, which marks the object itself. The flag
        // stays set once true, so a later harmless contact cannot hide an earlier bad one.
        sawPending = sawPending || other.gameObject().isDestroyPending();
        ++heard;
        engine().destroy(&other.gameObject());
    }
    int heard = 0;
    bool sawPending = false;
};

// Outlives its object: the flag is the test's.
class PendingWatch : public Component {
  public:
    // Only a reference is kept, so the bool has to live at least as long as this component.
    explicit PendingWatch(bool& sawPending) : sawPending_(sawPending) {}
    void onTriggerEnter2D(Collider2D&) override { note(); }
    void onCollisionEnter2D(const Collision2D&) override { note(); }

  private:
    void note() { sawPending_ = sawPending_ || gameObject().isDestroyPending(); }
    bool& sawPending_;
};

// The crate drops 1 unit, from 0 to -1, and lands after about 16 ticks at roughly 7 units a
// second, so 40 ticks cover the landing with time to spare.
TEST_F(PhysicsScene, SolidContactReachesEveryComponentOfBothObjectsAfterTheStep) {
    GameObject* ground = box("ground", {0, -2}, {10, 1}, RigidbodyType2D::Static);
    GameObject* crate = box("crate", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    // box() already gives each object one log, so these are second ones, and the loop below
    // requires the same single entry in both.
    ground->addComponent<ContactLog>();
    crate->addComponent<ContactLog>();
    ticks(40);

    for (GameObject* g : {ground, crate}) {
        for (ContactLog* l : g->getComponents<ContactLog>()) {
            ASSERT_EQ(l->entries.size(), 1u) << g->name();
            // Box2D refuses to create or destroy bodies while its world is locked, so contact
            // handlers can do so only if they run after the step.
            EXPECT_FALSE(l->entries[0].worldLocked);
            EXPECT_FALSE(l->entries[0].trigger);
        }
    }
    const Collision2D& onCrate = log(crate).entries[0].collision;
    const Collision2D& onGround = log(ground).entries[0].collision;
    // Each side sees the contact from its own view: collider is the other party and otherCollider
    // its own.
    EXPECT_EQ(onCrate.collider, ground->getComponent<Collider2D>());
    EXPECT_EQ(onCrate.otherCollider, crate->getComponent<Collider2D>());
    EXPECT_EQ(onCrate.gameObject, ground);
    // The static ground has no Rigidbody2D, so the crate is told null and a handler must allow for
    // that.
    EXPECT_EQ(onCrate.rigidbody, nullptr);
    EXPECT_EQ(onGround.rigidbody, &rb(crate));
    EXPECT_EQ(onGround.gameObject, crate);
    // The normal points from the other object towards the receiver, so it is up for the crate,
    // down for the ground.
    EXPECT_NEAR(onCrate.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(onGround.normal.y, -1.0f, 1e-4f);
    EXPECT_LT(onCrate.relativeVelocity.y, -5.0f);
    EXPECT_EQ(onGround.relativeVelocity, -onCrate.relativeVelocity);
    EXPECT_NEAR(onCrate.point.y, -1.5f, 0.05f);
    // Two flat faces touch at two points near the crate's corners, at x -0.5 and 0.5, yet the
    // reported point lies midway between them.
    EXPECT_NEAR(onCrate.point.x, 0.0f, 0.05f);
    EXPECT_EQ(onCrate.contactCount, 2);
}

TEST_F(PhysicsScene, ChildColliderReportsToItsOwnObjectAndItsBodysObject) {
    GameObject* zone = box("zone", {0, -3}, {4, 1}, RigidbodyType2D::Static, true);
    GameObject* sword = object("sword", {0, 0});
    sword->addComponent<Rigidbody2D>();
    sword->addComponent<ContactLog>();
    // Made Static, the blade gets no body of its own and its collider joins the sword's, as the
    // assertion confirms.
    GameObject* blade =
        box("blade", {0, -0.5f}, {0.2f, 1.0f}, RigidbodyType2D::Static, false, &sword->transform());
    ASSERT_EQ(blade->getComponent<Collider2D>()->attachedRigidbody(), &rb(sword));
    ticks(40);
    EXPECT_EQ(log(blade).count("zone"), 1);
    EXPECT_EQ(log(sword).count("zone"), 1);
    // The zone is told the name of the object holding the collider, not that of the body's owner.
    EXPECT_EQ(log(zone).count("blade"), 1);
}

// Says which object is destroyed and when: the crate itself or its parent in the very tick it
// reaches the zone, or the crate one tick earlier.
enum class Doom { SelfBeforeStep, ParentBeforeStep, EarlierTick };

struct DoomCase {
    const char* name;
    Doom doom;
};

void PrintTo(const DoomCase& c, std::ostream* os) {
    *os << c.name;
}

class DestroyedObjects : public PhysicsScene, public ::testing::WithParamInterface<DoomCase> {};

TEST_P(DestroyedObjects, GetNoContactsAndLeaveNoBody) {
    GameObject* zone = box("zone", {0, 0}, {2, 2}, RigidbodyType2D::Static, true);
    GameObject* holder = object("holder", {5, 0});
    GameObject* crate =
        box("crate", {5, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, false, &holder->transform());
    // Gravity is off so that the crate waits at x = 5, clear of the zone, until the test moves it.
    rb(crate).setGravityScale(0.0f);
    auto* doer = zone->addComponent<Doer>();
    // Counted while the crate still has its body, so exactly one fewer must remain at the end.
    const int bodiesBefore = physics.world().GetBodyCount();
    ticks(2);

    Ref<GameObject> doomed = (GetParam().doom == Doom::ParentBeforeStep ? holder : crate)->ref();
    // A Ref turns empty once its object is gone, which is what the check in the callback relies on
    // in the EarlierTick case.
    Ref<GameObject> crateRef = crate->ref();
    if (GetParam().doom == Doom::EarlierTick) {
        engine.destroy(doomed.get());
        engine.step();
    }
    // In the tick the crate arrives, it is already marked for destruction.
    bool armed = true;
    // The lambda holds the test's locals by reference, and armed limits its work to the first of
    // the three ticks.
    doer->onUpdate = [&] {
        if (!armed) return;
        armed = false;
        if (crateRef) crateRef->transform().setPosition({0, 0});
        engine.destroy(doomed.get());
    };
    ticks(3);
    EXPECT_TRUE(log(zone).entries.empty());
    // The holder has no body, so destroying it must remove just the crate's along with it.
    EXPECT_EQ(physics.world().GetBodyCount(), bodiesBefore - 1);
    EXPECT_EQ(physics.pendingContacts(), 0u);
}

INSTANTIATE_TEST_SUITE_P(When, DestroyedObjects,
                         ::testing::Values(DoomCase{"SelfBeforeStep", Doom::SelfBeforeStep},
                                           DoomCase{"ParentBeforeStep", Doom::ParentBeforeStep},
                                           DoomCase{"EarlierTick", Doom::EarlierTick}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, AnObjectDestroyedByAContactHearsNoMoreOfThatStep) {
    // The zones span x -1.1 to 0.1 and -0.1 to 1.1 with equal tops, so a crate 0.4 wide falling at
    // x = 0 enters both at once.
    GameObject* left = box("left", {-0.5f, 0}, {1.2f, 2}, RigidbodyType2D::Static, true);
    GameObject* right = box("right", {0.5f, 0}, {1.2f, 2}, RigidbodyType2D::Static, true);
    auto* l = left->addComponent<Shredder>();
    auto* r = right->addComponent<Shredder>();
    GameObject* crate = box("crate", {0, 5}, {0.4f, 0.4f}, RigidbodyType2D::Dynamic);
    bool crateSawPending = false;
    crate->addComponent<PendingWatch>(crateSawPending);
    Ref<GameObject> crateRef = crate->ref();
    ticks(60);
    EXPECT_FALSE(l->sawPending);
    EXPECT_FALSE(r->sawPending);
    EXPECT_FALSE(crateSawPending);
    // The sum is checked because the test does not depend on which zone is told first.
    EXPECT_EQ(l->heard + r->heard, 1);  // both overlaps began in the same step
    EXPECT_FALSE(crateRef);
}

TEST_F(PhysicsScene, AnObjectSwitchedOffByAnAnswerMissesItsPendingContacts) {
    // Two crates land in one step; the first one to hear of it parks the other, as a spent arrow
    // is parked, before the other's contact is handed out.
    GameObject* ground = box("ground", {0, -2}, {10, 1}, RigidbodyType2D::Static);
    GameObject* a = box("a", {-1, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    GameObject* b = box("b", {1, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    struct Parker : Component {
        GameObject* other = nullptr;
        void onCollisionEnter2D(const Collision2D&) override {
            // A handler that runs on an object already switched off does nothing, so the two
            // cannot park each other.
            if (other != nullptr && gameObject().activeInHierarchy()) other->setActive(false);
        }
    };
    a->addComponent<Parker>()->other = b;
    b->addComponent<Parker>()->other = a;
    ticks(60);
    // The ground is still active, yet it also misses the parked crate's contact: the pair is
    // dropped as a whole.
    EXPECT_EQ(log(ground).entries.size(), 1u);
    EXPECT_EQ(log(a).entries.size() + log(b).entries.size(), 1u);
    // Whichever crate was told first stays active, so the parked one is looked up instead of
    // assumed.
    GameObject* parked = a->activeSelf() ? b : a;
    EXPECT_FALSE(parked->activeSelf());
    EXPECT_TRUE(log(parked).entries.empty());
    EXPECT_FALSE(rb(parked).body()->IsEnabled());
}

TEST_F(PhysicsScene, SwitchingTriggerAndSolidAtRunTime) {
    GameObject* plank = box("plank", {0, -2}, {4, 0.5f}, RigidbodyType2D::Static, true);
    auto* collider = plank->getComponent<Collider2D>();
    GameObject* first = box("first", {0, 0}, {0.4f, 0.4f}, RigidbodyType2D::Dynamic);
    ticks(60);
    EXPECT_LT(first->transform().position().y, -3.0f);  // fell through the trigger
    EXPECT_EQ(log(plank).count("first"), 1);
    EXPECT_TRUE(log(first).entries.front().trigger);

    // The same collider is switched in place, and each crate dropped afterwards must meet its
    // current kind.
    collider->setTrigger(false);
    EXPECT_FALSE(collider->isTrigger());
    GameObject* second = box("second", {0, 0}, {0.4f, 0.4f}, RigidbodyType2D::Dynamic);
    ticks(60);
    EXPECT_NEAR(second->transform().position().y, -1.55f, 0.05f);  // rests on the plank
    ASSERT_EQ(log(second).count("plank"), 1);
    EXPECT_FALSE(log(second).entries.front().trigger);

    collider->setTrigger(true);
    // Dropped at x = 1, clear of the second crate resting at x = 0.
    GameObject* third = box("third", {1, 0}, {0.4f, 0.4f}, RigidbodyType2D::Dynamic);
    ticks(60);
    EXPECT_LT(third->transform().position().y, -3.0f);
    EXPECT_EQ(log(third).count("plank"), 1);
}

TEST_F(PhysicsScene, DisabledColliderTakesNoPart) {
    GameObject* plank = box("plank", {0, -2}, {4, 0.5f}, RigidbodyType2D::Static);
    plank->getComponent<Collider2D>()->setEnabled(false);
    GameObject* crate = box("crate", {0, 0}, {0.4f, 0.4f}, RigidbodyType2D::Dynamic);
    ticks(60);
    EXPECT_LT(crate->transform().position().y, -3.0f);
    EXPECT_TRUE(log(plank).entries.empty());

    plank->getComponent<Collider2D>()->setEnabled(true);
    crate->transform().setPosition({0, 0});
    // A second of free fall has left the crate at about 29.4 units a second downwards; clearing
    // that makes this a fresh drop from rest.
    rb(crate).setVelocity({});
    ticks(60);
    EXPECT_NEAR(crate->transform().position().y, -1.55f, 0.05f);
    EXPECT_EQ(log(plank).count("crate"), 1);
}

}  // namespace
}  // namespace nock::test
