/*
 * Gathers input from SDL, from the inject calls and from a playing script into pending queues,
 * then turns them into per-tick state once a tick in beforeUpdate. SDL is read first and the
 * script played second, both through the same inject functions, so the apply steps that follow
 * treat their events alike. Pointer events may stay queued over several ticks, while keys, window
 * events, pad events and text are drained whole each tick. A script advances on real time through
 * its list of actions, keeps running drags in a list of their own and stops for good on a quit or
 * a failure.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace nock {

// playAction casts a name's index in kScriptKeys straight to Key, so both lists must grow together
// and in the same order. The assertion compares only their lengths.
static_assert(std::size(kScriptKeys) == static_cast<std::size_t>(Key::Count), "a script names every key, in order");

Input::Input(Engine& engine) : engine_(engine) {}

Vec2 Input::pointerWorldPosition() const {
    RenderSystem* rs = engine_.service<RenderSystem>();
    Camera* cam = rs ? rs->mainCamera() : nullptr;
    return cam ? cam->screenToWorldPoint(pos_) : pos_;
}

// Both events are queued at once, but applyQueue takes one transition a tick: the press shows on
// one tick and the release on a later one.
void Input::injectTap(Vec2 pixel) {
    inject({PointerEvent::Type::Down, pixel});
    inject({PointerEvent::Type::Up, pixel});
}

// Starts the script's clock at the current real time and forgets the place, wait and drags of any
// former script. The defined conditions and commands stay, since they belong to the program and
// not to the script.
void Input::playScript(PointerScript script) {
    script_ = std::move(script);
    nextAction_ = 0;
    stretchStart_ = engine_.time().realtimeAsDouble();
    waitingSince_.reset();
    scriptStopped_ = false;
    drags_.clear();
}

// The last action may be a drag that is still moving, so running out of actions is not enough.
// Also true when no script has been given, as the action list is then empty.
bool Input::scriptFinished() const {
    return scriptStopped_ || (nextAction_ >= script_.actions.size() && drags_.empty());
}

// Defining a name again replaces its former meaning. Names are looked up only when the action is
// reached, so a definition may come after playScript.
void Input::defineScriptCondition(const std::string& name, std::function<bool()> holds, bool outside) {
    conditions_[name] = {std::move(holds), outside};
}

void Input::defineScriptCommand(const std::string& name, std::function<void()> run) { commands_[name] = std::move(run); }

Vec2 Input::referenceToScreen(Vec2 ref) const {
    RenderSystem* rs = engine_.service<RenderSystem>();
    ScreenSize screen = rs ? rs->screenSize() : ScreenSize{};
    Camera* cam = rs ? rs->mainCamera() : nullptr;
    // The camera's viewport is read on each call, so a drag that spans a change of window size is
    // mapped afresh with every move.
    Rect px = cam ? cam->pixelRect() : Rect{0, 0, static_cast<float>(screen.w), static_cast<float>(screen.h)};
    return fitFrame({}, px).toScreen(ref);
}

// The order matters. SDL and the script fill the queues before they are applied, so their events
// count on this very tick. applyPad must follow applyKeysAndWindow, which clears keys_ and would
// wipe the Escape that a pad's Start adds.
void Input::beforeUpdate() {
    if (readSdl_ && SDL_WasInit(SDL_INIT_VIDEO)) pumpSdl();
    playDueScript(engine_.time().realtimeAsDouble());
    applyQueue();
    applyKeysAndWindow();
    applyPad();
    text_ = std::move(pendingText_);
    // A moved-from string has no promised content, so it is cleared before the next tick's text is
    // appended.
    pendingText_.clear();
}

void Input::setTextInput(bool on) {
    // SDL is called only when the state really changes, so callers may repeat the same request
    // every tick.
    if (on == textInput_) return;
    textInput_ = on;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

bool Input::keyPressed(Key key) const {
    for (const KeyEvent& e : keys_)
        if (e.key == key) return true;
    return false;
}

// Turns the pending keys and window events into this tick's lists and the lasting held, focused
// and minimized flags.
void Input::applyKeysAndWindow() {
    keys_.clear();
    for (const KeyEvent& e : pendingKeys_) {
        // Key::Count marks an unknown key and would index one past the end of keysHeld_.
        if (e.key == Key::Count) continue;
        // Events are applied in order, so a press and release queued together leave the key in
        // keys_ but not held. A script's key therefore shows in keyPressed and never in keyHeld.
        keysHeld_[static_cast<std::size_t>(e.key)] = !e.released;
        if (!e.released) keys_.push_back(e);
        lastDevice_ = InputDevice::Keyboard;
    }
    pendingKeys_.clear();
    // Keys let go while the window was away never send their release.
    for (WindowEvent e : pendingWindow_)
        if (e == WindowEvent::FocusLost) keysHeld_.fill(false);
    // After the swap pendingWindow_ holds last tick's events, which the clear drops. The two
    // vectors trade buffers this way instead of allocating anew.
    windowEvents_.swap(pendingWindow_);
    pendingWindow_.clear();
    for (WindowEvent e : windowEvents_) {
        switch (e) {
            case WindowEvent::FocusLost:
                focused_ = false;
                break;
            case WindowEvent::FocusGained:
                focused_ = true;
                break;
            case WindowEvent::Minimized:
                minimized_ = true;
                break;
            case WindowEvent::Restored:
                minimized_ = false;
                break;
            case WindowEvent::Resized:
                break;
        }
    }
}

void Input::applyPad() {
    pad_.apply(pendingPad_);
    for (const PadEvent& e : pendingPad_) {
        // Small stick drift inside the dead zone must not switch lastDevice_ to the gamepad while
        // the player uses something else.
        const bool moved = e.type == PadEvent::Type::Axis && std::abs(e.value) > PadState::kDeadZone;
        if ((e.type == PadEvent::Type::Button && e.pressed) || moved) lastDevice_ = InputDevice::Gamepad;
    }
    pendingPad_.clear();
    // A pad's Start is its Escape: pause in a battle, back out of a dialog.
    if (pad_.buttonPressed(PadButton::Start)) keys_.push_back({Key::Escape});
}

void Input::openPads() {
    // Set before the attempt, so a failure is logged once and not tried again every tick.
    padsOpened_ = true;
    // Pads already plugged in announce themselves as added, like ones plugged in later.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        logLine(std::string("input: no game controllers: ") + SDL_GetError());
}

namespace {

// Buttons without a counterpart become PadButton::Count; the event is still injected with that
// value.
PadButton PadButtonOf(std::uint8_t b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return PadButton::Count;
    }
}

PadAxis PadAxisOf(std::uint8_t a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::RightTrigger;
        default:
            return PadAxis::Count;
    }
}

}  // namespace

// Handles controller events and returns true for them, even when a pad could not be opened, so
// that pumpSdl looks no further at the event.
bool Input::readPadEvent(const SDL_Event& ev) {
    using T = PadEvent::Type;
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here; the pad is known by its instance id from now on.
            SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which);
            if (!pad) {
                logLine(std::string("input: cannot open game controller: ") + SDL_GetError());
                return true;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            logLine(std::string("input: game controller connected: ") +
                    (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
            injectPad({T::Connected, id});
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal `which` is already the instance id, unlike on adding, so it finds the
            // open pad directly. The Disconnected event is sent even if no pad is found.
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(ev.cdevice.which))
                SDL_GameControllerClose(pad);
            logLine("input: game controller disconnected");
            injectPad({T::Disconnected, ev.cdevice.which});
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            injectPad({T::Button, ev.cbutton.which, PadButtonOf(ev.cbutton.button),
                       ev.type == SDL_CONTROLLERBUTTONDOWN});
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            PadEvent e{T::Axis, ev.caxis.which};
            e.axis = PadAxisOf(ev.caxis.axis);
            // Scales SDL's signed 16-bit value: 32767 becomes 1.0 and 16384 about 0.5.
            e.value = static_cast<float>(ev.caxis.value) / 32767.0f;
            injectPad(e);
            return true;
        }
        default:
            return false;
    }
}

// Plays the actions that are due, then moves the running drags. Since the loop goes on after a
// wait that held, actions at 0 seconds of the next stretch play on the same tick. The tiny 1e-9
// allowance keeps rounding in the subtraction from delaying an action by a tick.
void Input::playDueScript(double now) {
    while (!scriptStopped_ && nextAction_ < script_.actions.size() &&
           script_.actions[nextAction_].at <= now - stretchStart_ + 1e-9) {
        const ScriptAction& a = script_.actions[nextAction_];
        const bool go = a.kind == ScriptAction::Kind::Wait ? waitHolds(a, now) : playAction(a, now);
        if (!go) break;  // a wait that does not hold yet holds the stretch after it too
        ++nextAction_;
    }
    if (scriptStopped_) return;
    using T = PointerEvent::Type;
    for (auto it = drags_.begin(); it != drags_.end();) {
        const ScriptAction& a = it->action;
        // Progress runs from 0 to 1 over the drag. With a start of 10, `at` 2 and a duration of
        // 0.5, a time of 12.25 gives 0.5, so a drag from (100, 500) to (400, 300) is at (250,
        // 400). A duration of zero ends at once and avoids the division.
        double t = a.duration > 0 ? std::clamp((now - it->start - a.at) / a.duration, 0.0, 1.0) : 1.0;
        inject({T::Move, referenceToScreen(Vec2::lerp(a.from, a.to, static_cast<float>(t)))});
        if (t >= 1.0) {
            // The move to the end point was queued just before, so the pointer arrives there
            // before it is released.
            inject({T::Up, referenceToScreen(a.to)});
            it = drags_.erase(it);
        } else {
            ++it;
        }
    }
}

void Input::touch(PointerEvent::Type type, std::int64_t finger, Vec2 pixel) {
    using T = PointerEvent::Type;
    // The tracked finger passes on everything it does, and lifting it frees the place of primary
    // pointer.
    if (finger_ == finger) {
        if (type == T::Up) finger_.reset();
        inject({type, pixel});
        return;
    }
    // A new finger becomes primary only when no other touches the screen. If the first finger
    // lifts while a second stays down, the second does not take over, and neither does a third
    // that lands meanwhile.
    if (type == T::Down && !finger_ && otherFingers_.empty()) {
        finger_ = finger;
        inject({T::Down, pixel});
        lastDevice_ = InputDevice::Touch;
        return;
    }
    const auto other = otherFingers_.find(finger);
    if (type == T::Down) {
        otherFingers_[finger] = pixel;
    } else if (type == T::Up && other != otherFingers_.end()) {
        // Distance is measured from landing to lifting, whatever path lay between. Landing at
        // (100, 100) and lifting at (120, 120) is about 28 pixels and counts as a tap; lifting at
        // (130, 130) is about 42 and does not.
        if ((pixel - other->second).length() <= kMaxTapTravel) pendingSecondary_.push_back(pixel);
        otherFingers_.erase(other);
    }
}

// Returns true once the condition holds, which lets playDueScript go on. False means either ask
// again next tick or, after failScript, that the script has stopped.
bool Input::waitHolds(const ScriptAction& a, double now) {
    auto found = conditions_.find(a.name);
    if (found == conditions_.end()) {
        failScript(a, "no condition named \"" + a.name + "\"");
        return false;
    }
    // A wait begins once the drags before it have ended: a tap must not race its own screen.
    if (!drags_.empty()) return false;
    // The time-out counts from the first tick on which the wait could be tested, so time spent on
    // earlier drags is not charged to it.
    if (!waitingSince_) waitingSince_ = now;
    if (found->second.holds()) {
        waitingSince_.reset();
        // Times of the next stretch count from here: if the wait holds at real time 17.3, an
        // action at 1.0 plays at 18.3.
        stretchStart_ = now;
        // However many ticks the answer took, the run goes on from the same generator state.
        if (found->second.outside) engine_.random().seed(engine_.config().seed);
        return true;
    }
    // Tested after the condition, so one that holds on the very tick the time runs out still
    // succeeds.
    if (now - *waitingSince_ > a.timeout) {
        failScript(a, "\"" + a.name + "\" did not hold within " + std::to_string(a.timeout) + " s");
        return false;
    }
    if (found->second.outside && !engine_.time().wallClock())
        std::this_thread::sleep_for(std::chrono::duration<double>(kOutsideWaitSleepSeconds));
    return false;
}

bool Input::playAction(const ScriptAction& a, double now) {
    using K = ScriptAction::Kind;
    using T = PointerEvent::Type;
    const Vec2 p = referenceToScreen(a.from);
    switch (a.kind) {
        case K::Tap: injectTap(p); return true;
        case K::Down: inject({T::Down, p}); return true;
        case K::Move: inject({T::Move, p}); return true;
        case K::Up: inject({T::Up, p}); return true;
        case K::Drag:
            inject({T::Down, p});
            // Only the press is sent here. playDueScript sends the moves and the release, starting
            // on this same tick, and needs the stretch's start to turn the action's time into real
            // time.
            drags_.push_back({a, stretchStart_});
            return true;
        case K::Key: {
            const auto* found = std::find(std::begin(kScriptKeys), std::end(kScriptKeys), std::string_view(a.name));
            // The index in kScriptKeys is the Key value: "F11" is at index 2, which is Key::F11. A
            // name not found gives Key::Count, which applyKeysAndWindow skips.
            const auto key = static_cast<Key>(found - std::begin(kScriptKeys));
            injectKey({key, a.alt});
            injectKey({key, a.alt, true});  // let go at once: a script's key is a press, not a hold
            return true;
        }
        case K::Shot:
            if (RenderSystem* rs = engine_.service<RenderSystem>()) rs->screenshots().addAt(now, a.name);
            return true;
        case K::Run: {
            auto found = commands_.find(a.name);
            if (found == commands_.end()) {
                failScript(a, "no command named \"" + a.name + "\"");
                return false;
            }
            found->second();
            return true;
        }
        case K::Quit:
            logLine("script: quit at line " + std::to_string(a.line));
            scriptStopped_ = true;
            engine_.quit(0);
            // Returning false leaves the action unconsumed, but scriptStopped_ keeps it from being
            // played again.
            return false;
        case K::Wait: return true;
    }
    return true;
}

// Stops the script and asks the engine to quit with code 1, so that a run from outside can tell a
// failed script from its own quit, which uses 0.
void Input::failScript(const ScriptAction& a, const std::string& what) {
    logLine("script line " + std::to_string(a.line) + ": " + what + "; stopping");
    scriptStopped_ = true;
    engine_.quit(1);
}

// Takes events up to the second change of the button. With Down, Move, Up, Down queued, one tick
// takes the Down and the Move, the next the Up, and a third the last Down.
void Input::applyQueue() {
    secondaryTaps_.clear();
    secondaryTaps_.swap(pendingSecondary_);
    down_ = up_ = false;
    bool changed = false;
    while (!queue_.empty()) {
        PointerEvent e = queue_.front();
        // A Down while already held, or an Up while not, changes no state and only moves the
        // pointer.
        bool press = e.type == PointerEvent::Type::Down && !held_;
        bool release = e.type == PointerEvent::Type::Up && held_;
        if ((press || release) && changed) break;  // the next transition waits for the next tick
        queue_.pop_front();
        pos_ = e.pixel;
        if (press) {
            held_ = down_ = changed = true;
        } else if (release) {
            held_ = false;
            up_ = changed = true;
        }
    }
}

void Input::pumpSdl() {
    if (!padsOpened_) openPads();
    RenderSystem* rs = engine_.service<RenderSystem>();
    ScreenSize out = rs ? rs->screenSize() : ScreenSize{};
    ScreenSize points = rs && rs->target() ? rs->target()->windowPoints() : out;
    int ww = points.w, wh = points.h;
    // Mouse positions come in window points, while the game works in output pixels. With 1280
    // points across 2560 pixels the factor is 2, so x = 100 becomes 200. An empty window size
    // falls back to 1 instead of dividing by zero.
    float sx = ww > 0 ? static_cast<float>(out.w) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(out.h) / static_cast<float>(wh) : 1.0f;
    auto fromWindow = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    };
    // SDL gives finger positions as fractions of the window, so they are multiplied by the pixel
    // size and not by the point factors.
    auto fromTouch = [&](float x, float y) {
        return Vec2{x * static_cast<float>(out.w), y * static_cast<float>(out.h)};
    };
    using T = PointerEvent::Type;
    using W = WindowEvent;

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (readPadEvent(ev)) continue;
        switch (ev.type) {
            case SDL_QUIT:
                engine_.quit(0);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches come as finger events; SDL's mouse copies of them would press twice.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                inject(
                    {ev.type == SDL_MOUSEBUTTONDOWN ? T::Down : T::Up, fromWindow(ev.button.x, ev.button.y)});
                lastDevice_ = InputDevice::Mouse;
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    inject({T::Move, fromWindow(ev.motion.x, ev.motion.y)});
                break;
            case SDL_FINGERDOWN:
                touch(T::Down, ev.tfinger.fingerId, fromTouch(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                touch(T::Move, ev.tfinger.fingerId, fromTouch(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERUP:
                touch(T::Up, ev.tfinger.fingerId, fromTouch(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_KEYDOWN:
                // Backspace yields no SDL_TEXTINPUT event, so it is added by hand. This comes
                // before the repeat test so that holding the key keeps deleting.
                if (textInput_ && ev.key.keysym.sym == SDLK_BACKSPACE) pendingText_ += '\b';
                if (!ev.key.repeat) readKey(ev.key.keysym, false);
                break;
            case SDL_TEXTINPUT:
                if (textInput_) pendingText_ += ev.text.text;
                break;
            case SDL_KEYUP:
                readKey(ev.key.keysym, true);
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        injectWindowEvent(W::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        injectWindowEvent(W::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        injectWindowEvent(W::Minimized);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        injectWindowEvent(W::Restored);
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                        injectWindowEvent(W::Minimized);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        injectWindowEvent(W::Resized);
                        break;
                    default:
                        break;
                }
                break;
            // A phone sends the app to the background instead.
            case SDL_APP_WILLENTERBACKGROUND:
                injectWindowEvent(W::Minimized);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                injectWindowEvent(W::Restored);
                break;
            default:
                break;
        }
    }
}

namespace {

// Maps by key symbol, not by position on the keyboard. Keypad digits and Enter share the values of
// the main keys, and Key::Count means the key is not read.
Key KeyOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // AC_BACK: a phone's back button
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_F11:
            return Key::F11;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_1:
        case SDLK_KP_1:
            return Key::Num1;
        case SDLK_2:
        case SDLK_KP_2:
            return Key::Num2;
        case SDLK_3:
        case SDLK_KP_3:
            return Key::Num3;
        case SDLK_4:
        case SDLK_KP_4:
            return Key::Num4;
        case SDLK_r:
            return Key::R;
        default:
            return Key::Count;
    }
}

}  // namespace

void Input::readKey(const SDL_Keysym& key, bool released) {
    const Key k = KeyOf(key.sym);
    if (k != Key::Count) injectKey({k, (key.mod & KMOD_ALT) != 0, released});
}

}  // namespace nock
