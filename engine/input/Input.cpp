#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace nock {

Input::Input(Engine& engine) : engine_(engine) {}

Vec2 Input::pointerWorldPosition() const {
    RenderSystem* rs = engine_.service<RenderSystem>();
    Camera* cam = rs ? rs->mainCamera() : nullptr;
    return cam ? cam->screenToWorldPoint(pos_) : pos_;
}

void Input::injectTap(Vec2 pixel) {
    inject({PointerEvent::Type::Down, pixel});
    inject({PointerEvent::Type::Up, pixel});
}

void Input::playScript(PointerScript script) {
    script_ = std::move(script);
    nextAction_ = 0;
    stretchStart_ = engine_.time().realtimeAsDouble();
    waitingSince_.reset();
    scriptStopped_ = false;
    drags_.clear();
}

bool Input::scriptFinished() const {
    return scriptStopped_ || (nextAction_ >= script_.actions.size() && drags_.empty());
}

void Input::defineScriptCondition(const std::string& name, std::function<bool()> holds, bool outside) {
    conditions_[name] = {std::move(holds), outside};
}

void Input::defineScriptCommand(const std::string& name, std::function<void()> run) { commands_[name] = std::move(run); }

Vec2 Input::referenceToScreen(Vec2 ref) const {
    RenderSystem* rs = engine_.service<RenderSystem>();
    ScreenSize screen = rs ? rs->screenSize() : ScreenSize{};
    Camera* cam = rs ? rs->mainCamera() : nullptr;
    Rect px = cam ? cam->pixelRect() : Rect{0, 0, static_cast<float>(screen.w), static_cast<float>(screen.h)};
    return fitFrame({}, px).toScreen(ref);
}

void Input::beforeUpdate() {
    if (readSdl_ && SDL_WasInit(SDL_INIT_VIDEO)) pumpSdl();
    playDueScript(engine_.time().realtimeAsDouble());
    applyQueue();
    applyKeysAndWindow();
}

bool Input::keyPressed(Key key) const {
    for (const KeyEvent& e : keys_)
        if (e.key == key) return true;
    return false;
}

void Input::applyKeysAndWindow() {
    keys_.swap(pendingKeys_);
    pendingKeys_.clear();
    windowEvents_.swap(pendingWindow_);
    pendingWindow_.clear();
    for (WindowEvent e : windowEvents_) {
        switch (e) {
            case WindowEvent::FocusLost: focused_ = false; break;
            case WindowEvent::FocusGained: focused_ = true; break;
            case WindowEvent::Minimized: minimized_ = true; break;
            case WindowEvent::Restored: minimized_ = false; break;
            case WindowEvent::Resized: break;
        }
    }
}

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
        double t = a.duration > 0 ? std::clamp((now - it->start - a.at) / a.duration, 0.0, 1.0) : 1.0;
        inject({T::Move, referenceToScreen(Vec2::lerp(a.from, a.to, static_cast<float>(t)))});
        if (t >= 1.0) {
            inject({T::Up, referenceToScreen(a.to)});
            it = drags_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Input::waitHolds(const ScriptAction& a, double now) {
    auto found = conditions_.find(a.name);
    if (found == conditions_.end()) {
        failScript(a, "no condition named \"" + a.name + "\"");
        return false;
    }
    // A wait begins once the drags before it have ended: a tap must not race its own screen.
    if (!drags_.empty()) return false;
    if (!waitingSince_) waitingSince_ = now;
    if (found->second.holds()) {
        waitingSince_.reset();
        stretchStart_ = now;
        // However many ticks the answer took, the run goes on from the same generator state.
        if (found->second.outside) engine_.random().seed(engine_.config().seed);
        return true;
    }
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
            drags_.push_back({a, stretchStart_});
            return true;
        case K::Key: {
            Key key = a.name == "Return" ? Key::Return : a.name == "F11" ? Key::F11 : Key::Escape;
            injectKey({key, a.alt});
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
            return false;
        case K::Wait: return true;
    }
    return true;
}

void Input::failScript(const ScriptAction& a, const std::string& what) {
    logLine("script line " + std::to_string(a.line) + ": " + what + "; stopping");
    scriptStopped_ = true;
    engine_.quit(1);
}

void Input::applyQueue() {
    down_ = up_ = false;
    bool changed = false;
    while (!queue_.empty()) {
        PointerEvent e = queue_.front();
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
    RenderSystem* rs = engine_.service<RenderSystem>();
    SDL_Window* win = rs && rs->target() ? rs->target()->window() : nullptr;
    ScreenSize out = rs ? rs->screenSize() : ScreenSize{};
    int ww = out.w, wh = out.h;
    if (win) SDL_GetWindowSize(win, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(out.w) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(out.h) / static_cast<float>(wh) : 1.0f;
    auto fromWindow = [&](int x, int y) { return Vec2{static_cast<float>(x) * sx, static_cast<float>(y) * sy}; };
    auto fromTouch = [&](float x, float y) { return Vec2{x * static_cast<float>(out.w), y * static_cast<float>(out.h)}; };
    using T = PointerEvent::Type;
    using W = WindowEvent;

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: engine_.quit(0); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches come as finger events; SDL's mouse copies of them would press twice.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                inject({ev.type == SDL_MOUSEBUTTONDOWN ? T::Down : T::Up, fromWindow(ev.button.x, ev.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID) inject({T::Move, fromWindow(ev.motion.x, ev.motion.y)});
                break;
            case SDL_FINGERDOWN:
                if (!finger_) {
                    finger_ = ev.tfinger.fingerId;
                    inject({T::Down, fromTouch(ev.tfinger.x, ev.tfinger.y)});
                }
                break;
            case SDL_FINGERMOTION:
                if (finger_ == ev.tfinger.fingerId) inject({T::Move, fromTouch(ev.tfinger.x, ev.tfinger.y)});
                break;
            case SDL_FINGERUP:
                if (finger_ == ev.tfinger.fingerId) {
                    finger_.reset();
                    inject({T::Up, fromTouch(ev.tfinger.x, ev.tfinger.y)});
                }
                break;
            case SDL_KEYDOWN:
                if (!ev.key.repeat) readKey(ev.key.keysym);
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: injectWindowEvent(W::FocusLost); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: injectWindowEvent(W::FocusGained); break;
                    case SDL_WINDOWEVENT_MINIMIZED: injectWindowEvent(W::Minimized); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: injectWindowEvent(W::Restored); break;
                    case SDL_WINDOWEVENT_HIDDEN: injectWindowEvent(W::Minimized); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: injectWindowEvent(W::Resized); break;
                    default: break;
                }
                break;
            // A phone sends the app to the background instead.
            case SDL_APP_WILLENTERBACKGROUND: injectWindowEvent(W::Minimized); break;
            case SDL_APP_DIDENTERFOREGROUND: injectWindowEvent(W::Restored); break;
            default: break;
        }
    }
}

void Input::readKey(const SDL_Keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    switch (key.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: injectKey({Key::Escape, alt}); break;  // AC_BACK: a phone's back button
        case SDLK_RETURN:
        case SDLK_KP_ENTER: injectKey({Key::Return, alt}); break;
        case SDLK_F11: injectKey({Key::F11, alt}); break;
        default: break;
    }
}

}  // namespace nock
