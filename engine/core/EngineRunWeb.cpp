// The browser's loop: the page calls us once per animation frame and we run the ticks that real
// time asks for (FramePacer), drawing only the last. run() never returns: emscripten unwinds
// main()'s stack and the page keeps calling frame().
#include <emscripten.h>

#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/render/RenderSystem.h"

namespace nock {
namespace {

struct BrowserLoop {
    Engine* engine = nullptr;
    FramePacer pacer;
};

// Frame and tick counts for the page (its loading screen and its tests).
void tellPage(Engine& engine) {
    RenderSystem* rs = engine.service<RenderSystem>();
    EM_ASM(
        {
            var t = Module['nockFrames'] || (Module['nockFrames'] = {});
            t.ticks = $0;
            t.frames = $1;
        },
        static_cast<double>(engine.time().frameCount()), static_cast<double>(rs ? rs->framesDrawn() : 0));
}

void frame(void* arg) {
    auto& loop = *static_cast<BrowserLoop*>(arg);
    Engine& engine = *loop.engine;
    const int ticks = loop.pacer.ticksFor(emscripten_get_now() / 1000.0);
    for (int i = 0; i < ticks && !engine.quitRequested(); ++i) engine.tick();
    if (ticks == 0) return;  // the display runs faster than the game: nothing new to draw
    engine.render();
    tellPage(engine);
    if (engine.quitRequested()) emscripten_cancel_main_loop();
}

}  // namespace

int Engine::run() {
    flush();
    static BrowserLoop loop;  // outlives main()
    loop.engine = this;
    // 0: the browser's own frame rate; true: unwind main() now instead of returning.
    emscripten_set_main_loop_arg(frame, &loop, 0, true);
    return exitCode_;
}

}  // namespace nock
