// Trigger overlaps end as they began: once, after the step, and always after their start.
#include "PhysicsScene.h"

namespace nock::test {
namespace {

// Moves, switches off, retypes and destroys overlapping bodies, then compares the order of trigger
// enters and exits that ContactLog wrote into its story strings. A '+' is an enter and a '-' an
// exit, so a doubled, missing or misplaced call shows up in the string. The pairs are kinematic
// with kinematic, dynamic with kinematic and dynamic with static, and several tests read the log
// on both sides.
TEST_F(PhysicsScene, KinematicTriggerLeavingAKinematicLimbExitsOnce) {
    GameObject* limb = box("limb", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic, true);
    GameObject* arrow = box("arrow", {-3, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic, true);
    std::vector<std::string> seen;
    // Half widths add up to 0.6, so -0.5 already overlaps and 3.0 is clear; the repeated 3.0 shows
    // that a further tick apart brings no second exit.
    for (float x : {-3.0f, -0.5f, 0.0f, 0.5f, 3.0f, 3.0f}) {
        arrow->transform().setPosition({x, 0});
        engine.step();
        seen.push_back(log(limb).story["arrow"]);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "+", "+", "+", "+-", "+-"}));
    EXPECT_EQ(log(arrow).story["limb"], "+-");
}

TEST_F(PhysicsScene, DynamicBodyFallingThroughATriggerEntersThenExits) {
    // Spans -2.25 to -1.75, so the crate, 0.2 in half height, enters near y = -1.55 and is out
    // below -2.45.
    GameObject* zone = box("zone", {0, -2}, {4, 0.5f}, RigidbodyType2D::Static, true);
    GameObject* crate = box("crate", {0, 0}, {0.4f, 0.4f}, RigidbodyType2D::Dynamic);
    ticks(60);
    EXPECT_EQ(log(zone).story["crate"], "+-");
    EXPECT_EQ(log(crate).story["zone"], "+-");
}

TEST_F(PhysicsScene, LimbTurningDynamicAroundAnArrowEndsTheOldOverlapFirst) {
    GameObject* limb = box("limb", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic, true);
    // Without this the limb would start to fall once dynamic, and an exit could then come from
    // real separation.
    rb(limb).setGravityScale(0.0f);
    GameObject* arrow = box("arrow", {0.1f, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic, true);
    ticks(3);
    ASSERT_EQ(log(limb).story["arrow"], "+");
    rb(limb).setKinematic(false);  // Box2D takes the pair over from here
    ticks(3);
    EXPECT_EQ(log(limb).story["arrow"], "+-+");
    EXPECT_EQ(log(arrow).story["limb"], "+-+");
    rb(limb).setKinematic(true);  // and hands it back
    ticks(3);
    EXPECT_EQ(log(limb).story["arrow"], "+-+-+");
}

TEST_F(PhysicsScene, SwitchedOffColliderExitsAndComesBackWithAnEnter) {
    GameObject* limb = box("limb", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic, true);
    GameObject* arrow = box("arrow", {0.1f, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic, true);
    GameObject* crate = box("crate", {0, 0.2f}, {0.2f, 0.2f}, RigidbodyType2D::Dynamic);
    rb(crate).setGravityScale(0.0f);
    ticks(2);
    // Two ways of switching off: here the whole object goes inactive, while the crate below loses
    // only its collider.
    arrow->setActive(false);
    crate->getComponent<Collider2D>()->setEnabled(false);
    ticks(2);
    EXPECT_EQ(log(limb).story["arrow"], "+-");
    EXPECT_EQ(log(limb).story["crate"], "+-");
    EXPECT_EQ(log(crate).story["limb"], "+-");  // its object is still active
    arrow->setActive(true);
    crate->getComponent<Collider2D>()->setEnabled(true);
    ticks(2);
    EXPECT_EQ(log(limb).story["arrow"], "+-+");
    EXPECT_EQ(log(limb).story["crate"], "+-+");
}

TEST_F(PhysicsScene, DestroyedColliderLeavesWithoutAnExit) {
    GameObject* limb = box("limb", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic, true);
    GameObject* arrow = box("arrow", {0.1f, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic, true);
    ticks(2);
    engine.destroy(arrow);
    ticks(2);
    // A listener that pairs enters with exits gets no exit for a destroyed partner.
    EXPECT_EQ(log(limb).story["arrow"], "+");
}

// A spent arrow parks itself at its first hit, while the step also found it inside a second limb:
// that limb must neither hear the enter nor, later, an exit it never had an enter for.
TEST_F(PhysicsScene, ParkingOnTheFirstHitKeepsTheOtherLimbsStoryWhole) {
    // Deactivates its own object from inside the enter callback, while a second enter from the
    // same step may still be waiting.
    struct Parker : Component {
        void onTriggerEnter2D(Collider2D&) override { gameObject().setActive(false); }
    };
    // Both body types run, because Box2D handles the pair when the arrow is dynamic but not when
    // both bodies are kinematic.
    for (RigidbodyType2D arrowType : {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic}) {
        GameObject* upper = box("upper", {0, 0.4f}, {1, 0.6f}, RigidbodyType2D::Kinematic, true);
        GameObject* lower = box("lower", {0, -0.4f}, {1, 0.6f}, RigidbodyType2D::Kinematic, true);
        // At the origin it spans y -0.3 to 0.3 and so reaches 0.2 into each limb, which start at
        // 0.1 and -0.1.
        GameObject* arrow = box("arrow", {5, 0}, {0.2f, 0.6f}, arrowType, true);
        rb(arrow).setGravityScale(0.0f);
        arrow->addComponent<Parker>();
        engine.step();
        arrow->transform().setPosition({0, 0});
        ticks(3);
        EXPECT_FALSE(arrow->activeSelf());
        const std::string u = log(upper).story["arrow"], l = log(lower).story["arrow"];
        // Which limb hears first is left open; each story must be whole, and at most one may be
        // non-empty.
        for (const std::string& story : {u, l}) EXPECT_TRUE(story.empty() || story == "+-") << story;
        EXPECT_TRUE(u.empty() || l.empty()) << "the arrow was parked at its first hit";
        for (GameObject* g : {upper, lower, arrow}) engine.destroy(g);
        engine.step();
    }
}

}  // namespace
}  // namespace nock::test
