// Box2D's profile timers are switched off: a step of a busy world reads no clock, so its profile
// stays at zero. (With Box2D's own timers the step below takes a measurable fraction of a ms.)
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"

namespace {

TEST(Box2DTimersTest, ABusyStepLeavesTheProfileAtZero) {
    nock::Physics2D physics;
    b2World& world = physics.world();
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < 400; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(i % 20) * 0.9f, static_cast<float>(i / 20) * 0.9f);
        world.CreateBody(&def)->CreateFixture(&box, 1.0f);
    }
    for (int i = 0; i < 10; ++i) physics.step(1.0f / 60.0f);
    const b2Profile& p = world.GetProfile();
    EXPECT_EQ(p.step, 0.0f);
    EXPECT_EQ(p.collide, 0.0f);
    EXPECT_EQ(p.solve, 0.0f);
    b2Timer timer;
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
}

}  // namespace
