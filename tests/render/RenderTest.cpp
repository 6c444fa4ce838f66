// Headless frames: shapes land where the camera says, in sorting order, and PNGs hold them.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderKit.h"
#include "engine/render/Screenshots.h"
#include "tests/common/CaseName.h"

namespace nock::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};

std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("nock_render_" + std::to_string(::getpid()) + "_" + name);
}

// 1280x720 with half-height 6.75: 53.33 px per unit, world (0, 0) at (640, 360).
struct RenderTest : ::testing::Test {
    HeadlessWorld w;
    Camera* cam = w.camera(6.75f, kSky);
    static constexpr float kPpu = 720.0f / 13.5f;
    static Vec2 px(Vec2 world) { return {640.0f + world.x * kPpu, 360.0f - world.y * kPpu}; }
};

TEST_F(RenderTest, SpriteIsDrawnAtItsWorldPosition) {
    w.sprite("box", square(1.0f, kRed), {3, 2});
    Pixels f = w.frame();
    ASSERT_TRUE(f);
    Vec2 c = px({3, 2});
    EXPECT_TRUE(near(pixelAt(f.get(), int(c.x), int(c.y)), kRed));
    EXPECT_TRUE(near(pixelAt(f.get(), 640, 360), kSky));
    // The box is 2 units (about 107 px) wide: red inside its edges, sky just outside.
    EXPECT_TRUE(near(pixelAt(f.get(), int(c.x + 0.9f * kPpu), int(c.y)), kRed));
    EXPECT_TRUE(near(pixelAt(f.get(), int(c.x + 1.1f * kPpu), int(c.y)), kSky));
    EXPECT_TRUE(near(pixelAt(f.get(), int(c.x), int(c.y - 1.1f * kPpu)), kSky));
    int area = countNear(f.get(), kRed, 0, 0, 1280, 720);
    EXPECT_NEAR(area, 4.0f * kPpu * kPpu, 0.05f * 4.0f * kPpu * kPpu);
}

TEST_F(RenderTest, HigherSortingOrderIsDrawnOnTopWhateverTheCreationOrder) {
    w.sprite("front", square(0.5f, kGreen), {0, 0}, 5);
    w.sprite("back", square(1.0f, kRed), {0, 0}, 0);
    Pixels f = w.frame();
    EXPECT_TRUE(near(pixelAt(f.get(), 640, 360), kGreen));
    EXPECT_TRUE(near(pixelAt(f.get(), 640 + int(0.8f * kPpu), 360), kRed));
}

TEST_F(RenderTest, OutlineIsDrawnAroundTheFill) {
    w.sprite("box", square(1.0f, kRed, kBlack, 0.2f), {0, 0});
    Pixels f = w.frame();
    EXPECT_TRUE(near(pixelAt(f.get(), 640 + int(1.0f * kPpu), 360), kBlack));  // on the edge
    EXPECT_TRUE(near(pixelAt(f.get(), 640 + int(0.5f * kPpu), 360), kRed));
    EXPECT_TRUE(near(pixelAt(f.get(), 640 + int(1.2f * kPpu), 360), kSky));
}

TEST_F(RenderTest, FlipAndRotationFollowTheTransform) {
    // A wedge pointing to +x: its tip lands left of the origin when flipped.
    auto wedge =
        std::make_shared<const VectorArt>(VectorArt{"wedge", {Shape{{{0, -0.5f}, {2, 0}, {0, 0.5f}}, kRed}}});
    SpriteRenderer* s = w.sprite("wedge", wedge, {0, 0});
    Pixels plain = w.frame();
    EXPECT_TRUE(near(pixelAt(plain.get(), 640 + int(1.5f * kPpu), 360), kRed));
    EXPECT_TRUE(near(pixelAt(plain.get(), 640 - int(1.5f * kPpu), 360), kSky));
    s->setFlipX(true);
    Pixels flipped = w.frame();
    EXPECT_TRUE(near(pixelAt(flipped.get(), 640 - int(1.5f * kPpu), 360), kRed));
    EXPECT_TRUE(near(pixelAt(flipped.get(), 640 + int(1.5f * kPpu), 360), kSky));
    s->setFlipX(false);
    s->transform().setRotation(90.0f);  // tip now points up
    Pixels turned = w.frame();
    EXPECT_TRUE(near(pixelAt(turned.get(), 640, 360 - int(1.5f * kPpu)), kRed));
}

TEST_F(RenderTest, ViewportLetterboxLeavesBlackBars) {
    HeadlessWorld wide({2160, 1080});
    Camera* c = wide.camera(6.75f, kSky);
    c->setViewport(letterbox({2160, 1080}));
    wide.sprite("edge", square(0.25f, kRed), {-11.75f, 0});  // touching the left edge of the view
    Pixels f = wide.frame();
    EXPECT_TRUE(near(pixelAt(f.get(), 60, 540), kBlack));    // left bar
    EXPECT_TRUE(near(pixelAt(f.get(), 2100, 540), kBlack));  // right bar
    EXPECT_TRUE(near(pixelAt(f.get(), 1080, 540), kSky));
    EXPECT_TRUE(near(pixelAt(f.get(), 130, 540), kRed));  // 120 px bar, then the box
}

TEST_F(RenderTest, CameraSkipsLayersOutsideItsCullingMask) {
    SpriteRenderer* s = w.sprite("hidden", square(1.0f, kRed), {0, 0});
    s->gameObject().setLayer(3);
    cam->setCullingMask(~(1u << 3));
    Pixels f = w.frame();
    EXPECT_TRUE(near(pixelAt(f.get(), 640, 360), kSky));
}

TEST_F(RenderTest, InactiveObjectsAreNotDrawn) {
    SpriteRenderer* s = w.sprite("box", square(1.0f, kRed), {0, 0});
    s->gameObject().setActive(false);
    EXPECT_TRUE(near(pixelAt(w.frame().get(), 640, 360), kSky));
    s->gameObject().setActive(true);
    EXPECT_TRUE(near(pixelAt(w.frame().get(), 640, 360), kRed));
}

TEST_F(RenderTest, PngOnDiskHoldsTheFrame) {
    w.sprite("box", square(1.0f, kRed), {3, 2});
    ASSERT_TRUE(w.render->drawFrame());
    auto path = tempFile("frame.png");
    std::string error;
    ASSERT_TRUE(w.render->target()->savePng(path.string(), error)) << error;
    Pixels png(IMG_Load(path.string().c_str()));
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    Vec2 c = px({3, 2});
    EXPECT_TRUE(near(pixelAt(png.get(), int(c.x), int(c.y)), kRed));
    EXPECT_TRUE(near(pixelAt(png.get(), 100, 600), kSky));
    std::filesystem::remove(path);
}

TEST_F(RenderTest, HeadlessTicksDrawNothingUntilAScreenshotIsDue) {
    w.sprite("box", square(1.0f, kRed), {0, 0});
    auto path = tempFile("due.png");
    w.render->screenshots().addAt(1.0, path.string());
    for (int i = 0; i < 50; ++i) w.engine.step();
    EXPECT_EQ(w.render->framesDrawn(), 0);
    EXPECT_EQ(w.render->target(), nullptr);
    for (int i = 0; i < 20; ++i) w.engine.step();
    EXPECT_EQ(w.render->framesDrawn(), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
}

TEST(ScreenshotScheduleTest, DueShotsComeOutInTimeOrderOnce) {
    ScreenshotSchedule s;
    s.addAt(2.0, "b.png");
    s.addAt(0.5, "a.png");
    s.addAt(2.0, "c.png");
    EXPECT_TRUE(s.takeDue(0.4).empty());
    EXPECT_EQ(s.takeDue(0.5), std::vector<std::string>{"a.png"});
    EXPECT_EQ(s.lastTime(), 2.0);
    EXPECT_EQ(s.takeDue(5.0), (std::vector<std::string>{"b.png", "c.png"}));
    EXPECT_FALSE(s.hasTimed());
}

struct AtCase {
    const char* text;
    bool ok;
    double seconds;
    const char* file;
};

class ScreenshotAtTest : public ::testing::TestWithParam<AtCase> {};

TEST_P(ScreenshotAtTest, Parses) {
    double s = -1;
    std::string file, error;
    bool ok = parseScreenshotAt(GetParam().text, s, file, error);
    EXPECT_EQ(ok, GetParam().ok) << error;
    if (!ok) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_DOUBLE_EQ(s, GetParam().seconds);
    EXPECT_EQ(file, GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Values, ScreenshotAtTest,
                         ::testing::Values(AtCase{"1.5:out.png", true, 1.5, "out.png"},
                                           AtCase{"0:/tmp/a:b.png", true, 0, "/tmp/a:b.png"},
                                           AtCase{"out.png", false, 0, ""}, AtCase{":out.png", false, 0, ""},
                                           AtCase{"2:", false, 0, ""}, AtCase{"-1:x.png", false, 0, ""},
                                           AtCase{"abc:x.png", false, 0, ""},
                                           AtCase{"nan:x.png", false, 0, ""}),
                         [](const auto& info) { return caseName(info.param.text); });

}  // namespace
}  // namespace nock::test

namespace nock::test {
namespace {

TEST(ScreenshotRunTest, HeadlessRunEndsAfterItsLastTimedShot) {
    auto early = tempFile("early.png"), late = tempFile("late.png");
    Engine engine;
    PlatformOptions o;
    o.requireFont = false;
    o.screenshotsAt = {{0.25, early.string()}, {0.5, late.string()}};
    o.quitAfterLastScreenshot = true;
    std::string error;
    ASSERT_TRUE(installPlatform(engine, o, error)) << error;
    engine.createObject("Main Camera")->addComponent<Camera>();
    EXPECT_EQ(engine.run(), 0);
    EXPECT_NEAR(engine.time().realtime(), 0.5f, 0.05f);
    EXPECT_EQ(engine.service<RenderSystem>()->framesDrawn(), 2);
    EXPECT_TRUE(std::filesystem::exists(early));
    EXPECT_TRUE(std::filesystem::exists(late));
    std::filesystem::remove(early);
    std::filesystem::remove(late);
}

TEST(ScreenshotRunTest, ExitShotIsTakenWhenTheRunEnds) {
    auto last = tempFile("exit.png");
    Engine engine;
    PlatformOptions o;
    o.requireFont = false;
    o.screenshotAtExit = last.string();
    std::string error;
    ASSERT_TRUE(installPlatform(engine, o, error)) << error;
    engine.createObject("Main Camera")->addComponent<Camera>();
    for (int i = 0; i < 30; ++i) engine.step();
    EXPECT_FALSE(std::filesystem::exists(last));
    finishPlatform(engine);
    EXPECT_TRUE(std::filesystem::exists(last));
    std::filesystem::remove(last);
}

}  // namespace
}  // namespace nock::test
