#pragma once
// The player's statistics, kept on the game server beside (not inside) the player record: per
// weapon the shots, hits, headshots, longest kill and arrows deflected, the best score of each
// level, and the accuracy of the last battles for the menu's chart.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/TheEnumManager.h"

struct WeaponStats {
    int shots = 0;
    int hits = 0;
    int headshots = 0;
    int deflected = 0;         // enemy projectiles met in the air
    float longestKill = 0.0f;  // world units from the archer to the fallen enemy
    bool operator==(const WeaponStats&) const = default;
};

struct BattleAccuracy {
    int shots = 0;
    int hits = 0;
    bool operator==(const BattleAccuracy&) const = default;
};

class StatsRecord {
  public:
    static constexpr std::size_t kRecentBattles = 12;
    static constexpr std::size_t kMaxTextBytes = 16 * 1024;  // what the server takes

    std::map<int, WeaponStats> weapons;     // by WEAPON value
    std::map<std::string, int> bestScores;  // "campain:3", "nightmare:12"
    std::vector<BattleAccuracy> recent;     // oldest first, at most kRecentBattles

    WeaponStats Total() const;
    // Hits per shot, 0 without shots; the share of hits that were headshots.
    static float Accuracy(int shots, int hits);
    static float HeadshotShare(const WeaponStats& w);

    static std::string LevelKey(TheEnumManager::GAME_MODE mode, int level);
    // Keeps the higher of the stored and the new score.
    void OfferScore(TheEnumManager::GAME_MODE mode, int level, int score);
    void AddBattle(BattleAccuracy battle);
    // What one battle adds to another record (the server's, on a merge).
    void Add(const StatsRecord& more);

    std::string ToJson() const;
    // Nothing for a text that is not a statistics object; unknown keys are ignored, bad values refuse it.
    static std::optional<StatsRecord> FromJson(std::string_view text);

    bool operator==(const StatsRecord&) const = default;
};
