// What the engine's physics costs on top of Box2D: the classic pyramid stepped raw and through the
// components, and a battle-like tick (standing fighters of kinematic trigger limbs, arrows on
// curves moved by their transforms, arrows in free flight).
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "engine/core/Core.h"

namespace {

using namespace nock;

// The two pyramid benchmarks place the same boxes through one helper, first straight in a Box2D
// world and then as objects with body and collider components, so the gap between their times is
// what the components add. The third benchmark drives one set of arrows by writing transforms and
// another by impulses, among limbs that stand still. All three take 120 untimed steps before the
// timed loop, which keeps building and first contacts out of the result.
constexpr int kRows = 20;  // 210 boxes
constexpr float kDt = 1.0f / 60.0f;

template <class AddBox>
void pyramid(AddBox&& addBox) {
    for (int row = 0; row < kRows; ++row) {
        for (int i = 0; i < kRows - row; ++i) {
            // Centres are 1.05 apart for boxes 1 wide, so neighbours in a row start with a gap,
            // while rows are exactly 1 apart and rest on each other. Row 0 runs from x = -10.5 to
            // 9.45 at y = 0.5; row 19 is one box at x = -0.525, y = 19.5.
            float x = (i - (kRows - row) * 0.5f) * 1.05f;
            float y = 0.5f + row * 1.0f;
            addBox(x, y);
        }
    }
}

void BM_Box2DPyramidStep(benchmark::State& state) {
    b2World world({0.0f, -29.4f});
    // A pyramid at rest would fall asleep and its steps would cost almost nothing, so sleeping is
    // off here and in the engine's pyramid alike.
    world.SetAllowSleeping(false);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundShape;
    // SetAsBox takes half extents: this slab is 80 by 1 with its top at y = 0, the same ground the
    // engine's pyramid makes with full sizes.
    groundShape.SetAsBox(40.0f, 0.5f, {0.0f, -0.5f}, 0.0f);
    ground->CreateFixture(&groundShape, 0.0f);
    b2PolygonShape boxShape;
    boxShape.SetAsBox(0.5f, 0.5f);
    pyramid([&](float x, float y) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        world.CreateBody(&def)->CreateFixture(&boxShape, 1.0f);
    });
    for (int i = 0; i < 120; ++i) world.Step(kDt, 8, 3);
    for (auto _ : state) world.Step(kDt, 8, 3);
}
BENCHMARK(BM_Box2DPyramidStep);

void BM_EnginePyramidTick(benchmark::State& state) {
    Engine engine;
    Physics2D& physics = Physics2D::of(engine);
    physics.world().SetAllowSleeping(false);
    GameObject* ground = engine.createObject("ground");
    ground->transform().setPosition({0.0f, -0.5f});
    ground->addComponent<BoxCollider2D>(Vec2{80.0f, 1.0f});
    pyramid([&](float x, float y) {
        GameObject* g = engine.createObject("box");
        g->transform().setPosition({x, y});
        g->addComponent<Rigidbody2D>();
        g->addComponent<BoxCollider2D>(Vec2{1.0f, 1.0f});
    });
    for (int i = 0; i < 120; ++i) engine.step();
    for (auto _ : state) engine.step();
}
BENCHMARK(BM_EnginePyramidTick);

// Moves an enemy arrow along a curve through its transform, round and round.
class Curve : public Component {
  public:
    Curve(Vec2 from, Vec2 to, float phase) : from_(from), to_(to), t_(phase) {}
    void update() override {
        t_ += time().deltaTime() * 0.7f;
        // At 0.7 per second a pass lasts about 1.7 s. Beyond t_ = 1 the formula carries on past
        // the end point until the wrap at 1.2.
        if (t_ > 1.2f) t_ = 0.0f;
        Vec2 c{(from_.x + to_.x) * 0.5f, 4.0f};
        float u = 1.0f - t_;
        // A quadratic Bezier whose weights sum to 1. From (8, -2) to (-6.5, -3) the control point
        // is (0.75, 4), and t_ = 0.5 gives (0.75, 0.75).
        Vec2 p = from_ * (u * u) + c * (2.0f * u * t_) + to_ * (t_ * t_);
        // Needs the old position, so it has to come before setPosition.
        Vec2 d = p - transform().position();
        transform().setRotation(std::atan2(d.y, d.x) * kRadToDeg - 90.0f);
        transform().setPosition(p);
    }

  private:
    Vec2 from_, to_;
    float t_;
};

// Relaunches a free arrow when it falls out of the field, as the pool does.
class Relauncher : public Component {
  public:
    explicit Relauncher(float angle) : angle_(angle) {}
    void update() override {
        if (transform().position().y > -7.3f) return;
        transform().setPosition({-6.0f, -3.0f});
        auto* rb = gameObject().getComponent<Rigidbody2D>();
        // Clears the speed of the fall, which would otherwise add to the impulse.
        rb->setVelocity({});
        rb->addForce(Vec2{std::cos(angle_), std::sin(angle_)} * 20.0f, ForceMode2D::Impulse);
    }

  private:
    float angle_;
};

void BM_BattleLikeTick(benchmark::State& state) {
    Engine engine;
    Physics2D& physics = Physics2D::of(engine);
    physics.ignoreLayerCollision(0, 9);
    GameObject* ground = engine.createObject("ground");
    ground->transform().setPosition({0.0f, -5.0f});
    ground->addComponent<BoxCollider2D>(Vec2{30.0f, 1.0f});
    const Vec2 limbs[] = {{0, 0.9f}, {0, 0}, {-0.4f, 0.1f}, {0.4f, 0.1f}, {-0.15f, -0.9f}, {0.15f, -0.9f}};
    for (int f = 0; f < 9; ++f) {
        Vec2 at{-6.5f + f * 1.8f, -3.0f};
        GameObject* fighter = engine.createObject("fighter");
        fighter->transform().setPosition(at);
        for (Vec2 l : limbs) {
            GameObject* limb = engine.createObject("limb", &fighter->transform());
            limb->setLayer(9);
            limb->transform().setPosition(at + l);
            limb->addComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
            limb->addComponent<BoxCollider2D>(Vec2{0.3f, 0.7f})->setTrigger(true);
        }
    }
    for (int a = 0; a < 8; ++a) {
        GameObject* arrow = engine.createObject("enemyArrow");
        arrow->setLayer(8);
        arrow->addComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        arrow->addComponent<BoxCollider2D>(Vec2{0.1f, 1.0f})->setTrigger(true);
        arrow->addComponent<Curve>(Vec2{8.0f, -2.0f}, Vec2{-6.5f, -3.0f}, a * 0.15f);
    }
    for (int a = 0; a < 5; ++a) {
        GameObject* arrow = engine.createObject("arrow");
        arrow->setLayer(8);
        // Below the relaunch height of -7.3, so the first update already launches the arrow.
        arrow->transform().setPosition({-6.0f, -20.0f});
        arrow->addComponent<Rigidbody2D>();
        arrow->addComponent<BoxCollider2D>(Vec2{0.1f, 1.0f});
        arrow->addComponent<Relauncher>(0.3f + a * 0.1f);
    }
    for (int i = 0; i < 120; ++i) engine.step();
    for (auto _ : state) engine.step();
}
BENCHMARK(BM_BattleLikeTick);

}  // namespace

BENCHMARK_MAIN();
