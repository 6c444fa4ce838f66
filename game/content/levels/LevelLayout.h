#pragma once
// A hand-made campaign layout as authored in assets/levels/level_NN.json:
//
//   { "level": 3,
//     "enemies": [
//       { "kind": "enemy_archer", "template": "Characters/EnemyArcher_square",
//         "move_style": "square", "speed": "medium" },
//       { "kind": "enemy_magic", "template": "Characters/EnemyMagic" } ] }
//
// Enemies are listed in order of appearance. "move_style" and "speed" belong to archers only (a
// mage stands, a soldier's pace follows its equipment); left out, the template's values stay.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/TheEnumManager.h"

struct LayoutEnemy {
    TheEnumManager::KIND_OF_CHARACTER kind = TheEnumManager::KIND_OF_CHARACTER::enemy_archer;
    std::string templatePath;
    std::optional<std::string> moveStyle;  // an EnemyArcher::ARCHER_MOVE_STYLE member name
    std::optional<TheEnumManager::SPEED> speed;
};

struct LevelLayout {
    int level = 0;
    std::vector<LayoutEnemy> enemies;
};

// Nothing, with the fault in *error, when the text breaks the form above: not JSON, a level
// below 1, no enemies, the player's kind, an unknown kind or speed, a template of another kind, a
// move style or speed on a non-archer.
std::optional<LevelLayout> ParseLevelLayout(std::string_view text, std::string* error = nullptr);
