#pragma once
// One game controller as the game reads it: SDL's game-controller layout (an Xbox-style pad),
// buttons pressed this tick and held now, sticks and triggers. Several may be plugged in; the
// one plugged in first is read, and when it goes the next one takes over. Real devices (SDL)
// and injected events go through the same path.
#include <array>
#include <cstdint>
#include <vector>

namespace nock {

enum class PadButton {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    Back,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Sticks read -1..1 (y down, as SDL reports it); triggers read 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct PadEvent {
    enum class Type { Connected, Disconnected, Button, Axis };
    Type type = Type::Connected;
    std::int32_t pad = 0;  // the device's id (SDL's joystick instance id)
    PadButton button = PadButton::A;
    bool pressed = false;
    PadAxis axis = PadAxis::LeftX;
    float value = 0.0f;
};

class PadState {
  public:
    static constexpr float kDeadZone = 0.2f;

    bool connected() const { return !pads_.empty(); }
    std::int32_t activePad() const { return connected() ? pads_.front() : -1; }
    bool buttonHeld(PadButton b) const { return held_[index(b)]; }
    bool buttonPressed(PadButton b) const { return pressed_[index(b)]; }  // this tick
    // The axis with its dead zone cut out: 0 inside it, rising to ±1 at the edge.
    float axis(PadAxis a) const;
    float rawAxis(PadAxis a) const { return axes_[static_cast<std::size_t>(a)]; }
    // A pad came or went this tick.
    bool connectedThisTick() const { return plugged_; }
    bool disconnectedThisTick() const { return unplugged_; }

    // One tick's events, in order.
    void apply(const std::vector<PadEvent>& events);

  private:
    static std::size_t index(PadButton b) { return static_cast<std::size_t>(b); }
    void clearState();

    std::vector<std::int32_t> pads_;  // connected, in plug-in order
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> held_{}, pressed_{};
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes_{};
    bool plugged_ = false, unplugged_ = false;
};

}  // namespace nock
