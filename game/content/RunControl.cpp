/*
 * Quits the engine once real time reaches the limit, with a 1e-9 slack for rounding.
 */
#include "game/content/RunControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using nock::logLine;

void RunControl::update() {
    if (time().realtimeAsDouble() + 1e-9 < quitAfter_) return;
    logLine("run: quit after " + std::to_string(time().realtime()) + " s of real time");
    engine().quit(0);
}
