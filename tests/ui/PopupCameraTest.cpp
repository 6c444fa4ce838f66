// The popup canvas follows the scene camera, which is fitted to a 16:9 viewport with a black
// camera filling the bars.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace spine_test {
namespace {

// Checks what the popup canvas does with a scene camera: the viewport is fitted to the screen, the
// canvas is bound to the camera, and a solid black camera is added when bars are left over. Each
// test installs a render system with its own screen size before the camera reaches
// SetCameraForPopupCanvas, because the fit depends on that size. Black cameras are counted by name
// among the scene roots, leaving out objects already marked for destruction.
int CountNamed(nock::Engine& engine, const std::string& name) {
    int n = 0;
    for (nock::GameObject* root : engine.roots())
        if (root->name() == name && !root->isDestroyPending()) ++n;
    return n;
}

// The expected rectangle is in fractions of the screen. 1024x768 is narrower than 16:9, so it
// keeps its full width and uses 1024 * 9 / 16 = 576 of 768 rows: a height of 0.75 with 0.125 above
// and below.
struct ViewportCase {
    int w, h;
    nock::Viewport expected;
    int blackCameras;
};

class PopupCameraTest : public ::testing::TestWithParam<ViewportCase> {
  protected:
    // The event manager is reached through static calls and outlives a test, so handlers are
    // cleared before the canvas is built and again at the end.
    void SetUp() override {
        TheEventManager::ClearAll();
        ui = MakePopupCanvas(engine);
    }
    void TearDown() override { TheEventManager::ClearAll(); }

    nock::Camera* MakeMainCamera() {
        nock::GameObject* obj = engine.createObject("Main Camera");
        auto* cam = obj->addComponent<nock::Camera>();
        cam->setOrthographicSize(6.75f);
        return cam;
    }

    nock::Engine engine;
    TheUiManager* ui = nullptr;
};

TEST_P(PopupCameraTest, FitsTheViewportAndAddsBarsOnlyWhenNeeded) {
    const ViewportCase& c = GetParam();
    engine.setService(std::make_unique<nock::RenderSystem>(engine, nock::ScreenSize{c.w, c.h}));
    nock::Camera* cam = MakeMainCamera();
    ui->SetCameraForPopupCanvas(cam);
    const nock::Viewport& vp = cam->viewport();
    EXPECT_NEAR(vp.x, c.expected.x, 1e-5);
    EXPECT_NEAR(vp.y, c.expected.y, 1e-5);
    EXPECT_NEAR(vp.w, c.expected.w, 1e-5);
    EXPECT_NEAR(vp.h, c.expected.h, 1e-5);
    EXPECT_EQ(CountNamed(engine, TheUiManager::kBlackCameraName), c.blackCameras);
    EXPECT_EQ(ui->m_CanvasOfPopup->camera(), cam);
    EXPECT_EQ(ui->m_CanvasOfPopup->sortingOrder(), TheUiManager::kPopupCanvasOrder);

    ui->SetCameraForPopupCanvas(cam);  // twice in one scene: still one black camera at most
    EXPECT_EQ(CountNamed(engine, TheUiManager::kBlackCameraName), c.blackCameras);
}

// 2160x1080 is wider than 16:9: the picture is 1080 * 16 / 9 = 1920 wide, and 1920 / 2160 gives
// 0.888889, with the rest split evenly between the sides. The two 16:9 sizes fill the screen and
// need no black camera.
INSTANTIATE_TEST_SUITE_P(
    Screens, PopupCameraTest,
    ::testing::Values(ViewportCase{2160, 1080, {(1.0f - 0.888889f) * 0.5f, 0.0f, 0.888889f, 1.0f}, 1},
                      ViewportCase{1280, 720, {0.0f, 0.0f, 1.0f, 1.0f}, 0},
                      ViewportCase{1920, 1080, {0.0f, 0.0f, 1.0f, 1.0f}, 0},
                      ViewportCase{1024, 768, {0.0f, 0.125f, 1.0f, 0.75f}, 1},
                      ViewportCase{1080, 2160, {0.0f, (1.0f - 0.28125f) * 0.5f, 1.0f, 0.28125f}, 1}),
    [](const auto& info) {
        return "screen_" + std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
    });

TEST_F(PopupCameraTest, TheBlackCameraDrawsNothingButBlackBehindTheScene) {
    engine.setService(std::make_unique<nock::RenderSystem>(engine, nock::ScreenSize{2160, 1080}));
    ui->SetCameraForPopupCanvas(MakeMainCamera());
    nock::Camera* black = nullptr;
    for (nock::GameObject* root : engine.roots())
        if (root->name() == TheUiManager::kBlackCameraName) black = root->getComponent<nock::Camera>();
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->cullingMask(), 0u);
    EXPECT_EQ(black->clearMode(), nock::CameraClear::SolidColor);
    EXPECT_EQ(black->depth(), -3);
    const nock::Color bg = black->backgroundColor();
    EXPECT_EQ(bg.r, 0.0f);
    EXPECT_EQ(bg.g, 0.0f);
    EXPECT_EQ(bg.b, 0.0f);
    EXPECT_EQ(bg.a, 1.0f);
    EXPECT_EQ(black->gameObject().transform().position().x, 0.0f);
}

TEST_F(PopupCameraTest, TheBlackCameraStaysInItsSceneAndTheNextSceneMakesItsOwn) {
    engine.setService(std::make_unique<nock::RenderSystem>(engine, nock::ScreenSize{2160, 1080}));
    engine.scenes().add("Gameplay", [this](nock::Engine&) { ui->SetCameraForPopupCanvas(MakeMainCamera()); });
    engine.scenes().load("Gameplay");
    engine.flush();
    EXPECT_EQ(CountNamed(engine, TheUiManager::kBlackCameraName), 1);
    // After the second load a count of 2 would mean the old black camera outlived its scene, and 0
    // that the new scene got none.
    engine.scenes().load("Gameplay");
    engine.flush();
    EXPECT_EQ(CountNamed(engine, TheUiManager::kBlackCameraName), 1);
}

}  // namespace
}  // namespace spine_test
