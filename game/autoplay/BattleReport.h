#pragma once
// What one autoplayed battle did, and its line on standard output.
#include <array>
#include <string>

#include "game/core/TheEnumManager.h"

namespace autoplay {

struct KindTally {
    int appeared = 0;
    int attacks = 0;  // projectiles launched, or strikes landed for a soldier
    int died = 0;
};

struct BattleReport {
    int level = 0;
    std::string mode;
    std::string result;  // "victory" or "gameover"
    int score = 0;
    int enemies = 0;
    int shots = 0;  // the player's arrows launched
    int hits = 0;   // of those, the ones that struck an enemy (body, head, hat or shield)
    int headshots = 0;
    double seconds = 0.0;  // game time
    bool boss = false;     // a boss took the field
    // By KIND_OF_CHARACTER value; the player's slot stays empty.
    std::array<KindTally, 4> kinds{};
    std::array<int, 4> supports{};  // uses by SUPPORT value

    KindTally& Kind(TheEnumManager::KIND_OF_CHARACTER kind) { return kinds[static_cast<std::size_t>(kind)]; }

    // One JSON object on one line, the fixed keys first.
    std::string JsonLine() const;
};

}  // namespace autoplay
