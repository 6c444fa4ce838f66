/*
 * Turns a battle's tallies into a single line of JSON, with the keys in the order they are added.
 */
#include "game/autoplay/BattleReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace autoplay {

std::string BattleReport::JsonLine() const {
    using KIND_OF_CHARACTER = TheEnumManager::KIND_OF_CHARACTER;
    nlohmann::ordered_json line;
    line["level"] = level;
    line["mode"] = mode;
    line["result"] = result;
    line["score"] = score;
    line["enemies"] = enemies;
    line["shots"] = shots;
    line["hits"] = hits;
    line["headshots"] = headshots;
    // Rounded to milliseconds: 12.34567 becomes 12.346.
    line["seconds"] = std::round(seconds * 1000.0) / 1000.0;
    line["boss"] = boss;
    nlohmann::ordered_json byKind = nlohmann::ordered_json::object();
    // Only the three enemy kinds are written; a tally under any other kind stays out of the line.
    for (KIND_OF_CHARACTER kind : {KIND_OF_CHARACTER::enemy_archer, KIND_OF_CHARACTER::enemy_magic,
                                   KIND_OF_CHARACTER::enemy_soldier}) {
        const KindTally& t = kinds[static_cast<std::size_t>(kind)];
        byKind[std::string(toString(kind))] = {
            {"appeared", t.appeared}, {"attacks", t.attacks}, {"died", t.died}};
    }
    line["kinds"] = byKind;
    nlohmann::ordered_json used = nlohmann::ordered_json::object();
    // Supports that were not used are listed too, with zero, so the set of keys is the same for
    // each battle.
    for (std::size_t i = 0; i < supports.size(); ++i)
        used[std::string(toString(static_cast<TheEnumManager::SUPPORT>(i)))] = supports[i];
    line["supports"] = used;
    return line.dump();
}

}  // namespace autoplay
