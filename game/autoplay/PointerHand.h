#pragma once
// The bot's finger: presses, moves, releases and taps fed into the engine's pointer input, where
// a person's would arrive, so every press takes the same routing (buttons first, then the
// battle field). The input applies at most one press or release a tick, so a tap's release
// lands on the tick after its press by itself.
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace nock {
class Engine;
}

namespace autoplay {

class PointerHand {
  public:
    explicit PointerHand(nock::Engine& engine) : engine_(engine) {}

    // World points, through the main camera. False when there is no camera or no input.
    bool Press(nock::Vec2 world);
    bool MoveTo(nock::Vec2 world);
    void Release();
    // Press and release on a screen pixel (a button).
    bool Tap(nock::Vec2 pixel);

    bool Held() const { return held_; }

    // World point to screen pixel through the main camera; false when there is none.
    bool ToScreen(nock::Vec2 world, nock::Vec2& pixel) const;

  private:
    bool Feed(nock::PointerEvent::Type type, nock::Vec2 pixel);

    nock::Engine& engine_;
    bool held_ = false;
    nock::Vec2 last_;  // where the finger is, in screen pixels
};

}  // namespace autoplay
