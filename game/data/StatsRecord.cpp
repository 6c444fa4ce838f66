/*
 * Adds up, merges and converts the player's statistics. Battles come in through OfferScore,
 * AddBattle and Add, where counters are summed and distances and scores keep their maximum. ToJson
 * and FromJson carry the record as text; FromJson is strict and gives up the whole record at the
 * first bad value, so a caller gets either a complete record or nothing.
 */
#include "game/data/StatsRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

constexpr int kMaxWeapons = 64;
// OfferScore takes no new level beyond this count, and FromJson refuses a text with more.
constexpr std::size_t kMaxLevels = 512;

// Adds in long long, since int overflow is undefined: 2147483647 + 1 gives 2147483647 here, and a
// negative sum gives 0.
int Sum(int a, int b) {
    const long long v = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(v, 0, std::numeric_limits<int>::max()));
}

// Reads a counter from 0 to the int maximum. An absent key is fine and leaves `out` as it was; a
// fraction, a negative or a larger number returns false. Unsigned values beyond long long turn
// negative in the conversion and so are refused too.
bool Count(const json& j, const char* key, int& out) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    if (!v.is_number_integer() || v.get<long long>() < 0 ||
        v.get<long long>() > std::numeric_limits<int>::max())
        return false;
    out = v.get<int>();
    return true;
}

}  // namespace

WeaponStats StatsRecord::Total() const {
    WeaponStats t;
    for (const auto& [kind, w] : weapons) {
        t.shots = Sum(t.shots, w.shots);
        t.hits = Sum(t.hits, w.hits);
        t.headshots = Sum(t.headshots, w.headshots);
        t.deflected = Sum(t.deflected, w.deflected);
        // The longest shot is a maximum over the weapons, not a sum like the counters.
        t.longestKill = std::max(t.longestKill, w.longestKill);
    }
    return t;
}

float StatsRecord::Accuracy(int shots, int hits) {
    // Clamped because nothing here forces hits to stay within shots: 3 hits of 4 shots give 0.75,
    // while 5 of 4 give 1.
    return shots > 0 ? std::clamp(static_cast<float>(hits) / static_cast<float>(shots), 0.0f, 1.0f) : 0.0f;
}

float StatsRecord::HeadshotShare(const WeaponStats& w) {
    return w.hits > 0 ? std::clamp(static_cast<float>(w.headshots) / static_cast<float>(w.hits), 0.0f, 1.0f)
                      : 0.0f;
}

std::string StatsRecord::LevelKey(TheEnumManager::GAME_MODE mode, int level) {
    return std::string(toString(mode)) + ":" + std::to_string(level);
}

void StatsRecord::OfferScore(TheEnumManager::GAME_MODE mode, int level, int score) {
    if (score <= 0) return;
    const std::string key = LevelKey(mode, level);
    // At the limit a level already in the map can still improve its score; only new levels are
    // dropped. The test must come before operator[], which would create the entry.
    if (!bestScores.contains(key) && bestScores.size() >= kMaxLevels) return;
    int& best = bestScores[key];
    best = std::max(best, score);
}

void StatsRecord::AddBattle(BattleAccuracy battle) {
    recent.push_back(battle);
    // Drops from the front, where the oldest are: with 13 battles the first one goes and 12 stay.
    if (recent.size() > kRecentBattles) recent.erase(recent.begin(), recent.end() - kRecentBattles);
}

void StatsRecord::Add(const StatsRecord& more) {
    for (const auto& [kind, w] : more.weapons) {
        // operator[] creates a zeroed entry for a weapon this record lacks, so the sums below then
        // equal the other record's values.
        WeaponStats& mine = weapons[kind];
        mine.shots = Sum(mine.shots, w.shots);
        mine.hits = Sum(mine.hits, w.hits);
        mine.headshots = Sum(mine.headshots, w.headshots);
        mine.deflected = Sum(mine.deflected, w.deflected);
        mine.longestKill = std::max(mine.longestKill, w.longestKill);
    }
    for (const auto& [key, score] : more.bestScores) {
        int& best = bestScores[key];
        best = std::max(best, score);
    }
    // Appended after this record's own battles, so `more` has to be the newer of the two for
    // `recent` to stay oldest first. AddBattle keeps the limit.
    for (const BattleAccuracy& b : more.recent) AddBattle(b);
}

std::string StatsRecord::ToJson() const {
    json j = json::object();
    json& w = j["weapons"] = json::object();
    // JSON keys are strings, so the weapon number is written as text and parsed back in FromJson.
    // The distance is rounded to two decimals as a double, 12.3456 becoming 12.35, since a widened
    // float would print a long tail of digits. A record read back can therefore differ slightly
    // from the one written.
    for (const auto& [kind, s] : weapons)
        w[std::to_string(kind)] = {
            {"shots", s.shots},
            {"hits", s.hits},
            {"headshots", s.headshots},
            {"deflected", s.deflected},
            {"longestKill", std::round(static_cast<double>(s.longestKill) * 100.0) / 100.0}};
    j["bestScores"] = bestScores;
    json& r = j["recent"] = json::array();
    for (const BattleAccuracy& b : recent) r.push_back({{"shots", b.shots}, {"hits", b.hits}});
    return j.dump();
}

std::optional<StatsRecord> StatsRecord::FromJson(std::string_view text) {
    // Checked before parsing, so an oversized text costs no parsing work.
    if (text.size() > kMaxTextBytes) return std::nullopt;
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    StatsRecord out;
    if (j.contains("weapons")) {
        const json& w = j["weapons"];
        if (!w.is_object() || w.size() > kMaxWeapons) return std::nullopt;
        for (const auto& [key, value] : w.items()) {
            int number = -1;
            const auto [end, fault] = std::from_chars(key.data(), key.data() + key.size(), number);
            // The whole key must be a number: from_chars stops at the x of "3x" without an error,
            // so the end position is compared as well.
            if (fault != std::errc{} || end != key.data() + key.size()) return std::nullopt;
            if (!enumFromValue<TheEnumManager::WEAPON>(number) || !value.is_object()) return std::nullopt;
            WeaponStats s;
            if (!Count(value, "shots", s.shots) || !Count(value, "hits", s.hits) ||
                !Count(value, "headshots", s.headshots) || !Count(value, "deflected", s.deflected))
                return std::nullopt;
            if (value.contains("longestKill")) {
                if (!value["longestKill"].is_number()) return std::nullopt;
                const double d = value["longestKill"].get<double>();
                if (!std::isfinite(d) || d < 0.0 || d > 1.0e6) return std::nullopt;
                s.longestKill = static_cast<float>(d);
            }
            out.weapons[number] = s;
        }
    }
    if (j.contains("bestScores")) {
        const json& b = j["bestScores"];
        if (!b.is_object() || b.size() > kMaxLevels) return std::nullopt;
        for (const auto& [key, value] : b.items()) {
            int score = 0;
            // Count looks a value up by key, so the bare score is wrapped in a small object to go
            // through the same range check.
            const json holder = {{"v", value}};
            if (!Count(holder, "v", score)) return std::nullopt;
            out.bestScores[key] = score;
        }
    }
    if (j.contains("recent")) {
        const json& r = j["recent"];
        if (!r.is_array()) return std::nullopt;
        for (const json& e : r) {
            if (!e.is_object()) return std::nullopt;
            BattleAccuracy a;
            if (!Count(e, "shots", a.shots) || !Count(e, "hits", a.hits)) return std::nullopt;
            // Going through AddBattle cuts a longer list down to its last kRecentBattles entries
            // instead of refusing it.
            out.AddBattle(a);
        }
    }
    return out;
}
