// The desktop loop: the engine owns the thread and sleeps until the next tick is due. (A browser
// drives the frames itself: EngineRunWeb.cpp.)
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/FixedStepClock.h"

namespace nock {

int Engine::run() {
    using clock = std::chrono::steady_clock;
    flush();
    if (!config_.wallClock) {
        while (!quitRequested_) step();
        return exitCode_;
    }
    FixedStepClock pace(Time::kFixedDelta);
    step();  // the first frame at once, not a tick's wait later; game time leads by that tick
    auto last = clock::now();
    while (!quitRequested_) {
        const auto now = clock::now();
        const int due = pace.ticksFor(std::chrono::duration<double>(now - last).count());
        last = now;
        if (due == 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(pace.secondsToNextTick()));
            continue;
        }
        for (int i = 0; i < due && !quitRequested_; ++i) tick();
        render();
    }
    return exitCode_;
}

}  // namespace nock
