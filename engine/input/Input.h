#pragma once
// The primary pointer: the left mouse button or the first finger, as down / held / up per tick.
// Real events (SDL), injected events and timed scripts all go through one queue, and a tick
// takes at most one press or release from it, so a press and its release never share a tick.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/input/Gamepad.h"
#include "engine/input/PointerScript.h"

struct SDL_Keysym;
union SDL_Event;

namespace nock {

class Engine;

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Move;
    Vec2 pixel;  // screen pixels, origin top-left
};

// The keys a desktop player expects to work; the rest are not read.
enum class Key {
    Escape,
    Return,
    F11,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Space,
    Num1,
    Num2,
    Num3,
    Num4,
    R,
    Count
};

struct KeyEvent {
    Key key = Key::Escape;
    bool alt = false;       // an Alt key was held
    bool released = false;  // the key went up (keysPressed lists only presses)
};

// What the player touched last, for wording hints to fit the hand on it.
enum class InputDevice { Mouse, Touch, Keyboard, Gamepad };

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

    // Plays a script of timed input; its times are real seconds since the start or its last wait.
    void playScript(PointerScript script);
    bool scriptFinished() const;
    // What a script's "wait NAME" and "run NAME" mean; the program defines them. An outside
    // condition waits for an answer from outside the run (a server): while a headless run waits
    // on one, each tick also sleeps a little wall-clock time, so the virtual clock does not race
    // ahead of the answer by thousands of ticks; when it holds, the generator restarts from the
    // run's seed, so a run with --seed goes on the same however long the answer took.
    void defineScriptCondition(const std::string& name, std::function<bool()> holds, bool outside = false);
    void defineScriptCommand(const std::string& name, std::function<void()> run);
    static constexpr double kOutsideWaitSleepSeconds = 0.002;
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
    bool keyHeld(Key key) const { return key != Key::Count && keysHeld_[static_cast<std::size_t>(key)]; }
    // The game controller read this tick (see Gamepad.h).
    const PadState& pad() const { return pad_; }
    void injectPad(PadEvent e) { pendingPad_.push_back(e); }
    InputDevice lastDevice() const { return lastDevice_; }
    const std::vector<WindowEvent>& windowEvents() const { return windowEvents_; }
    bool windowMinimized() const { return minimized_; }
    bool windowFocused() const { return focused_; }
    // Synthetic keys and window events: seen at the next tick's input step, like real ones.
    void injectKey(KeyEvent e) { pendingKeys_.push_back(e); }
    void injectWindowEvent(WindowEvent e) { pendingWindow_.push_back(e); }

    // Text typed this tick (UTF-8) while text input is on; each '\b' stands for one Backspace.
    // On a phone, turning it on shows the on-screen keyboard.
    const std::string& typedText() const { return text_; }
    void setTextInput(bool on);
    bool textInput() const { return textInput_; }
    void injectText(const std::string& text) { pendingText_ += text; }

    // Reads SDL's mouse and touch events while a window exists (on by default).
    void setReadSdlEvents(bool on) { readSdl_ = on; }

    // EngineSystem
    void beforeUpdate() override;
    int systemOrder() const override { return -100; }

  private:
    void pumpSdl();
    void playDueScript(double now);
    // Plays one non-pointer action; false when the script must stop (it has failed or quit).
    bool playAction(const ScriptAction& a, double now);
    bool waitHolds(const ScriptAction& a, double now);
    void failScript(const ScriptAction& a, const std::string& what);
    void applyQueue();
    void applyKeysAndWindow();
    void applyPad();
    void readKey(const SDL_Keysym& key, bool released);
    bool readPadEvent(const SDL_Event& ev);  // true when it was a controller event
    void openPads();

    Engine& engine_;
    std::deque<PointerEvent> queue_;
    bool down_ = false;
    bool held_ = false;
    bool up_ = false;
    Vec2 pos_;
    bool readSdl_ = true;
    std::optional<std::int64_t> finger_;         // the tracked touch
    std::map<std::int64_t, Vec2> otherFingers_;  // where each later finger landed
    std::vector<Vec2> pendingSecondary_;
    std::vector<Vec2> secondaryTaps_;
    std::vector<KeyEvent> pendingKeys_, keys_;
    std::string pendingText_, text_;
    bool textInput_ = false;
    std::vector<WindowEvent> pendingWindow_, windowEvents_;
    bool minimized_ = false;
    bool focused_ = true;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysHeld_{};
    std::vector<PadEvent> pendingPad_;
    PadState pad_;
    bool padsOpened_ = false;
    InputDevice lastDevice_ = InputDevice::Mouse;

    struct ActiveDrag {
        ScriptAction action;
        double start = 0;  // its stretch's start
    };
    struct Condition {
        std::function<bool()> holds;
        bool outside = false;
    };
    PointerScript script_;
    std::size_t nextAction_ = 0;
    double stretchStart_ = 0;             // real time at which the current stretch began
    std::optional<double> waitingSince_;  // the current wait began at this real time
    bool scriptStopped_ = false;
    std::vector<ActiveDrag> drags_;
    std::map<std::string, Condition> conditions_;
    std::map<std::string, std::function<void()>> commands_;
};

}  // namespace nock
