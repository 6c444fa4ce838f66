#pragma once
// The game's scenes: "Startup" makes the long-lived managers and goes on to the menu; "Menu" shows
// the levels, the shop and the play buttons; "Gameplay" is the battle.
namespace nock {
class Engine;
}

constexpr const char* kStartupScene = "Startup";
constexpr const char* kMenuScene = "Menu";
constexpr const char* kGameplayScene = "Gameplay";

// Registers every template and picture the scenes use, then the scenes themselves.
void RegisterGameScenes(nock::Engine& engine);
