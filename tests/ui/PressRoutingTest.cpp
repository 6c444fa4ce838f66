// A press goes to the topmost UI element first; the world only gets presses no element takes.
#include <gtest/gtest.h>

#include "UiKit.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace nock::test {
namespace {

// A field in the world and a pause button over its middle.
struct RoutingScene {
    UiWorld w;
    PressCounter* field = w.field();
    int clicks = 0;
    // 200x100 reference pixels in the middle of the screen: x 540..740, y 310..410.
    Button* pause = w.button("Pause", {0.5f, 0.5f}, {0, 0}, {200, 100}, &clicks);
};

struct PressRoutingTest : ::testing::Test, RoutingScene {};

TEST_F(PressRoutingTest, PressOnButtonClicksItAndDoesNotReachTheWorldBelow) {
    w.tap({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(field->presses, 0);
}

TEST_F(PressRoutingTest, PressBesideTheButtonReachesTheWorld) {
    w.tap({500, 360});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(field->presses, 1);
}

TEST_F(PressRoutingTest, WorldHearsThePressOnTheTickItGoesDown) {
    w.input->inject({PointerEvent::Type::Down, {100, 100}});
    w.engine.step();
    EXPECT_EQ(field->presses, 1);  // before any update of this tick would read the pointer
    EXPECT_TRUE(w.input->pointerDown());
}

struct PressCase {
    const char* name;
    std::function<void(RoutingScene&)> setup;
    Vec2 press, release;
    int clicks, worldPresses;
};

TEST(PressRoutingCases, WhoGetsThePress) {
    const PressCase cases[] = {
        {"inactive button lets the press through",
         [](RoutingScene& t) { t.pause->gameObject().setActive(false); },
         {640, 360},
         {640, 360},
         0,
         1},
        {"disabled button component still blocks, does not click",
         [](RoutingScene& t) { t.pause->setEnabled(false); },
         {640, 360},
         {640, 360},
         0,
         0},
        {"non-interactable button blocks, does not click",
         [](RoutingScene& t) { t.pause->setInteractable(false); },
         {640, 360},
         {640, 360},
         0,
         0},
        {"release away from the button does not click", [](RoutingScene&) {}, {640, 360}, {100, 100}, 0, 0},
        {"press beside, release on the button does not click",
         [](RoutingScene&) {},
         {100, 100},
         {640, 360},
         0,
         1},
        {"a label over the field does not take presses",
         [](RoutingScene& t) {
             t.w.element("Score", {0.1f, 0.1f}, {0, 0}, {300, 80})->addComponent<Text>("x");
         },
         {128, 72},
         {128, 72},
         0,
         1},
        {"a transparent image still takes presses",
         [](RoutingScene& t) {
             t.w.element("Blocker", {0, 0}, {0, 0}, {400, 400})->addComponent<Image>(Color{0, 0, 0, 0});
         },
         {100, 100},
         {100, 100},
         0,
         0},
    };
    for (const PressCase& c : cases) {
        RoutingScene t;
        c.setup(t);
        t.w.input->inject({PointerEvent::Type::Down, c.press});
        t.w.engine.step();
        t.w.input->inject({PointerEvent::Type::Move, c.release});
        t.w.input->inject({PointerEvent::Type::Up, c.release});
        t.w.engine.step();
        EXPECT_EQ(t.clicks, c.clicks) << c.name;
        EXPECT_EQ(t.field->presses, c.worldPresses) << c.name;
    }
}

TEST_F(PressRoutingTest, LaterSiblingIsOnTopAndTakesThePress) {
    int topClicks = 0;
    w.button("Over", {0.5f, 0.5f}, {0, 0}, {100, 100}, &topClicks);
    w.tap({640, 360});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 0);
    pause->transform().setAsLastSibling();  // brought to the front, as popups are
    w.tap({640, 360});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PressRoutingTest, HigherCanvasOrderIsOnTop) {
    int popupClicks = 0;
    Canvas* popups = w.engine.createObject("Popups")->addComponent<Canvas>(w.cam, 20000);
    w.button("Close", {0.5f, 0.5f}, {0, 0}, {50, 50}, &popupClicks, &popups->transform());
    w.canvas->transform().setAsLastSibling();  // hierarchy order must not matter between canvases
    w.tap({640, 360});
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PressRoutingTest, ButtonInsideAPopupGetsThePressOverTheField) {
    GameObject* popup = w.element("Popup", {0.5f, 0.5f}, {0, 0}, {600, 400});
    popup->addComponent<Image>(Color{0, 0, 0, 0.6f});
    int okClicks = 0;
    w.button("Ok", {1, 1}, {-10, -10}, {120, 60}, &okClicks, &popup->transform());
    // Popup spans x 340..940, y 160..560; "Ok" sits in its bottom-right corner.
    w.tap({930 - 60, 550 - 30});
    EXPECT_EQ(okClicks, 1);
    w.tap({400, 200});  // the popup's backdrop: taken, nothing clicked
    EXPECT_EQ(field->presses, 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PressRoutingTest, HandlersAddedDuringAClickRunFromTheNextClick) {
    int extra = 0;
    pause->onClick().addListener([&] { pause->onClick().addListener([&] { ++extra; }); });
    w.tap({640, 360});
    EXPECT_EQ(extra, 0);
    w.tap({640, 360});
    EXPECT_EQ(extra, 1);
}

TEST(PressRoutingColliderTest, WorldColliderWithoutSpriteGetsThePress) {
    UiWorld w;
    Physics2D::of(w.engine);
    GameObject* area = w.engine.createObject("TouchArea");
    area->transform().setPosition({4, 0});
    auto* box = area->addComponent<BoxCollider2D>(Vec2{4, 4});
    box->setTrigger(true);
    auto* counter = area->addComponent<PressCounter>();
    int clicks = 0;
    w.button("Pause", {0.5f, 0.5f}, {0, 0}, {200, 100}, &clicks);
    Vec2 onArea = w.cam->worldToScreenPoint({4, 0});
    w.tap(onArea);
    EXPECT_EQ(counter->presses, 1);
    w.tap(w.cam->worldToScreenPoint({-4, 0}));  // beside the collider
    EXPECT_EQ(counter->presses, 1);
    area->transform().setPosition({-4, 0});  // moved since the last physics step
    w.tap(w.cam->worldToScreenPoint({-4, 0}));
    EXPECT_EQ(counter->presses, 2);
}

}  // namespace
}  // namespace nock::test

namespace nock::test {
namespace {

// Two fingers on a phone: the first aims on the field, a second taps a button meanwhile.
TEST_F(PressRoutingTest, ASecondFingerTapsAButtonWhileTheFirstKeepsAiming) {
    using T = PointerEvent::Type;
    w.input->touch(T::Down, 1, {100, 100});
    w.engine.step();
    w.input->touch(T::Move, 1, {200, 150});
    w.input->touch(T::Down, 2, {640, 360});
    w.engine.step();
    w.input->touch(T::Up, 2, {645, 362});
    w.engine.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(field->presses, 1);  // the first finger's press only
    EXPECT_TRUE(w.input->pointerHeld());
    EXPECT_EQ(w.input->pointerPosition(), (Vec2{200, 150}));  // the aim did not jump to the tap

    // A second finger that wanders is no tap, and one on the field never reaches the world.
    w.input->touch(T::Down, 3, {640, 360});
    w.input->touch(T::Up, 3, {640 + Input::kMaxTapTravel + 5, 360});
    w.input->touch(T::Down, 4, {100, 600});
    w.input->touch(T::Up, 4, {100, 600});
    w.engine.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(field->presses, 1);

    w.input->touch(T::Up, 1, {210, 150});
    w.engine.step();
    EXPECT_TRUE(w.input->pointerUp());
    // With the first finger gone, the next touch aims again.
    w.input->touch(T::Down, 5, {300, 300});
    w.engine.step();
    EXPECT_EQ(field->presses, 2);
}

}  // namespace
}  // namespace nock::test
