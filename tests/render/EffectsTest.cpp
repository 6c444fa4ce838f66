// Trails, particle bursts and world text.
#include <gtest/gtest.h>

#include "RenderKit.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace nock::test {
namespace {

// `w` must stay declared before `cam`: members are initialised in that order, and the camera is
// made from the world. The frame is 1280 by 720, so a size of 6.75 gives about 53.33 px a unit,
// with the world's origin at pixel (640, 360).
struct EffectsTest : ::testing::Test {
    HeadlessWorld w;
    Camera* cam = w.camera(6.75f, kSky);
};

TEST_F(EffectsTest, TrailKeepsOnlyItsTimeAndTimeZeroWipesIt) {
    GameObject* arrow = w.engine.createObject("arrow");
    auto* trail = arrow->addComponent<TrailRenderer>();
    trail->setTime(0.4f);
    for (int i = 0; i < 60; ++i) {
        arrow->transform().setPosition({-10.0f + 0.2f * static_cast<float>(i), 0});
        w.engine.step();
    }
    // 0.4 s at 60 ticks per second.
    EXPECT_GE(trail->pointCount(), 23u);
    // 0.4 s are 24 ticks; the range leaves room for how the points at both ends are counted.
    EXPECT_LE(trail->pointCount(), 26u);
    // The wipe must happen in this call, as no step runs before the count is read.
    trail->setTime(0.0f);
    EXPECT_EQ(trail->pointCount(), 0u);
    // Parked far away while off, then back: no streak from the parking place.
    arrow->transform().setPosition({1000, 1000});
    w.engine.step();
    EXPECT_EQ(trail->pointCount(), 0u);
}

// Both ends share one width and one colour, so the sampled pixel does not depend on how far along
// the trail it lies. The object ends at x = 0, the middle of the frame; the second sample is 60 px
// above, well outside the half width of about 13 px.
TEST_F(EffectsTest, TrailIsDrawnBehindAMovingObject) {
    GameObject* arrow = w.engine.createObject("arrow");
    auto* trail = arrow->addComponent<TrailRenderer>();
    trail->setWidths(0.5f, 0.5f);
    trail->setColors({1, 0, 0, 1}, {1, 0, 0, 1});
    for (int i = 0; i <= 10; ++i) {
        arrow->transform().setPosition({-2.0f + 0.2f * static_cast<float>(i), 0});
        w.engine.step();
    }
    Pixels f = w.frame();
    EXPECT_TRUE(near(pixelAt(f.get(), 640 - 53, 360), Color{1, 0, 0, 1}, 12));  // 1 unit behind
    EXPECT_TRUE(near(pixelAt(f.get(), 640, 300), kSky));
}

TEST_F(EffectsTest, BurstPlaysOnActivationAndDiesAfterItsLife) {
    BurstSettings s;
    s.count = 8;
    s.lifeMin = 0.2f;
    s.lifeMax = 0.5f;
    GameObject* fx = w.engine.createObject("blood");
    // Switched off before the component is added, so that adding it does not start the burst.
    fx->setActive(false);
    auto* burst = fx->addComponent<ParticleBurst>(s);
    EXPECT_FALSE(burst->isPlaying());
    fx->setActive(true);  // taken from a pool
    EXPECT_EQ(burst->aliveCount(), 8u);
    // 12 steps are 0.2 s, the shortest life; the 30 after them bring it to 0.7 s, past the
    // longest.
    for (int i = 0; i < 12; ++i) w.engine.step();
    EXPECT_GT(burst->aliveCount(), 0u);
    for (int i = 0; i < 30; ++i) w.engine.step();
    EXPECT_EQ(burst->aliveCount(), 0u);
}

// Equal minimum and maximum values take the chance out of the burst, so one particle's place can
// be worked out.
TEST_F(EffectsTest, BurstParticlesFallUnderGravity) {
    BurstSettings s;
    s.count = 1;
    s.speedMin = s.speedMax = 0.0f;
    s.gravity = 10.0f;
    s.lifeMin = s.lifeMax = 5.0f;
    s.sizeStart = s.sizeEnd = 0.5f;
    s.colorStart = s.colorEnd = {1, 0, 0, 1};
    w.engine.createObject("fx")->addComponent<ParticleBurst>(s);
    // The frame is a temporary that lives until the whole expression ends, so the pointer from
    // get() must not be kept beyond it.
    EXPECT_TRUE(near(pixelAt(w.frame().get(), 640, 360), Color{1, 0, 0, 1}));
    for (int i = 0; i < 30; ++i) w.engine.step();  // 0.5 s: 1.25 units down
    Pixels f = w.frame();
    EXPECT_TRUE(near(pixelAt(f.get(), 640, 360), kSky));
    // Half of 10 times 0.5 squared is 1.25 units, or 66 px. The particle reaches about 13 px to
    // each side, which absorbs small differences in how the fall is stepped.
    EXPECT_TRUE(near(pixelAt(f.get(), 640, 360 + int(1.25f * 53.3f)), Color{1, 0, 0, 1}));
}

TEST_F(EffectsTest, WorldTextShowsAroundItsAnchor) {
    ASSERT_TRUE(w.openFonts());
    GameObject* obj = w.engine.createObject("damage");
    obj->transform().setPosition({4, 2});
    obj->addComponent<TextMesh>("-20", 1.0f, Color{1, 1, 0, 1}, TextAnchor::MiddleCenter, 10);
    Pixels f = w.frame();
    Vec2 c{640 + 4 * 53.33f, 360 - 2 * 53.33f};
    // The wide tolerance also counts blended pixels at the edges of the glyphs.
    int yellow =
        countNear(f.get(), {1, 1, 0, 1}, int(c.x - 60), int(c.y - 40), int(c.x + 60), int(c.y + 40), 40);
    EXPECT_GT(yellow, 150);
    // Text mirrored to x = -4 would be centred near pixel 427, inside this strip.
    EXPECT_EQ(countNear(f.get(), {1, 1, 0, 1}, 0, 0, 500, 720, 40), 0);
}

}  // namespace
}  // namespace nock::test
