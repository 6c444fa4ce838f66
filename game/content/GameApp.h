#pragma once
// The game's start-up: makes the Engine, plugs in the platform services, registers the scenes
// and runs. main() parses the command line, points the game at its server and calls runGame.
#include <memory>
#include <string>

#include "game/content/GameOptions.h"

namespace nock {
class Engine;
struct EngineConfig;
}  // namespace nock

// The Engine set-up the options ask for (seed, clock, preferences file).
nock::EngineConfig engineConfigFor(const GameOptions& opts);

// Registers the scenes and the run controls (quit-after) on a fresh engine and loads the first
// scene. Returns the scene that was loaded.
const char* setUpGame(nock::Engine& engine, const GameOptions& opts);

// Draws the game's icon into a PNG of size x size pixels (for the installed desktop entry).
int writeIcon(const std::string& path, int size);

// Runs the whole game; the result is the process exit code. `opts` must outlive the game (in a
// browser the call never returns and the game runs on).
int runGame(const GameOptions& opts);
