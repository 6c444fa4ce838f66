// The layer matrix, the objects' layers, time scale and sleeping bodies.
#include <box2d/box2d.h>

#include <optional>
#include <utility>

#include "PhysicsScene.h"
#include "tests/common/CaseName.h"

namespace nock::test {
namespace {

// Sets up pairs of boxes and varies what may keep them apart or still: ignored layer pairs, a
// layer changed in mid overlap, a scaled or stopped clock, sleep and inactive objects. Settings
// are made on the scene, ticks then run the engine, and the contact logs and final positions show
// whether the bodies met. Layer pairs are tried on a solid landing and on kinematic triggers,
// since both must obey the same matrix. Several tests first assert the state they depend on, such
// as a body being asleep, before the move under test.
struct LayerCase {
    const char* name;
    int crateLayer;
    int groundLayer;
    // Left empty, the matrix keeps its starting state, in which the tested layers meet.
    std::optional<std::pair<int, int>> ignored;
    bool meet;
};

void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.name;
}

class LayerMatrixCases : public PhysicsScene, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixCases, DecidesWhetherASolidCrateLands) {
    const LayerCase c = GetParam();
    if (c.ignored) physics.ignoreLayerCollision(c.ignored->first, c.ignored->second);
    // The ground's top is at -1.5, so a crate with half height 0.25 comes to rest at -1.25. One
    // that passes through falls almost 15 units in the same second, far beyond the -3 limit.
    GameObject* ground = box("ground", {0, -2}, {10, 1}, RigidbodyType2D::Static);
    ground->setLayer(c.groundLayer);
    GameObject* crate = box("crate", {0, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    crate->setLayer(c.crateLayer);
    ticks(60);
    EXPECT_EQ(log(crate).count("ground"), c.meet ? 1 : 0);
    EXPECT_EQ(log(ground).count("crate"), c.meet ? 1 : 0);
    if (c.meet)
        EXPECT_NEAR(crate->transform().position().y, -1.25f, 0.05f);
    else
        EXPECT_LT(crate->transform().position().y, -3.0f);
}

TEST_P(LayerMatrixCases, DecidesWhetherKinematicTriggersOverlap) {
    const LayerCase c = GetParam();
    if (c.ignored) physics.ignoreLayerCollision(c.ignored->first, c.ignored->second);
    GameObject* limb = box("limb", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic, true);
    limb->setLayer(c.groundLayer);
    GameObject* arrow = box("arrow", {3, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic, true);
    arrow->setLayer(c.crateLayer);
    // The half sizes add up to 0.6, so the first two places are apart and the last two overlap,
    // which makes one entry if the layers meet.
    for (float x : {3.0f, 1.0f, 0.3f, 0.0f}) {
        arrow->transform().setPosition({x, 0});
        engine.step();
    }
    EXPECT_EQ(log(limb).count("arrow"), c.meet ? 1 : 0);
}

// The pair given in reverse order must act the same, ignoring 8 with 10 must leave 8 with 9 alone,
// and a layer can be set to ignore itself.
INSTANTIATE_TEST_SUITE_P(Matrix, LayerMatrixCases,
                         ::testing::Values(LayerCase{"SameLayerByDefault", 0, 0, std::nullopt, true},
                                           LayerCase{"OtherLayersByDefault", 8, 9, std::nullopt, true},
                                           LayerCase{"PairIgnored", 8, 9, std::pair{8, 9}, false},
                                           LayerCase{"PairIgnoredTheOtherWayRound", 8, 9, std::pair{9, 8},
                                                     false},
                                           LayerCase{"AnotherPairIgnored", 8, 9, std::pair{8, 10}, true},
                                           LayerCase{"OwnLayerIgnored", 3, 3, std::pair{3, 3}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, IgnoredPairCanBeJoinedAgain) {
    physics.ignoreLayerCollision(4, 5);
    EXPECT_TRUE(physics.getIgnoreLayerCollision(5, 4));
    // Set as (4, 5) and cleared as (5, 4): both orders name one entry, for writing as for reading.
    physics.ignoreLayerCollision(5, 4, false);
    EXPECT_FALSE(physics.getIgnoreLayerCollision(4, 5));
}

// A projectile starts on layer 0, which does not meet the bodies, and moves to layer 8, which
// does, while it may already lie inside one.
struct SwitchCase {
    const char* name;
    RigidbodyType2D arrowType;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class LayerSwitch : public PhysicsScene, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(LayerSwitch, StartsTheContactAtTheNextStep) {
    // The arrow is left on its starting layer 0, so it begins inside the limb without a contact.
    physics.ignoreLayerCollision(0, 9);
    GameObject* limb = box("limb", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic, true);
    limb->setLayer(9);
    GameObject* arrow = box("arrow", {0.1f, 0}, {0.2f, 0.6f}, GetParam().arrowType, true);
    // Without this the dynamic arrow would fall about 1.7 units over the 20 ticks and more, and
    // drop out of the limb during the test.
    rb(arrow).setGravityScale(0.0f);
    ticks(10);
    EXPECT_TRUE(log(limb).entries.empty());
    // Neither body moves here, so the layer change alone has to start the contact in the next
    // step.
    arrow->setLayer(8);
    engine.step();
    EXPECT_EQ(log(limb).count("arrow"), 1);
    EXPECT_EQ(log(arrow).count("limb"), 1);
    ticks(10);
    // The overlap goes on, but entering is reported once and not again on each tick.
    EXPECT_EQ(log(limb).count("arrow"), 1);
}

INSTANTIATE_TEST_SUITE_P(Arrows, LayerSwitch,
                         ::testing::Values(SwitchCase{"Kinematic", RigidbodyType2D::Kinematic},
                                           SwitchCase{"Dynamic", RigidbodyType2D::Dynamic}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
    float scale;
};

class TimeScale : public PhysicsScene, public ::testing::WithParamInterface<float> {};

TEST_P(TimeScale, ScalesTheStepAndZeroStopsIt) {
    const float scale = GetParam();
    GameObject* crate = box("crate", {0, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    rb(crate).setVelocity({3, 0});
    GameObject* zone = box("zone", {1.5f, -1.0f}, {0.5f, 0.5f}, RigidbodyType2D::Static, true);
    engine.time().setTimeScale(scale);
    ticks(60);
    // 60 ticks of 1/60 s make one second, times the scale. At 0.5 the crate ends with a fall speed
    // of 14.7 and at x = 1.5.
    const float t = scale;  // game seconds that passed
    EXPECT_NEAR(rb(crate).velocity().y, -29.4f * t, 1e-3f);
    EXPECT_NEAR(crate->transform().position().x, 3.0f * t, 1e-3f);
    if (scale == 0.0f) {
        // Compared exactly, because a stopped clock must not let the crate drift at all despite
        // its set velocity.
        EXPECT_EQ(crate->transform().position(), (Vec2{0, 0}));
        EXPECT_TRUE(log(zone).entries.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScale, ::testing::Values(0.0f, 0.5f, 1.0f), PrintedCaseName{});

TEST_F(PhysicsScene, PausedWorldResumesWhereItStopped) {
    GameObject* crate = box("crate", {0, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    ticks(30);
    const Vec2 at = crate->transform().position();
    const Vec2 v = rb(crate).velocity();
    engine.time().setTimeScale(0.0f);
    ticks(120);
    // Both values must be bit for bit the same after the pause: the fall speed gained before it is
    // kept, not reset or increased.
    EXPECT_EQ(crate->transform().position(), at);
    EXPECT_EQ(rb(crate).velocity(), v);
    engine.time().setTimeScale(1.0f);
    engine.step();
    EXPECT_LT(crate->transform().position().y, at.y);
}

// Box2D leaves sleeping bodies out of contact finding, and a body moved only by SetTransform stays
// asleep; a body moved through its transform must still be met where it lands.
struct SleeperCase {
    const char* name;
    RigidbodyType2D sleeper;
    RigidbodyType2D zone;
};

void PrintTo(const SleeperCase& c, std::ostream* os) {
    *os << c.name;
}

class Sleepers : public PhysicsScene, public ::testing::WithParamInterface<SleeperCase> {};

TEST_P(Sleepers, MovedThroughTheTransformAreMetWhereTheyLand) {
    const SleeperCase c = GetParam();
    GameObject* ground = box("ground", {0, -2}, {20, 1}, RigidbodyType2D::Static);
    GameObject* sleeper = box("sleeper", {-4, -1.25f}, {0.5f, 0.5f}, c.sleeper);
    GameObject* zone = box("zone", {4, -1.0f}, {1, 1}, c.zone, true);
    // Three seconds at rest, well over the half second Box2D needs by default to put a body to
    // sleep.
    ticks(180);
    // The test shows nothing unless the bodies really sleep, so a failure here ends it.
    ASSERT_FALSE(rb(sleeper).isAwake());
    // A static zone has no Rigidbody2D whose sleep could be checked.
    if (c.zone != RigidbodyType2D::Static) {
        ASSERT_FALSE(rb(zone).isAwake());
    }
    log(ground).entries.clear();
    // The zone spans x 3.5 to 4.5 and stands on the ground, so the sleeper lands inside it, and a
    // single step must report the pair.
    sleeper->transform().setPosition({4, -1.25f});
    engine.step();
    EXPECT_EQ(log(zone).count("sleeper"), 1);
    EXPECT_EQ(log(sleeper).count("zone"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, Sleepers,
    ::testing::Values(
        SleeperCase{"DynamicIntoStaticTrigger", RigidbodyType2D::Dynamic, RigidbodyType2D::Static},
        SleeperCase{"DynamicIntoKinematicTrigger", RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic},
        SleeperCase{"KinematicIntoKinematicTrigger", RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, InactiveObjectsBodiesAreOffAndComeBackWhereTheyWerePut) {
    GameObject* arrow = box("arrow", {0, 5}, {0.1f, 1}, RigidbodyType2D::Dynamic);
    GameObject* zone = box("zone", {3, 0}, {1, 1}, RigidbodyType2D::Static, true);
    ticks(5);
    arrow->setActive(false);
    // The body is switched off by setActive itself, without waiting for a step.
    EXPECT_FALSE(rb(arrow).body()->IsEnabled());
    const Vec2 parked = arrow->transform().position();
    ticks(30);
    EXPECT_EQ(arrow->transform().position(), parked);  // no gravity while inactive
    // An inactive object's collider is hidden from queries as well as from contacts.
    EXPECT_EQ(physics.overlapPoint(parked), nullptr);

    arrow->transform().setPosition({3, 0});  // placed in the zone while inactive
    ticks(5);
    EXPECT_TRUE(log(zone).entries.empty());
    // Enabling happens at once, but the contact with the zone it was placed in comes with the next
    // step.
    arrow->setActive(true);
    EXPECT_TRUE(rb(arrow).body()->IsEnabled());
    engine.step();
    EXPECT_EQ(log(zone).count("arrow"), 1);
    // Just x is compared, since the arrow is falling again and its y has already changed.
    EXPECT_NEAR(rb(arrow).position().x, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace nock::test
