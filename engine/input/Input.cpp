#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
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
    drags_.clear();
}

bool Input::scriptFinished() const { return nextAction_ >= script_.actions.size() && drags_.empty(); }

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
    using K = ScriptAction::Kind;
    using T = PointerEvent::Type;
    while (nextAction_ < script_.actions.size() && script_.actions[nextAction_].at <= now + 1e-9) {
        const ScriptAction& a = script_.actions[nextAction_++];
        Vec2 p = referenceToScreen(a.from);
        switch (a.kind) {
            case K::Tap: injectTap(p); break;
            case K::Down: inject({T::Down, p}); break;
            case K::Move: inject({T::Move, p}); break;
            case K::Up: inject({T::Up, p}); break;
            case K::Drag:
                inject({T::Down, p});
                drags_.push_back({a});
                break;
        }
    }
    for (auto it = drags_.begin(); it != drags_.end();) {
        const ScriptAction& a = it->action;
        double t = a.duration > 0 ? std::clamp((now - a.at) / a.duration, 0.0, 1.0) : 1.0;
        inject({T::Move, referenceToScreen(Vec2::lerp(a.from, a.to, static_cast<float>(t)))});
        if (t >= 1.0) {
            inject({T::Up, referenceToScreen(a.to)});
            it = drags_.erase(it);
        } else {
            ++it;
        }
    }
}

void Input::touch(PointerEvent::Type type, std::int64_t finger, Vec2 pixel) {
    using T = PointerEvent::Type;
    if (finger_ == finger) {
        if (type == T::Up) finger_.reset();
        inject({type, pixel});
        return;
    }
    if (type == T::Down && !finger_ && otherFingers_.empty()) {
        finger_ = finger;
        inject({T::Down, pixel});
        return;
    }
    const auto other = otherFingers_.find(finger);
    if (type == T::Down) {
        otherFingers_[finger] = pixel;
    } else if (type == T::Up && other != otherFingers_.end()) {
        if ((pixel - other->second).length() <= kMaxTapTravel) pendingSecondary_.push_back(pixel);
        otherFingers_.erase(other);
    }
}

void Input::applyQueue() {
    secondaryTaps_.clear();
    secondaryTaps_.swap(pendingSecondary_);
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
                touch(T::Down, ev.tfinger.fingerId, fromTouch(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                touch(T::Move, ev.tfinger.fingerId, fromTouch(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERUP:
                touch(T::Up, ev.tfinger.fingerId, fromTouch(ev.tfinger.x, ev.tfinger.y));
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
