// Enemy arrows fly kinematic along curves, moved through their transform each tick, and fighters'
// limbs stand kinematic: Box2D alone reports nothing between two kinematic bodies.
#include <cmath>

#include "PhysicsScene.h"

namespace nock::test {
namespace {

// Moves its object along a quadratic curve each tick, as the enemy arrows do.
class CurveMover : public Component {
  public:
    CurveMover(Vec2 from, Vec2 to, float high, float speed)
        : from_(from), to_(to), high_(high), speed_(speed) {}
    void update() override {
        t_ += time().deltaTime() * speed_;
        // The lift goes to the control point, so the curve itself rises by half of it: with high 3
        // the path peaks at 1.5.
        Vec2 control{(from_.x + to_.x) * 0.5f, (from_.y + to_.y) * 0.5f + high_};
        float u = 1.0f - t_;
        Vec2 p = from_ * (u * u) + control * (2.0f * u * t_) + to_ * (t_ * t_);
        // Taken before setPosition below, while the transform still holds the last tick's place;
        // the difference gives the flight direction.
        Vec2 step = p - transform().position();
        // A zero step has no direction, and atan2 would answer 0 and swing the object round. The
        // 90 degrees subtracted below make the object's own y axis point along the flight: moving
        // right gives -90.
        if (turn && step.sqrLength() > 0.0f)
            transform().setRotation(std::atan2(step.y, step.x) * kRadToDeg - 90.0f);
        transform().setPosition(p);
        path.push_back(p);
    }
    std::vector<Vec2> path;  // position set in each tick, frame 1 first
    bool turn = false;

  private:
    // The speed counts curve parameter per second, not distance, so the object covers uneven
    // lengths per tick on a curved path.
    Vec2 from_, to_;
    float high_, speed_;
    float t_ = 0.0f;
};

struct TargetCase {
    const char* name;
    RigidbodyType2D type;
    bool trigger;
    int restTicks;  // standing still first, long enough to fall asleep
    bool arrowTurns;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class KinematicArrow : public PhysicsScene, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(KinematicArrow, ReportsEnteringTheTargetOnceAfterTheStep) {
    const TargetCase c = GetParam();
    const Vec2 targetPos{4.0f, 1.0f};
    const Vec2 targetSize{0.4f, 1.2f};
    GameObject* target = box("target", targetPos, targetSize, c.type, c.trigger);
    GameObject* arrow = box("arrow", {-4.0f, 0.0f}, {0.1f, 0.1f}, RigidbodyType2D::Kinematic, true);
    ticks(c.restTicks);
    // A static target has no Rigidbody2D to ask. For the others the check proves that the resting
    // case really starts with a sleeping body, without which it would test nothing new.
    if (c.type != RigidbodyType2D::Static) {
        ASSERT_EQ(rb(target).isAwake(), c.restTicks == 0);
    }
    // Read before the mover is added, so its first update falls in the next frame and path[0]
    // belongs to startFrame + 1.
    const std::int64_t startFrame = engine.time().frameCount();
    auto* mover = arrow->addComponent<CurveMover>(Vec2{-4.0f, 0.0f}, Vec2{10.0f, 0.0f}, 3.0f, 0.6f);
    mover->turn = c.arrowTurns;
    // At 0.6 a second each tick adds 0.01, so the arrow reaches the end of the curve at x = 10.
    ticks(100);  // the whole crossing and well past it

    ASSERT_EQ(log(arrow).count("target"), 1);
    ASSERT_EQ(log(target).count("arrow"), 1);
    const auto& hit = log(arrow).entries.front();
    EXPECT_TRUE(hit.trigger);
    EXPECT_FALSE(hit.worldLocked);
    EXPECT_EQ(log(target).entries.front().frame, hit.frame);

    // The report comes on the first tick the small arrow lies inside the target's box.
    auto inside = [&](Vec2 p) {
        // Two boxes overlap when their centres are closer than the sum of the half sizes, 0.05
        // being the arrow's. Here x runs as -4 + 14t: t = 0.55 gives 3.7, which is 0.3 away and
        // outside 0.25, and t = 0.56 gives 3.84, inside. A turned arrow reaches at most about
        // 0.071 from its centre, so it enters on the same tick.
        return std::fabs(p.x - targetPos.x) < targetSize.x * 0.5f + 0.05f &&
               std::fabs(p.y - targetPos.y) < targetSize.y * 0.5f + 0.05f;
    };
    std::size_t first = 0;
    while (first < mover->path.size() && !inside(mover->path[first])) ++first;
    ASSERT_LT(first, mover->path.size()) << "the curve must cross the target";
    // With first at 55 the report is due 56 frames after the start.
    EXPECT_EQ(hit.frame, startFrame + static_cast<std::int64_t>(first) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, KinematicArrow,
    ::testing::Values(TargetCase{"KinematicTrigger", RigidbodyType2D::Kinematic, true, 0, false},
                      TargetCase{"KinematicSolid", RigidbodyType2D::Kinematic, false, 0, false},
                      TargetCase{"StaticGround", RigidbodyType2D::Static, false, 0, false},
                      TargetCase{"SleepingLimb", RigidbodyType2D::Kinematic, true, 120, false},
                      TargetCase{"TurningArrow", RigidbodyType2D::Kinematic, true, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the solid target above, which is reported because the arrow is a trigger.
// Here neither side is one, so even a deep overlap stays silent.
TEST_F(PhysicsScene, TwoSolidKinematicBodiesDoNotMeet) {
    GameObject* a = box("a", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic, false);
    GameObject* b = box("b", {3, 0}, {1, 1}, RigidbodyType2D::Kinematic, false);
    engine.step();
    b->transform().setPosition({0.2f, 0.0f});
    ticks(3);
    EXPECT_TRUE(log(a).entries.empty());
    EXPECT_TRUE(log(b).entries.empty());
}

TEST_F(PhysicsScene, KinematicTriggerReEntersAfterLeaving) {
    GameObject* limb = box("limb", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic, true);
    GameObject* arrow = box("arrow", {3, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic, true);
    // The half sizes add up to 0.6, so 0.4, 0.0 and -0.3 form one stay, 3.0 ends it, and 0.1
    // begins a second. That gives the counts below.
    const float xs[] = {3.0f, 0.4f, 0.0f, -0.3f, 3.0f, 3.0f, 0.1f, 0.2f};
    std::vector<int> entersByTick;
    for (float x : xs) {
        arrow->transform().setPosition({x, 0.0f});
        engine.step();
        entersByTick.push_back(log(limb).count("arrow"));
    }
    EXPECT_EQ(entersByTick, (std::vector<int>{0, 1, 1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(log(arrow).count("limb"), 2);
}

TEST_F(PhysicsScene, KinematicArrowCrossingAFigureEntersEachLimbOnce) {
    GameObject* figure = object("figure", {5.0f, 0.0f});
    const char* names[] = {"head", "torso", "leg"};
    const float ys[] = {1.2f, 0.0f, -1.2f};
    for (int i = 0; i < 3; ++i)
        box(names[i], {5.0f, ys[i]}, {0.8f, 1.0f}, RigidbodyType2D::Kinematic, true, &figure->transform());
    // The arrow is 0.6 long and the gaps between limbs are 0.2, so on its way down it lies in two
    // limbs at once, and each overlap has to be tracked on its own.
    GameObject* arrow = box("arrow", {5.0f, 4.0f}, {0.1f, 0.6f}, RigidbodyType2D::Kinematic, true);
    for (int i = 0; i < 60; ++i) {
        // The steps of 0.15 take the arrow from 4 down to -4.85, well below the leg's lower edge
        // at -1.7.
        arrow->transform().setPosition({5.0f, 4.0f - i * 0.15f});
        engine.step();
    }
    EXPECT_EQ(log(arrow).count("head"), 1);
    EXPECT_EQ(log(arrow).count("torso"), 1);
    EXPECT_EQ(log(arrow).count("leg"), 1);
    // The limbs touch each other too (all triggers), but only once, when they first appear.
    EXPECT_EQ(log(arrow).entries.size(), 3u);
}

}  // namespace
}  // namespace nock::test
