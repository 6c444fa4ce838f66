// The desktop loop: the engine owns the thread and sleeps between ticks. (A browser drives the
// frames itself: EngineRunWeb.cpp.)
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"

namespace nock {

int Engine::run() {
    using clock = std::chrono::steady_clock;
    flush();
    const auto tick =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(Time::kFixedDelta));
    auto next = clock::now();
    while (!quitRequested_) {
        step();
        if (!config_.wallClock) continue;
        next += tick;
        auto now = clock::now();
        // Far behind (a stall, a debugger): drop the backlog instead of racing to catch up.
        if (now - next > tick * 6)
            next = now;
        else
            std::this_thread::sleep_until(next);
    }
    return exitCode_;
}

}  // namespace nock
