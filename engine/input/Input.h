#pragma once
// The primary pointer: the left mouse button or the first finger, as down / held / up per tick.
// Real events (SDL), injected events and timed scripts all go through one queue, and a tick
// takes at most one press or release from it, so a press and its release never share a tick.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/input/PointerScript.h"

struct SDL_Keysym;

namespace nock {

class Engine;

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Move;
    Vec2 pixel;  // screen pixels, origin top-left
};

// The keys a desktop player expects to work; the rest are not read.
enum class Key { Escape, Return, F11 };

struct KeyEvent {
    Key key = Key::Escape;
    bool alt = false;  // an Alt key was held
};

// What happened to the window (or, on a phone, to the app).
enum class WindowEvent { FocusLost, FocusGained, Minimized, Restored, Resized };

class Input : public EngineSystem {
public:
    explicit Input(Engine& engine);

    bool pointerDown() const { return down_; }  // pressed this tick
    bool pointerHeld() const { return held_; }  // pressed now (also on the tick it went down)
    bool pointerUp() const { return up_; }      // released this tick
    Vec2 pointerPosition() const { return pos_; }
    // Through the main camera; the screen point itself when there is no camera.
    Vec2 pointerWorldPosition() const;

    // Synthetic input: applied at the next tick's input step, like a real event.
    void inject(PointerEvent e) { queue_.push_back(e); }
    void injectTap(Vec2 pixel);

    // Plays a script of timed taps and drags; its times are real seconds since the start.
    void playScript(PointerScript script);
    bool scriptFinished() const;
    // Reference pixels (1280x720 frame) to screen pixels: the frame fitted into the main
    // camera's viewport (or the whole screen without one).
    Vec2 referenceToScreen(Vec2 reference) const;

    // One finger's touch, in screen pixels; SDL's finger events come through here. The first
    // finger down is the primary pointer. A later finger that lifts near where it landed is a
    // secondary tap, which only UI buttons take: a support tapped while the first finger aims.
    void touch(PointerEvent::Type type, std::int64_t finger, Vec2 pixel);
    // The secondary taps of this tick.
    const std::vector<Vec2>& secondaryTaps() const { return secondaryTaps_; }
    static constexpr float kMaxTapTravel = 32.0f;  // pixels
    // Keys pressed this tick (no auto-repeat), and window events of this tick, in order.
    const std::vector<KeyEvent>& keysPressed() const { return keys_; }
    bool keyPressed(Key key) const;
    const std::vector<WindowEvent>& windowEvents() const { return windowEvents_; }
    bool windowMinimized() const { return minimized_; }
    bool windowFocused() const { return focused_; }
    // Synthetic keys and window events: seen at the next tick's input step, like real ones.
    void injectKey(KeyEvent e) { pendingKeys_.push_back(e); }
    void injectWindowEvent(WindowEvent e) { pendingWindow_.push_back(e); }

    // Reads SDL's mouse and touch events while a window exists (on by default).
    void setReadSdlEvents(bool on) { readSdl_ = on; }

    // EngineSystem
    void beforeUpdate() override;
    int systemOrder() const override { return -100; }

private:
    void pumpSdl();
    void playDueScript(double now);
    void applyQueue();
    void applyKeysAndWindow();
    void readKey(const SDL_Keysym& key);

    Engine& engine_;
    std::deque<PointerEvent> queue_;
    bool down_ = false;
    bool held_ = false;
    bool up_ = false;
    Vec2 pos_;
    bool readSdl_ = true;
    std::optional<std::int64_t> finger_;  // the tracked touch
    std::map<std::int64_t, Vec2> otherFingers_;  // where each later finger landed
    std::vector<Vec2> pendingSecondary_;
    std::vector<Vec2> secondaryTaps_;
    std::vector<KeyEvent> pendingKeys_, keys_;
    std::vector<WindowEvent> pendingWindow_, windowEvents_;
    bool minimized_ = false;
    bool focused_ = true;

    struct ActiveDrag {
        ScriptAction action;
    };
    PointerScript script_;
    std::size_t nextAction_ = 0;
    std::vector<ActiveDrag> drags_;
};

}  // namespace nock
