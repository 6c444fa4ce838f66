#include "engine/platform/DesktopWindow.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace nock {

namespace {
bool asksFullscreen(const Input& input) {
    for (const KeyEvent& e : input.keysPressed())
        if (e.key == Key::F11 || (e.key == Key::Return && e.alt)) return true;
    return false;
}
}  // namespace

void DesktopWindow::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    RenderSystem* rs = engine_.service<RenderSystem>();
    RenderTarget* target = rs ? rs->target() : nullptr;
    if (target && target->isWindow() && !target->setFullscreen(fullscreen_)) {
        logLine(std::string("window: cannot switch full screen: ") + SDL_GetError());
        fullscreen_ = target->isFullscreen();
    }
}

void DesktopWindow::beforeUpdate() {
    Input* input = engine_.service<Input>();
    if (!input) return;
    if (asksFullscreen(*input)) toggleFullscreen();
    idle_ = input->windowMinimized();
    if (RenderSystem* rs = engine_.service<RenderSystem>()) rs->setSuspended(idle_);
}

void DesktopWindow::afterLateUpdate() {
    // Waits without taking the event, so the next input step still reads it.
    if (idle_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
}

}  // namespace nock
