// Screen <-> world through an orthographic camera, the letterbox and the reference frame fit.
#include <gtest/gtest.h>

#include "engine/render/CameraMath.h"
#include "tests/common/CaseName.h"

namespace nock::test {
namespace {

// The camera's size is half the height it sees: 1080 px cover 13.5 units, which is 80 px a unit,
// so 1920 px cover 24. The visible rectangle starts at its lowest y, -6.75, while screen y 0 is
// the top edge, at world y 6.75.
TEST(CameraMathTest, BattleCameraSpansTwelveUnitsEachSideOnSixteenByNine) {
    CameraView cam{{0, 0}, 6.75f, {}};
    ScreenSize screen{1920, 1080};
    Rect seen = visibleWorld(cam, screen);
    EXPECT_NEAR(seen.x, -12.0f, 1e-4f);
    EXPECT_NEAR(seen.w, 24.0f, 1e-4f);
    EXPECT_NEAR(seen.y, -6.75f, 1e-4f);
    Vec2 topLeft = worldToScreen(cam, screen, {-12.0f, 6.75f});
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 0.0f, 1e-3f);
    // The player's post sits left of centre and below it (y grows down on screen).
    Vec2 post = worldToScreen(cam, screen, {-6.57f, -3.66f});
    // 960 and 540 are the screen's centre, so the post lands near (434.4, 832.8).
    EXPECT_NEAR(post.x, 960.0f - 6.57f * 80.0f, 1e-2f);
    EXPECT_NEAR(post.y, 540.0f + 3.66f * 80.0f, 1e-2f);
}

// Serves as the test name's suffix, where gtest takes only letters, digits and underscores. It is
// built from the size alone, so two cases of one suite must not share a size.
std::string screenName(ScreenSize s) {
    return "screen_" + std::to_string(s.w) + "x" + std::to_string(s.h);
}

struct RoundTrip {
    CameraView cam;
    ScreenSize screen;
    Vec2 pixel;
};

class ScreenWorldTest : public ::testing::TestWithParam<RoundTrip> {};

// Starts from a pixel, so the error is measured in pixels. The letterboxed case also shows that
// points outside the view are not clamped: at 80 px a unit around x = 1080, pixel 50 is world x
// -12.875, beyond the view's edge at -12, and must still come back as 50. A mistake made alike in
// both directions would cancel out here; the tests with fixed positions pin the places themselves.
TEST_P(ScreenWorldTest, ScreenToWorldUndoesWorldToScreen) {
    const auto& c = GetParam();
    Vec2 world = screenToWorld(c.cam, c.screen, c.pixel);
    Vec2 back = worldToScreen(c.cam, c.screen, world);
    EXPECT_NEAR(back.x, c.pixel.x, 1e-2f);
    EXPECT_NEAR(back.y, c.pixel.y, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, ScreenWorldTest,
    ::testing::Values(RoundTrip{{{0, 0}, 6.75f, {}}, {1280, 720}, {10, 700}},
                      RoundTrip{{{3, -2}, 5.0f, {}}, {800, 600}, {400, 300}},
                      // letterboxed camera on a 2:1 screen, a point in the left bar
                      RoundTrip{{{0, 0}, 6.75f, {0.0555556f, 0, 0.888889f, 1}}, {2160, 1080}, {50, 540}}),
    [](const auto& info) { return screenName(info.param.screen); });

TEST(CameraMathTest, ViewportMovesTheCentreAndTheScale) {
    // A 16:9 view letterboxed on a 2:1 screen: bars of 120 px left and right.
    ScreenSize screen{2160, 1080};
    Viewport vp = letterbox(screen);
    EXPECT_NEAR(vp.w, 0.888889f, 1e-5f);
    EXPECT_NEAR(vp.x, 0.0555556f, 1e-5f);
    // The view is 1920 px wide around x = 1080, and 12 units at 80 px are 960 px, which puts its
    // edges at 120 and 2040.
    CameraView cam{{0, 0}, 6.75f, vp};
    Vec2 left = worldToScreen(cam, screen, {-12.0f, 0.0f});
    Vec2 right = worldToScreen(cam, screen, {12.0f, 0.0f});
    EXPECT_NEAR(left.x, 120.0f, 0.05f);
    EXPECT_NEAR(right.x, 2040.0f, 0.05f);
    EXPECT_NEAR(left.y, 540.0f, 0.05f);
}

struct LetterboxCase {
    ScreenSize screen;
    // In fractions of the screen, not pixels.
    Viewport expected;
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, KeepsSixteenByNineCentred) {
    Viewport vp = letterbox(GetParam().screen);
    EXPECT_NEAR(vp.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(vp.y, GetParam().expected.y, 1e-5f);
    EXPECT_NEAR(vp.w, GetParam().expected.w, 1e-5f);
    EXPECT_NEAR(vp.h, GetParam().expected.h, 1e-5f);
}

// An exact fit, a screen too wide and one too high. For the last, 1024 px of width need 576 of the
// 768 rows, which is 0.75, and half of the rest, 0.125, lies above.
INSTANTIATE_TEST_SUITE_P(Screens, LetterboxTest,
                         ::testing::Values(LetterboxCase{{1920, 1080}, {0, 0, 1, 1}},
                                           LetterboxCase{{2160, 1080}, {0.0555556f, 0, 0.888889f, 1}},
                                           LetterboxCase{{1024, 768}, {0, 0.125f, 1, 0.75f}}),
                         [](const auto& info) { return screenName(info.param.screen); });

// The default frame is 1280 by 720, and the smaller of the two side ratios becomes the scale, so
// that neither side spills over.
TEST(CameraMathTest, ReferenceFrameFitsInsideAndCentres) {
    FrameMapping m = fitFrame({}, Rect{120, 0, 1920, 1080});
    EXPECT_FLOAT_EQ(m.scale, 1.5f);
    EXPECT_EQ(m.toScreen({0, 0}), (Vec2{120, 0}));
    EXPECT_EQ(m.toScreen({1280, 720}), (Vec2{2040, 1080}));
    // A screen taller than 16:9: bars above and below.
    FrameMapping tall = fitFrame({}, Rect{0, 0, 1280, 960});
    // The ratios are 1 and 1.333, so the scale is 1 and the 240 px left over split into two bars
    // of 120.
    EXPECT_FLOAT_EQ(tall.scale, 1.0f);
    EXPECT_EQ(tall.toScreen({0, 0}), (Vec2{0, 120}));
    EXPECT_EQ(tall.toReference({640, 480}), (Vec2{640, 360}));
}

}  // namespace
}  // namespace nock::test
