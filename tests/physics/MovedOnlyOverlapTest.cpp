// Overlaps among kinematic bodies are looked for only from the bodies that moved. A limb that
// stands still (awake, just after a move of its own) still meets an arrow that moves into it, and a
// limb that moves onto an arrow standing still meets it; the pair ends when either leaves.
#include "PhysicsScene.h"

namespace nock::test {
namespace {

enum class Move { Transform, ParentTransform, Velocity };

struct MoveCase {
    const char* name;
    bool limbMoves;  // else the arrow moves
    Move how;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class MovedOnlyOverlap : public PhysicsScene, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovedOnlyOverlap, TheMoverMeetsTheStillOneOnTheTickItArrivesAndLeavesItAgain) {
    const MoveCase c = GetParam();
    GameObject* fighter = object("fighter", {0.0f, 0.0f});
    GameObject* limb =
        box("limb", {0.0f, 0.0f}, {0.4f, 1.0f}, RigidbodyType2D::Kinematic, true, &fighter->transform());
    GameObject* arrowRoot = object("quiver", {1.5f, 0.0f});
    GameObject* arrow =
        box("arrow", {1.5f, 0.0f}, {0.2f, 0.1f}, RigidbodyType2D::Kinematic, true, &arrowRoot->transform());
    ticks(2);
    // Both were just placed: awake, yet standing still from here on.
    fighter->transform().setPosition({0.0f, 0.1f});
    arrowRoot->transform().setPosition({1.5f, 0.1f});
    ticks(3);
    ASSERT_TRUE(rb(limb).isAwake());
    ASSERT_TRUE(rb(arrow).isAwake());
    ASSERT_EQ(log(limb).count("arrow"), 0);

    GameObject* mover = c.limbMoves ? limb : arrow;
    GameObject* moverRoot = c.limbMoves ? fighter : arrowRoot;
    const Vec2 there = c.limbMoves ? Vec2{1.5f, 0.1f} : Vec2{0.0f, 0.1f};
    const Vec2 back = c.limbMoves ? Vec2{0.0f, 0.1f} : Vec2{1.5f, 0.1f};
    auto moveTo = [&](Vec2 target) {
        switch (c.how) {
            case Move::Transform:
                mover->transform().setPosition(target);
                break;
            case Move::ParentTransform:
                moverRoot->transform().setPosition(target);
                break;
            case Move::Velocity:
                rb(mover).setVelocity((target - rb(mover).position()) * 60.0f);
                break;
        }
    };
    auto settle = [&] {
        if (c.how == Move::Velocity) rb(mover).setVelocity({});
    };

    const std::int64_t arrival = engine.time().frameCount() + 1;
    moveTo(there);
    ticks(1);
    settle();
    ASSERT_EQ(log(limb).count("arrow"), 1);
    EXPECT_EQ(log(limb).entries.front().frame, arrival);
    EXPECT_EQ(log(arrow).count("limb"), 1);
    ticks(5);  // both still, overlapping: no second report
    EXPECT_EQ(log(limb).count("arrow"), 1);
    EXPECT_EQ(log(limb).story["arrow"], "+");

    moveTo(back);
    ticks(1);
    settle();
    EXPECT_EQ(log(limb).story["arrow"], "+-");
    EXPECT_EQ(log(arrow).story["limb"], "+-");
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedOnlyOverlap,
                         ::testing::Values(MoveCase{"ArrowMovedByTransform", false, Move::Transform},
                                           MoveCase{"ArrowMovedWithItsParent", false, Move::ParentTransform},
                                           MoveCase{"ArrowFlyingByVelocity", false, Move::Velocity},
                                           MoveCase{"LimbMovedByTransform", true, Move::Transform},
                                           MoveCase{"LimbMovedWithItsFighter", true, Move::ParentTransform},
                                           MoveCase{"LimbMovingByVelocity", true, Move::Velocity}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nock::test
