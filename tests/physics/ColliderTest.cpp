// Where colliders sit: on their own body or a parent's, scaled and mirrored with their objects,
// split when concave; and the queries that find them.
#include <box2d/box2d.h>

#include <cmath>

#include "PhysicsScene.h"

namespace nock::test {
namespace {

// Checks collider placement by building small object trees and asking whether chosen world points
// lie inside the resulting shapes. Objects are placed in world coordinates, children included, and
// a box made Static gets no Rigidbody2D of its own, so it stands alone or joins a body above it.
// Changes to scale, offset or radius are probed directly, while layer changes and moved transforms
// need a step or syncTransforms before world queries see them. Concave outlines are tested twice,
// first as bare triangles from earClip and then as the fixtures built from them.
TEST_F(PhysicsScene, ChildCollidersJoinTheNearestBodyUpTheTree) {
    GameObject* archer = object("archer", {0, 0});
    GameObject* arm = object("arm", {1, 0}, &archer->transform());
    GameObject* hand = object("hand", {1.5f, 0}, &arm->transform());
    auto* handBox = hand->addComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
    EXPECT_EQ(handBox->attachedRigidbody(), nullptr);  // static until a body turns up
    EXPECT_NE(handBox->staticBody(), nullptr);

    // The collider existed before this body, so adding a body has to gather colliders already
    // below it, and no step runs before the checks.
    auto* archerBody = archer->addComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    EXPECT_EQ(handBox->attachedRigidbody(), archerBody);
    EXPECT_EQ(handBox->body(), archerBody->body());
    EXPECT_EQ(handBox->staticBody(), nullptr);

    // The arm lies between hand and archer, so its body takes the collider over and the archer's
    // list must end up empty.
    auto* armBody = arm->addComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    EXPECT_EQ(handBox->attachedRigidbody(), armBody);
    EXPECT_EQ(archerBody->attachedColliders().size(), 0u);

    // Destruction is followed by a step before the collider is checked again; it then climbs to
    // the next body up, and to none once that is gone too.
    engine.destroy(armBody);
    engine.step();
    EXPECT_EQ(handBox->attachedRigidbody(), archerBody);
    engine.destroy(archerBody);
    engine.step();
    EXPECT_EQ(handBox->attachedRigidbody(), nullptr);
    EXPECT_TRUE(handBox->overlapPoint({1.5f, 0}));  // left behind where it was
}

TEST_F(PhysicsScene, ChildColliderMovesWithItsBody) {
    GameObject* crate = box("crate", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    GameObject* lid = object("lid", {0, 1}, &crate->transform());
    auto* lidBox = lid->addComponent<BoxCollider2D>(Vec2{1.0f, 0.2f});
    ticks(30);
    const Vec2 lidAt = lid->transform().position();
    EXPECT_LT(lidAt.y, 0.0f);
    // After 30 ticks at 1/60 s under a gravity of 29.4 both have dropped about 3.8, so the lid is
    // near -2.8 and still exactly 1 above the crate.
    EXPECT_NEAR(lidAt.y - crate->transform().position().y, 1.0f, 1e-4f);
    EXPECT_TRUE(lidBox->overlapPoint(lidAt));
}

// The offset is in the child's frame, while both probe points are in world space.
struct PlacementCase {
    const char* name;
    Vec2 parentScale;
    float parentRotation;
    Vec2 offset;
    Vec2 insideWorld;
    Vec2 outsideWorld;
};

// GoogleTest finds this through the parameter's namespace and prints the name in failure messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class ColliderPlacement : public PhysicsScene, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ColliderPlacement, FollowsScaleMirrorAndTurnOfItsObjects) {
    const PlacementCase c = GetParam();
    GameObject* parent = object("parent", {2, 1});
    parent->transform().setLocalScale(c.parentScale);
    parent->transform().setRotation(c.parentRotation);
    // The child sits on the parent's origin, so scale and turn cannot shift the child itself, and
    // what the probes measure is the effect on its offset and size.
    GameObject* child = object("child", {2, 1}, &parent->transform());
    auto* boxCollider = child->addComponent<BoxCollider2D>(Vec2{1.0f, 0.5f}, c.offset);
    EXPECT_TRUE(boxCollider->overlapPoint(c.insideWorld));
    EXPECT_FALSE(boxCollider->overlapPoint(c.outsideWorld));
    EXPECT_EQ(physics.overlapPoint(c.insideWorld), boxCollider);
}

// The box is 1 by 0.5 and its centre starts at (3, 1). Scaled by 2 it is centred at (4, 1) and
// spans x 3 to 5; mirrored it is centred at (1, 1); turned by 90 degrees it is centred at (2, 2)
// and spans y 1.5 to 2.5. The outside points of the last two are the centre of the plain box, so
// ignoring the mirror or the turn fails.
INSTANTIATE_TEST_SUITE_P(
    Frames, ColliderPlacement,
    ::testing::Values(PlacementCase{"Plain", {1, 1}, 0.0f, {1, 0}, {3.4f, 1.2f}, {3.6f, 1.0f}},
                      PlacementCase{"Scaled", {2, 2}, 0.0f, {1, 0}, {4.9f, 1.4f}, {2.9f, 1.0f}},
                      PlacementCase{"Mirrored", {-1, 1}, 0.0f, {1, 0}, {0.6f, 1.2f}, {3.0f, 1.0f}},
                      PlacementCase{"Turned", {1, 1}, 90.0f, {1, 0}, {2.2f, 2.4f}, {3.0f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, BodyUnderAMirroredParentTurnsThePictureItsWay) {
    GameObject* enemy = object("enemy", {0, 0});
    enemy->transform().setLocalScale({-1, 1});  // faces left
    GameObject* arm = box("arm", {0, 0}, {0.2f, 1}, RigidbodyType2D::Kinematic, false, &enemy->transform());
    rb(arm).setAngularVelocity(60.0f);
    ticks(30);
    Affine2 m = arm->transform().localToWorld();
    const float drawn = std::atan2(m.b, m.a);
    // atan2 gives at most half a turn either way while a body angle may run past it: 210 degrees
    // is read back as -150. The remainder drops whole turns before comparing.
    EXPECT_NEAR(std::remainder(drawn - rb(arm).body()->GetAngle(), 2.0f * 3.14159265f), 0.0f, 1e-4f);
    // 60 degrees a second for 30 ticks of 1/60 s is a turn of 30 degrees.
    EXPECT_NEAR(rb(arm).rotation(), 180.0f + 30.0f, 1e-2f);  // drawn pointing left to begin with
    // Under the mirror the local turn runs the other way.
    EXPECT_NEAR(arm->transform().localRotation(), 360.0f - 30.0f, 1e-2f);
}

// A circle cannot become an ellipse, so 0.5 times the larger scale 3 gives a world radius of 1.5,
// between the two probes. Radius 0.2 then gives 0.6, which applies without a step.
TEST_F(PhysicsScene, CircleColliderTakesTheLargerScale) {
    GameObject* ball = object("ball", {0, 0});
    ball->transform().setLocalScale({1.0f, 3.0f});
    auto* c = ball->addComponent<CircleCollider2D>(0.5f, Vec2{0.0f, 0.0f});
    EXPECT_TRUE(c->overlapPoint({1.4f, 0.0f}));
    EXPECT_FALSE(c->overlapPoint({1.6f, 0.0f}));
    c->setRadius(0.2f);
    EXPECT_FALSE(c->overlapPoint({1.4f, 0.0f}));
}

struct Outline {
    const char* name;
    std::vector<Vec2> points;
    float area;
    Vec2 notch;  // a point inside the hull but outside the outline (or far away for convex ones)
};

void PrintTo(const Outline& o, std::ostream* os) {
    *os << o.name;
}

class PolygonOutlines : public PhysicsScene, public ::testing::WithParamInterface<Outline> {};

TEST_P(PolygonOutlines, CoverExactlyTheOutline) {
    const Outline o = GetParam();
    // The result is read as index triples into the outline, one triangle each.
    std::vector<int> tris = earClip(o.points);
    ASSERT_EQ(tris.size() % 3, 0u);
    float area = 0.0f;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        Vec2 a = o.points[tris[i]], b = o.points[tris[i + 1]], c = o.points[tris[i + 2]];
        // The absolute value makes the winding of a triangle irrelevant. An overlap would add to
        // the sum and a gap would take from it.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    EXPECT_NEAR(area, o.area, 1e-3f);

    GameObject* g = object("shape", {0, 0});
    auto* poly = g->addComponent<PolygonCollider2D>(o.points);
    EXPECT_FALSE(poly->overlapPoint(o.notch));
    float sum = 0.0f;
    for (const b2Fixture* f : poly->fixtures()) {
        b2MassData md;
        // At density 1 the mass of a fixture equals its area.
        f->GetShape()->ComputeMass(&md, 1.0f);
        sum += md.mass;
    }
    EXPECT_NEAR(sum, o.area, 0.02f * o.area);  // Box2D's skin adds a hair
}

// The two squares differ in winding alone and must give the same result. The ten-sided outline is
// convex but has more corners than the eight a Box2D polygon allows by default, so it needs
// splitting as well.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonOutlines,
    ::testing::Values(Outline{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f, {5, 5}},
                      Outline{"SquareClockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1.0f, {5, 5}},
                      Outline{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0f, {1.5f, 1.5f}},
                      Outline{"Arrowhead", {{0, 0}, {2, -1}, {1, 0}, {2, 1}}, 1.0f, {1.5f, 0.0f}},
                      Outline{"TenSidedRound",
                              {{1, 0},
                               {0.809f, 0.588f},
                               {0.309f, 0.951f},
                               {-0.309f, 0.951f},
                               {-0.809f, 0.588f},
                               {-1, 0},
                               {-0.809f, -0.588f},
                               {-0.309f, -0.951f},
                               {0.309f, -0.951f},
                               {0.809f, -0.588f}},
                              2.9389f,
                              {5, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three points on one line and a box of zero width enclose no area, so both components exist
// without a fixture.
TEST_F(PhysicsScene, DegenerateShapesMakeNoFixture) {
    GameObject* g = object("flat", {0, 0});
    auto* line = g->addComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(line->fixtureCount(), 0);
    auto* none = g->addComponent<BoxCollider2D>(Vec2{0.0f, 1.0f});
    EXPECT_EQ(none->fixtureCount(), 0);
    // Box2D would have put a 2x2 box here.
    EXPECT_EQ(physics.overlapPoint({0.9f, 0.9f}), nullptr);
}

TEST_F(PhysicsScene, RaycastFindsTheNearestColliderOnTheAskedLayers) {
    GameObject* near = box("near", {2, 0}, {0.5f, 2}, RigidbodyType2D::Static);
    GameObject* far = box("far", {5, 0}, {0.5f, 2}, RigidbodyType2D::Static, true);
    near->setLayer(3);
    engine.step();  // layers reach the fixtures with the step
    RaycastHit2D hit = physics.raycast({0, 0}, {1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near->getComponent<Collider2D>());
    // The near box is 0.5 wide around x = 2, so its left face is at 1.75.
    EXPECT_NEAR(hit.point.x, 1.75f, 1e-3f);
    EXPECT_NEAR(hit.distance, 1.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    // The mask leaves out layer 3, so the ray passes through the near box and finds the far one,
    // although that is a trigger.
    hit = physics.raycast({0, 0}, {1, 0}, 10.0f, ~layerBit(3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, far->getComponent<Collider2D>());
    // A length of 1 ends short of 1.75, and a zero direction must yield no hit.
    EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 1.0f));
    EXPECT_FALSE(physics.raycast({0, 0}, {0, 0}, 10.0f));

    std::vector<Collider2D*> under;
    physics.overlapPointAll({2, 0.5f}, under);
    EXPECT_EQ(under, std::vector<Collider2D*>{near->getComponent<Collider2D>()});
    // The near box ends at 2.25 and the far one starts at 4.75, both 1.25 from the centre. Radius
    // 1.3 therefore reaches both, with the far one expected, and radius 1.0 reaches neither.
    EXPECT_EQ(physics.overlapCircle({3.5f, 0}, 1.3f), far->getComponent<Collider2D>());
    EXPECT_EQ(physics.overlapCircle({3.5f, 0}, 1.0f), nullptr);
}

TEST_F(PhysicsScene, StaticColliderFollowsItsMovedTransform) {
    GameObject* holder = object("holder", {0, 0});
    GameObject* shield =
        box("shield", {-5, -2}, {2, 0.5f}, RigidbodyType2D::Static, false, &holder->transform());
    GameObject* crate = box("crate", {0, 0}, {0.4f, 0.4f}, RigidbodyType2D::Dynamic);
    // This step runs with the shield still at its first place, so the move below has to carry
    // along a collider already in the world.
    engine.step();
    holder->transform().setPosition({5, 0});  // the shield now lies under the crate
    ticks(60);
    // The shield's top is at -1.75 and the crate's half height is 0.2, which gives -1.55.
    EXPECT_NEAR(crate->transform().position().y, -1.55f, 0.05f);
    EXPECT_EQ(log(shield).count("crate"), 1);
    EXPECT_EQ(physics.overlapPoint({0, -2}), shield->getComponent<Collider2D>());
}

TEST_F(PhysicsScene, QueriesSeeTransformMovesAfterSyncTransforms) {
    GameObject* limb = box("limb", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    limb->transform().setPosition({4, 0});
    // A query reads the physics world as last synchronised, so the new place is still empty here.
    EXPECT_EQ(physics.overlapPoint({4, 0}), nullptr);
    physics.syncTransforms();
    EXPECT_EQ(physics.overlapPoint({4, 0}), limb->getComponent<Collider2D>());
}

}  // namespace
}  // namespace nock::test
