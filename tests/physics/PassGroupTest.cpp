// Pass groups: colliders that share one never meet, whatever their bodies.
#include "PhysicsScene.h"

namespace nock::test {
namespace {

// Checks that two colliders given the same pass group neither collide nor overlap, while different
// groups, a group on one side only, or none at all leave them free to meet. The case table runs
// through one test for solid contacts and one for kinematic triggers, with the groups set before
// the first tick; a last test joins a group in mid-overlap. A group is told by its address, so
// these constants need only be distinct objects.
const int kShooterA = 0;
const int kShooterB = 1;

struct GroupCase {
    const char* name;
    const void* first;
    const void* second;
    bool meet;
};

class PassGroupCases : public PhysicsScene, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(PassGroupCases, DecideWhetherTwoFallingCratesCollide) {
    const GroupCase c = GetParam();
    GameObject* lower = box("lower", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    // The lower box's top is at 0.5, so a landed crate rests with its centre near 0.5 + 0.25 =
    // 0.75, while one that passes through ends well below -1.
    GameObject* upper = box("upper", {0, 2}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    lower->getComponent<Collider2D>()->setPassGroup(c.first);
    upper->getComponent<Collider2D>()->setPassGroup(c.second);
    ticks(60);
    EXPECT_EQ(log(upper).count("lower"), c.meet ? 1 : 0);
    if (c.meet)
        EXPECT_GT(upper->transform().position().y, 0.5f);
    else
        EXPECT_LT(upper->transform().position().y, -1.0f);
}

TEST_P(PassGroupCases, DecideWhetherKinematicTriggersOverlap) {
    const GroupCase c = GetParam();
    GameObject* still = box("still", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic, true);
    GameObject* moving = box("moving", {3, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic, true);
    still->getComponent<Collider2D>()->setPassGroup(c.first);
    moving->getComponent<Collider2D>()->setPassGroup(c.second);
    // Half widths of 0.5 and 0.1 overlap once x is under 0.6: 0.3 brings the enter, and 0.0 must
    // not add another.
    for (float x : {3.0f, 1.0f, 0.3f, 0.0f}) {
        moving->transform().setPosition({x, 0});
        engine.step();
    }
    EXPECT_EQ(log(still).count("moving"), c.meet ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Groups, PassGroupCases,
                         ::testing::Values(GroupCase{"NoGroups", nullptr, nullptr, true},
                                           GroupCase{"OneGroup", &kShooterA, &kShooterA, false},
                                           GroupCase{"TwoGroups", &kShooterA, &kShooterB, true},
                                           GroupCase{"OnlyOneInAGroup", &kShooterA, nullptr, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, JoiningAGroupEndsAnOverlapUnderWay) {
    GameObject* still = box("still", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic, true);
    GameObject* moving = box("moving", {0.2f, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic, true);
    ticks(2);
    ASSERT_EQ(log(still).story["moving"], "+");
    const int group = 0;
    still->getComponent<Collider2D>()->setPassGroup(&group);
    moving->getComponent<Collider2D>()->setPassGroup(&group);
    // Still well inside the other box, so the exit can come only from the shared group.
    moving->transform().setPosition({0.1f, 0});
    ticks(2);
    EXPECT_EQ(log(still).story["moving"], "+-");
}

}  // namespace
}  // namespace nock::test
