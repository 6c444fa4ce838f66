// The loading cover: per-frame fade in, the old popups hidden once it is opaque, fade out and
// self-hide, all without popup events and whatever the time scale.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "game/ui/Loading.h"

namespace spine_test {
namespace {

struct LoadingCoverTest : ::testing::Test {
    void SetUp() override {
        TheEventManager::ClearAll();
        ui = MakePopupCanvas(engine, [this](nock::GameObject& p, POP_UP kind) {
            if (kind != POP_UP::loading) return;
            image = p.addComponent<nock::Image>(nock::Color{0, 0, 0, 0});
            cover = p.addComponent<Loading>();
            cover->fSpeed = 0.1f;
        });
        events.subscribe();
    }
    void TearDown() override { TheEventManager::ClearAll(); }

    nock::Engine engine;
    PopupEvents events;
    TheUiManager* ui = nullptr;
    nock::Image* image = nullptr;
    Loading* cover = nullptr;
};

TEST_F(LoadingCoverTest, FadesInHidesTheOldPopupsFadesOutAndHidesItself) {
    ui->ShowPopup(POP_UP::pause);
    engine.time().setTimeScale(0.0f);  // the paused battle must not hold the cover
    events.shown = 0;
    ui->ShowPopup(POP_UP::loading);
    EXPECT_TRUE(cover->bFadeIn);
    EXPECT_FALSE(Loading::bDone);

    engine.step();  // 0.35
    engine.step();  // 0.70
    EXPECT_NEAR(image->color().a, 0.70f, 1e-4);
    EXPECT_TRUE(ui->isShowing(POP_UP::pause));
    engine.step();  // 1.05: opaque
    EXPECT_FALSE(cover->bFadeIn);
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
    EXPECT_EQ(events.hidden, 0);  // HideAll is silent

    for (int i = 0; i < 10; ++i) engine.step();  // 1.05 - 10 * 0.1 = 0.05
    EXPECT_TRUE(ui->isShowing(POP_UP::loading));
    engine.step();  // -0.05: gone
    EXPECT_FALSE(ui->isShowing(POP_UP::loading));
    EXPECT_TRUE(Loading::bDone);
    EXPECT_EQ(events.shown, 0);
    EXPECT_EQ(events.hidden, 0);
    EXPECT_NEAR(cover->_color.a, -0.05f, 1e-4);
}

TEST_F(LoadingCoverTest, ANewFadeStartsFromWhereTheLastOneEnded) {
    ui->ShowPopup(POP_UP::loading);
    for (int i = 0; i < 14; ++i) engine.step();
    ASSERT_FALSE(ui->isShowing(POP_UP::loading));
    const float left = cover->_color.a;
    ui->ShowPopup(POP_UP::loading);
    engine.step();
    EXPECT_NEAR(cover->_color.a, left + 0.35f, 1e-4);
}

}  // namespace
}  // namespace spine_test

namespace spine_test {
namespace {

TEST_F(LoadingCoverTest, ShownAgainWhileFadingOutItCoversAndHidesThePopupsAgain) {
    ui->ShowPopup(POP_UP::loading);
    for (int i = 0; i < 4; ++i) engine.step();  // opaque, then fading out
    ASSERT_FALSE(cover->bFadeIn);
    ASSERT_TRUE(ui->isShowing(POP_UP::loading));
    ui->ShowPopup(POP_UP::pause);  // the next scene's dialog, then at once another load
    ui->ShowPopup(POP_UP::loading);
    EXPECT_TRUE(cover->bFadeIn);
    for (int i = 0; i < 3; ++i) engine.step();
    EXPECT_FALSE(ui->isShowing(POP_UP::pause));
}

}  // namespace
}  // namespace spine_test
