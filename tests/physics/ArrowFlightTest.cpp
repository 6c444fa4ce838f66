// The aiming preview assumes an arrow of mass 1 under a gravity of 29.4: an impulse is the launch
// velocity and the flight is x0 + v cos(a) t, y0 + v sin(a) t - 14.7 t^2.
#include <cmath>

#include "PhysicsScene.h"
#include "tests/common/CaseName.h"

namespace nock::test {
namespace {

struct Shot {
    float angleDeg;
    float speed;
    Vec2 colliderSize;  // must not change the flight: the mass is set, not taken from the shape
};

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.angleDeg << " deg at " << s.speed;
}

class ArrowFlight : public PhysicsScene, public ::testing::WithParamInterface<Shot> {};

TEST_P(ArrowFlight, FollowsThePreviewOverItsFirstSecond) {
    const Shot shot = GetParam();
    const Vec2 start{-6.0f, -3.0f};
    // Taken from a pool: parked far away and inactive, then placed, activated and shot.
    GameObject* arrow = box("arrow", {1000.0f, 1000.0f}, shot.colliderSize, RigidbodyType2D::Dynamic);
    arrow->setActive(false);
    ticks(2);
    arrow->transform().setPosition(start);
    arrow->setActive(true);
    const float a = shot.angleDeg * kDegToRad;
    const Vec2 dir{std::cos(a), std::sin(a)};
    rb(arrow).setVelocity({});
    rb(arrow).addForce(dir * shot.speed, ForceMode2D::Impulse);
    EXPECT_NEAR(rb(arrow).velocity().x, dir.x * shot.speed, 1e-4f);
    EXPECT_NEAR(rb(arrow).velocity().y, dir.y * shot.speed, 1e-4f);

    for (int n = 1; n <= Time::kTicksPerSecond; ++n) {
        engine.step();
        const float t = n * Time::kFixedDelta;
        const Vec2 expected{start.x + shot.speed * dir.x * t,
                            start.y + shot.speed * dir.y * t - 14.7f * t * t};
        // A step integrates velocity before position, which runs ahead of the closed form by
        // g t dt / 2 (a quarter unit after one second) and by nothing else.
        const float stepLag = 0.5f * 29.4f * t * Time::kFixedDelta;
        const Vec2 at = arrow->transform().position();
        ASSERT_NEAR(at.x, expected.x, 2e-3f) << "tick " << n;
        ASSERT_NEAR(at.y, expected.y - stepLag, 2e-3f) << "tick " << n;
        ASSERT_NEAR(at.y, expected.y, stepLag + 2e-3f) << "tick " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, ArrowFlight,
                         ::testing::Values(Shot{30.0f, 12.0f, {0.1f, 1.0f}}, Shot{60.0f, 20.0f, {0.2f, 1.2f}},
                                           Shot{0.0f, 35.8f, {0.1f, 1.0f}}, Shot{80.0f, 5.88f, {2.0f, 2.0f}},
                                           Shot{-20.0f, 9.0f, {0.05f, 0.8f}}),
                         PrintedCaseName{});

struct MassCase {
    float mass;
    float gravityScale;
    ForceMode2D mode;
    Vec2 push;
    Vec2 velocityAfterOneTick;
};

void PrintTo(const MassCase& c, std::ostream* os) {
    *os << "mass " << c.mass << ", gravity scale " << c.gravityScale
        << (c.mode == ForceMode2D::Impulse ? ", impulse" : ", force");
}

class MassAndGravity : public PhysicsScene, public ::testing::WithParamInterface<MassCase> {};

TEST_P(MassAndGravity, ImpulseDividesByTheSetMassAndGravityScales) {
    const MassCase c = GetParam();
    GameObject* body = box("body", {0, 0}, {3.0f, 0.5f}, RigidbodyType2D::Dynamic);
    rb(body).setMass(c.mass);
    rb(body).setGravityScale(c.gravityScale);
    rb(body).addForce(c.push, c.mode);
    engine.step();
    EXPECT_NEAR(rb(body).velocity().x, c.velocityAfterOneTick.x, 1e-4f);
    EXPECT_NEAR(rb(body).velocity().y, c.velocityAfterOneTick.y, 1e-4f);
}

constexpr float kG = 29.4f / 60.0f;  // speed gained in one tick
INSTANTIATE_TEST_SUITE_P(Cases, MassAndGravity,
                         ::testing::Values(MassCase{1.0f, 1.0f, ForceMode2D::Impulse, {10, 0}, {10, -kG}},
                                           MassCase{2.0f, 1.0f, ForceMode2D::Impulse, {10, 4}, {5, 2 - kG}},
                                           MassCase{1.0f, 0.0f, ForceMode2D::Impulse, {0, 3}, {0, 3}},
                                           MassCase{0.5f, 2.0f, ForceMode2D::Impulse, {1, 0}, {2, -2 * kG}},
                                           // a force of 60 over one tick of 1/60 s is an impulse of 1
                                           MassCase{1.0f, 0.0f, ForceMode2D::Force, {60, 0}, {1, 0}}),
                         PrintedCaseName{});

TEST_F(PhysicsScene, KinematicBodiesIgnoreImpulsesAndGravity) {
    GameObject* limb = box("limb", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    rb(limb).addForce({5, 5}, ForceMode2D::Impulse);
    ticks(30);
    EXPECT_EQ(limb->transform().position(), (Vec2{0, 0}));
    EXPECT_EQ(rb(limb).velocity(), (Vec2{0, 0}));
}

TEST_F(PhysicsScene, KinematicVelocityMovesTheTransform) {
    GameObject* limb = box("limb", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    rb(limb).setVelocity({6, 0});
    rb(limb).setAngularVelocity(90.0f);
    ticks(30);
    EXPECT_NEAR(limb->transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(limb->transform().rotation(), 45.0f, 1e-2f);
}

}  // namespace
}  // namespace nock::test
