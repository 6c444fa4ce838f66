// Transform maths: world and local with rotation and scale, reparenting.
#include <gtest/gtest.h>

#include "Probe.h"

namespace nock::test {
namespace {

// Rotations go through single-precision sines and cosines, so a quarter turn does not give exact
// zeros and results are compared within this tolerance.
constexpr float kEps = 1e-4f;

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
}

struct TransformTest : ::testing::Test {
    Engine engine;
    Transform& make(const char* name, Transform* parent = nullptr) {
        return engine.createObject(name, parent)->transform();
    }
};

// One parent and child pair with the world pose expected for the child. Angles are in degrees,
// counterclockwise.
struct ChainCase {
    const char* name;
    Vec2 parentPos;
    float parentRot;
    Vec2 parentScale;
    Vec2 childLocal;
    float childRot;
    Vec2 expectWorld;
    float expectRot;
};

class ChainTable : public TransformTest, public ::testing::WithParamInterface<ChainCase> {};

// Checks the same numbers in three directions: local to world, world back to local through the
// parent's inverse, and a world position written through setPosition(). The inverse needs non-zero
// scales, which each row has.
TEST_P(ChainTable, WorldFollowsTheParent) {
    const ChainCase& c = GetParam();
    Transform& parent = make("parent");
    parent.setLocalPosition(c.parentPos);
    parent.setLocalRotation(c.parentRot);
    parent.setLocalScale(c.parentScale);
    Transform& child = make("child", &parent);
    child.setLocalPosition(c.childLocal);
    child.setLocalRotation(c.childRot);
    expectNear(child.position(), c.expectWorld);
    EXPECT_NEAR(child.rotation(), c.expectRot, kEps);
    expectNear(parent.inverseTransformPoint(child.position()), c.childLocal);
    // Setting the world position back must reproduce the local one.
    child.setPosition(c.expectWorld);
    expectNear(child.localPosition(), c.childLocal);
}

// A child's position is scaled, then rotated, then moved by its parent. In "rotate_scale", (1,0)
// becomes (2,0) and then (0,2); rotating first would give (0,1). In "flipped", 5 + (-1 * 2) gives
// x = 3 while the rotation stays 30. In "wraps", 350 + 20 is reported as 10.
INSTANTIATE_TEST_SUITE_P(Cases, ChainTable,
                         ::testing::Values(ChainCase{"translate", {1, 2}, 0, {1, 1}, {3, 4}, 0, {4, 6}, 0},
                                           ChainCase{"rotate90", {0, 0}, 90, {1, 1}, {1, 0}, 10, {0, 1}, 100},
                                           ChainCase{"scale", {1, 1}, 0, {2, 3}, {1, 1}, 0, {3, 4}, 0},
                                           ChainCase{
                                               "rotate_scale", {0, 0}, 90, {2, 1}, {1, 0}, 0, {0, 2}, 90},
                                           ChainCase{"flipped", {5, 0}, 0, {-1, 1}, {2, 0}, 30, {3, 0}, 30},
                                           ChainCase{"wraps", {0, 0}, 350, {1, 1}, {0, 0}, 20, {0, 0}, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, ThreeLevelsComposeInOrder) {
    Transform& a = make("a");
    a.setLocalPosition({10, 0});
    a.setLocalRotation(90);
    Transform& b = make("b", &a);
    b.setLocalPosition({0, 5});  // in a's frame: 5 along a's up, which points to world -x
    b.setLocalScale({2, 2});
    Transform& c = make("c", &b);
    c.setLocalPosition({1, 0});  // 2 units along b's right (world +y)
    // The quarter turn takes (0,5) to (-5,0), and adding a's (10,0) gives (5,0).
    expectNear(b.position(), {5, 0});
    // Here b's scale makes (1,0) into (2,0), the inherited turn makes it (0,2), and b's position
    // brings it to (5,2).
    expectNear(c.position(), {5, 2});
    expectNear(c.lossyScale(), {2, 2});
    // The axes are directions of length one: they follow the rotation but not the scale of 2.
    expectNear(c.right(), {0, 1});
    expectNear(c.up(), {-1, 0});
    // A point is scaled as well as turned, so one local unit adds (0,2) to c's position.
    expectNear(c.transformPoint({1, 0}), {5, 4});
}

struct ReparentCase {
    const char* name;
    bool worldPositionStays;
    Vec2 expectPos;
    Vec2 expectLocal;
    float expectRot;
};

class ReparentTable : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

// Moves an already placed transform under a turned and scaled parent, then detaches it again with
// its world position kept. The second move must not shift it, whichever way the first was done.
TEST_P(ReparentTable, KeepsWorldOrLocalAsAsked) {
    const ReparentCase& c = GetParam();
    Transform& p = make("p");
    p.setLocalPosition({2, 0});
    p.setLocalRotation(90);
    p.setLocalScale({2, 2});
    Transform& t = make("t");
    t.setLocalPosition({4, 2});
    t.setLocalRotation(30);
    t.setParent(&p, c.worldPositionStays);
    EXPECT_EQ(t.parent(), &p);
    expectNear(t.position(), c.expectPos);
    expectNear(t.localPosition(), c.expectLocal);
    EXPECT_NEAR(t.rotation(), c.expectRot, kEps);
    // Keeping the world pose also keeps the world scale, so the local scale has to make up for the
    // parent's 2.
    if (c.worldPositionStays) expectNear(t.lossyScale(), {1, 1});
    t.setParent(nullptr, true);
    expectNear(t.position(), c.expectPos);
    EXPECT_EQ(t.parent(), nullptr);
}

// For "stays", the offset from the parent is (2,2); turned back by 90 degrees it is (2,-2), and
// halved it is (1,-1). For "keeps_local", (4,2) doubles to (8,4), turns to (-4,8) and moves by
// (2,0) to (-2,8), while the rotation adds up to 30 + 90 = 120.
INSTANTIATE_TEST_SUITE_P(Cases, ReparentTable,
                         ::testing::Values(ReparentCase{"stays", true, {4, 2}, {1, -1}, 30},
                                           ReparentCase{"keeps_local", false, {-2, 8}, {4, 2}, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, SiblingOrderAndLookupByName) {
    Transform& p = make("p");
    Transform& a = make("a", &p);
    Transform& b = make("b", &p);
    Transform& c = make("c", &p);
    // Moving c to the front shifts the others back: a, b, c becomes c, a, b.
    c.setSiblingIndex(0);
    EXPECT_EQ(p.child(0), &c);
    EXPECT_EQ(p.child(1), &a);
    EXPECT_EQ(b.siblingIndex(), 2);
    // The order is now c, b, a.
    a.setAsLastSibling();
    EXPECT_EQ(p.child(2), &a);
    EXPECT_EQ(p.find("b"), &b);
    EXPECT_EQ(p.find("zzz"), nullptr);
    // An index past the last child gives null and not an error.
    EXPECT_EQ(p.child(3), nullptr);
    b.setParent(nullptr);
    EXPECT_EQ(p.childCount(), 2);
    // A detached transform joins the end of the engine's root list, and its sibling index then
    // orders that list.
    EXPECT_EQ(engine.roots().back(), &b.gameObject());
    b.setSiblingIndex(0);
    EXPECT_EQ(engine.roots().front(), &b.gameObject());
}

// Putting a under its own child must leave both links as they were and log exactly one line. The
// capture starts after the setup, so it counts only what the refused call writes.
TEST_F(TransformTest, RefusesACycle) {
    Transform& a = make("a");
    Transform& b = make("b", &a);
    LogCapture log;
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(log.lines().size(), 1u);
}

// The object's own active flag is never switched off here; only its ancestor's is. That is why
// detaching it is enough to make it active again.
TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    Transform& off = make("off");
    off.gameObject().setActive(false);
    Transform& t = make("t");
    t.setParent(&off);
    EXPECT_FALSE(t.gameObject().activeInHierarchy());
    t.setParent(nullptr);
    EXPECT_TRUE(t.gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace nock::test
