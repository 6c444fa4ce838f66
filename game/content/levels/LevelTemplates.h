#pragma once
// The level layout templates: "Levels/Level_Defaul" (generated enemies) and one
// "Levels/Level_N" per campaign layout file in assets/levels. A file that is malformed or names a
// template that does not exist is refused with a log line naming the file and the fault; its
// level then plays the default layout.
#include <filesystem>
#include <string>

#include "game/content/levels/LevelLayout.h"

namespace nock {
class Engine;
}

constexpr const char* kLevelTemplatePrefix = "Levels/Level_";
constexpr const char* kDefaultLevelTemplate = "Levels/Level_Defaul";

void RegisterDefaultLevel(nock::Engine& engine);

// The fault that keeps a parsed layout from being used (an unknown template or move style), or
// an empty text. Fighter templates must be registered before.
std::string CheckLayout(nock::Engine& engine, const LevelLayout& layout);

// Registers "Levels/Level_N" for a valid layout; false (and the fault in *error) otherwise.
bool RegisterLevelLayout(nock::Engine& engine, const LevelLayout& layout, std::string* error = nullptr);

// Every *.json file of the folder, in name order. Returns how many layouts were registered.
int RegisterLevelLayouts(nock::Engine& engine, const std::filesystem::path& dir);
