#pragma once
// The game's scenes: "Startup" makes the long-lived managers and goes on to the battle (the game
// starts straight into a battle until the menu exists); "Gameplay" is the battle.
namespace nock {
class Engine;
}

constexpr const char* kStartupScene = "Startup";
constexpr const char* kGameplayScene = "Gameplay";

// Registers every template and picture the scenes use, then the scenes themselves.
void RegisterGameScenes(nock::Engine& engine);
