// The game controller as the engine reads it: plugging in and out (the first pad plugged in is
// read, the next takes over), buttons pressed and held, the sticks' dead zone, bad axis values,
// and Start standing in for Escape. Events go in through the same path SDL's do.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Core.h"
#include "engine/input/Input.h"

namespace {

using nock::Input;
using nock::Key;
using nock::PadAxis;
using nock::PadButton;
using nock::PadEvent;
using T = PadEvent::Type;

class Gamepad : public ::testing::Test {
  protected:
    void SetUp() override {
        input = &engine.setService<Input>(std::make_unique<Input>(engine));
        input->setReadSdlEvents(false);
    }
    void Send(PadEvent e) { input->injectPad(e); }
    void Plug(int id) { Send({T::Connected, id}); }
    void Unplug(int id) { Send({T::Disconnected, id}); }
    void Button(int id, PadButton b, bool down) { Send({T::Button, id, b, down}); }
    void Axis(int id, PadAxis a, float v) {
        PadEvent e{T::Axis, id};
        e.axis = a;
        e.value = v;
        Send(e);
    }
    const nock::PadState& Pad() const { return input->pad(); }

    nock::Engine engine;
    Input* input = nullptr;
};

TEST_F(Gamepad, HotPlugReadsTheFirstPadAndHandsOverWhenItGoes) {
    EXPECT_FALSE(Pad().connected());
    Plug(7);
    Plug(9);
    engine.step();
    EXPECT_TRUE(Pad().connected());
    EXPECT_TRUE(Pad().connectedThisTick());
    EXPECT_EQ(Pad().activePad(), 7);
    // The second pad's buttons are not read while the first is in.
    Button(9, PadButton::A, true);
    Button(7, PadButton::B, true);
    engine.step();
    EXPECT_FALSE(Pad().connectedThisTick());
    EXPECT_FALSE(Pad().buttonHeld(PadButton::A));
    EXPECT_TRUE(Pad().buttonHeld(PadButton::B));
    // Pulled out with B held: the pad that takes over starts from rest.
    Unplug(7);
    engine.step();
    EXPECT_TRUE(Pad().disconnectedThisTick());
    EXPECT_EQ(Pad().activePad(), 9);
    EXPECT_FALSE(Pad().buttonHeld(PadButton::B));
    Unplug(9);
    Unplug(9);  // a second removal of the same pad changes nothing
    engine.step();
    EXPECT_FALSE(Pad().connected());
    EXPECT_EQ(Pad().activePad(), -1);
}

TEST_F(Gamepad, APressCountsOnItsTickAndTheHoldUntilTheRelease) {
    Plug(1);
    Button(1, PadButton::LeftShoulder, true);
    engine.step();
    EXPECT_TRUE(Pad().buttonPressed(PadButton::LeftShoulder));
    EXPECT_TRUE(Pad().buttonHeld(PadButton::LeftShoulder));
    engine.step();
    EXPECT_FALSE(Pad().buttonPressed(PadButton::LeftShoulder));
    EXPECT_TRUE(Pad().buttonHeld(PadButton::LeftShoulder));
    Button(1, PadButton::LeftShoulder, false);
    engine.step();
    EXPECT_FALSE(Pad().buttonHeld(PadButton::LeftShoulder));
    EXPECT_EQ(input->lastDevice(), nock::InputDevice::Gamepad);
}

struct AxisCase {
    const char* name;
    float raw;
    float read;
};

class GamepadAxis : public Gamepad, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(GamepadAxis, TheDeadZoneIsCutOutAndBadValuesReadAsRest) {
    Plug(1);
    Axis(1, PadAxis::LeftX, GetParam().raw);
    engine.step();
    EXPECT_NEAR(Pad().axis(PadAxis::LeftX), GetParam().read, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GamepadAxis,
    ::testing::Values(AxisCase{"rest", 0.0f, 0.0f}, AxisCase{"drift", 0.15f, 0.0f},
                      AxisCase{"edge_of_dead_zone", -0.2f, 0.0f}, AxisCase{"half", 0.6f, 0.5f},
                      AxisCase{"full_left", -1.0f, -1.0f}, AxisCase{"over_range", 3.0f, 1.0f},
                      AxisCase{"nan", std::numeric_limits<float>::quiet_NaN(), 0.0f},
                      AxisCase{"infinite", std::numeric_limits<float>::infinity(), 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gamepad, StartIsEscapeAndKeysKeepTheirHoldUntilReleased) {
    Plug(1);
    Button(1, PadButton::Start, true);
    engine.step();
    EXPECT_TRUE(input->keyPressed(Key::Escape));
    input->injectKey({Key::Space});
    engine.step();
    EXPECT_FALSE(input->keyPressed(Key::Escape));
    EXPECT_TRUE(input->keyPressed(Key::Space));
    EXPECT_TRUE(input->keyHeld(Key::Space));
    EXPECT_EQ(input->lastDevice(), nock::InputDevice::Keyboard);
    engine.step();
    EXPECT_FALSE(input->keyPressed(Key::Space));
    EXPECT_TRUE(input->keyHeld(Key::Space));
    input->injectKey({Key::Space, false, true});
    engine.step();
    EXPECT_FALSE(input->keyHeld(Key::Space));
    EXPECT_TRUE(input->keysPressed().empty());  // a release is no press
    // A key held when the window loses focus never sends its release.
    input->injectKey({Key::Left});
    engine.step();
    input->injectWindowEvent(nock::WindowEvent::FocusLost);
    engine.step();
    EXPECT_FALSE(input->keyHeld(Key::Left));
}

}  // namespace
