/*
 * Turns what Input gathered into window behaviour, once a tick. beforeUpdate switches full screen,
 * records in idle_ whether the window is minimised and suspends rendering to match;
 * afterLateUpdate then waits if idle_ is set. An SDL event watch feeds exposed_ from outside the
 * tick, and beforeUpdate drains it.
 */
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

// Sees every SDL event as it is queued, before Input reads it; SDL may call it on any thread.
int noteExposed(void* flag, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_EXPOSED)
        static_cast<std::atomic<bool>*>(flag)->store(true);
    // SDL ignores the result of an event watch, so this drops nothing.
    return 1;
}
}  // namespace

DesktopWindow::DesktopWindow(Engine& engine, bool fullscreen) : engine_(engine), fullscreen_(fullscreen) {
    // SDL keeps the address of exposed_, so the destructor must remove the watch with the same
    // function and pointer.
    SDL_AddEventWatch(noteExposed, &exposed_);
}

DesktopWindow::~DesktopWindow() {
    SDL_DelEventWatch(noteExposed, &exposed_);
}

void DesktopWindow::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    RenderSystem* rs = engine_.service<RenderSystem>();
    RenderTarget* target = rs ? rs->target() : nullptr;
    if (target && target->isWindow() && !target->setFullscreen(fullscreen_)) {
        logLine(std::string("window: cannot switch full screen: ") + SDL_GetError());
        // After a failed switch the flag goes back to what the window really shows; without a
        // window target the flipped flag stands.
        fullscreen_ = target->isFullscreen();
    }
}

void DesktopWindow::beforeUpdate() {
    Input* input = engine_.service<Input>();
    if (!input) return;
    if (asksFullscreen(*input)) toggleFullscreen();
    idle_ = input->windowMinimized();
    RenderSystem* rs = engine_.service<RenderSystem>();
    if (!rs) return;
    rs->setSuspended(idle_);
    // Reading and clearing in one atomic step keeps an expose that arrives just afterwards for the
    // next tick.
    bool lostPicture = exposed_.exchange(false);
    for (WindowEvent e : input->windowEvents())
        lostPicture = lostPicture || e == WindowEvent::Restored || e == WindowEvent::Resized;
    if (lostPicture) rs->frameChange().invalidate();
}

void DesktopWindow::afterLateUpdate() {
    // Waits without taking the event, so the next input step still reads it.
    if (idle_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
}

}  // namespace nock
