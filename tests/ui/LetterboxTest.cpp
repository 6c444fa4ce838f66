// A window resized after the battle camera was fitted keeps the world, and the popups' dimmer,
// inside the 16:9 band, with black bars around it.
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "game/content/scenes/PopupCanvas.h"
#include "render/RenderKit.h"

namespace spine_test {
namespace {

using nock::test::countNear;
using nock::test::near;
using nock::test::pixelAt;

struct ResizeCase {
    int w, h;
};

class Letterbox : public ::testing::TestWithParam<ResizeCase> {
  protected:
    void SetUp() override { TheEventManager::ClearAll(); }
    void TearDown() override { TheEventManager::ClearAll(); }
    nock::test::HeadlessWorld world;
};

TEST_P(Letterbox, AResizedWindowKeepsTheWorldAndTheDimmerInsideTheBand) {
    const nock::Color field{0.2f, 0.7f, 0.3f, 1.0f};
    nock::Camera* cam = world.camera(6.75f, field);
    world.sprite("field", nock::test::square(40.0f, field), {0, 0});
    auto* ui = CreatePopupCanvas(world.engine)->getComponent<TheUiManager>();
    ui->SetCameraForPopupCanvas(cam);  // at 1280x720: the whole window

    const ResizeCase c = GetParam();
    world.render->setScreenSize({c.w, c.h});
    const nock::Viewport expected = nock::letterbox({c.w, c.h});
    EXPECT_EQ(cam->viewport(), expected);
    const nock::Rect band = cam->pixelRect();
    EXPECT_NEAR(band.w / band.h, 16.0f / 9.0f, 0.01f);

    ui->ShowPopup(TheUiManager::POP_UP::pause);
    nock::test::Pixels frame = world.frame();
    ASSERT_TRUE(frame);
    const int bx0 = static_cast<int>(band.x), by0 = static_cast<int>(band.y);
    const int bx1 = static_cast<int>(band.x + band.w), by1 = static_cast<int>(band.y + band.h);
    // The bars: nothing of the world and nothing of the dimmer.
    const nock::Color black{0, 0, 0, 1};
    const int barPixels = c.w * c.h - (bx1 - bx0) * (by1 - by0);
    EXPECT_GE(countNear(frame.get(), black, 0, 0, c.w, c.h, 2), barPixels - 2 * (c.w + c.h));
    // Inside the band, near its edge: the field under the dimmer.
    const nock::test::Rgba inside = pixelAt(frame.get(), bx0 + 4, by0 + 4);
    EXPECT_FALSE(near(inside, black, 2));
    EXPECT_FALSE(near(inside, field, 8)) << "the dimmer does not reach the band's corner";
}

INSTANTIATE_TEST_SUITE_P(Windows, Letterbox,
                         ::testing::Values(ResizeCase{1600, 720}, ResizeCase{1280, 960},
                                           ResizeCase{720, 1280}, ResizeCase{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace spine_test
