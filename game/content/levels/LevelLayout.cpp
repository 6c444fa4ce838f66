/*
 * Turns the JSON text of a campaign level into a LevelLayout, or into nothing plus a fault text.
 * ParseLevelLayout checks the document from the outside in and hands the array elements to
 * parseEnemy, which puts the enemy's index in front of its faults. The first bad enemy drops the
 * whole layout, so a caller never gets a partly filled one. Whether templates and move style names
 * exist is not decided here; CheckLayout does that against the registered resources.
 */
#include "game/content/levels/LevelLayout.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "game/content/fighters/FighterTemplates.h"

using json = nlohmann::json;
using KIND = TheEnumManager::KIND_OF_CHARACTER;

namespace {

// Bounds the work one file can cause, since BuildLayout instantiates the listed enemies up front.
constexpr std::size_t kMaxEnemies = 500;

// Returns false in all cases, so a check can store its text and leave in one statement. A null
// error pointer just drops the text.
bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// An absent key is no fault: it gives nothing and leaves ok alone. ok is written on failure only,
// so one flag can cover several calls in a row; if two values are wrong, the later text replaces
// the earlier. A JSON null counts as a wrong type, not as absent.
std::optional<std::string> optionalString(const json& obj, const char* key, std::string* error, bool& ok) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    if (!it->is_string()) {
        ok = fail(error, std::string("\"") + key + "\" is not a string");
        return std::nullopt;
    }
    return it->get<std::string>();
}

// The fighter kind whose figure a template path names, when it names one.
std::optional<KIND> figureKind(std::string_view path) {
    if (path == fighters::kCharacterPath) return KIND::character;
    if (path == fighters::kEnemyMagicPath) return KIND::enemy_magic;
    if (path == fighters::kEnemySoldierPath) return KIND::enemy_soldier;
    if (path.starts_with(fighters::kEnemyArcherPrefix)) return KIND::enemy_archer;
    return std::nullopt;
}

bool parseEnemy(const json& e, std::size_t index, LayoutEnemy& out, std::string* error) {
    const std::string where = "enemy " + std::to_string(index) + ": ";
    if (!e.is_object()) return fail(error, where + "not an object");
    bool ok = true;
    std::string fault;
    auto kindName = optionalString(e, "kind", &fault, ok);
    auto tmpl = optionalString(e, "template", &fault, ok);
    // Kept as raw text: the checks below decide whether this kind may have a move style, not
    // whether the name is known.
    out.moveStyle = optionalString(e, "move_style", &fault, ok);
    auto speedName = optionalString(e, "speed", &fault, ok);
    if (!ok) return fail(error, where + fault);
    if (!kindName) return fail(error, where + "no \"kind\"");
    auto kind = enumFromName<KIND>(*kindName);
    if (!kind) return fail(error, where + "unknown kind \"" + *kindName + "\"");
    if (*kind == KIND::character) return fail(error, where + "the player's kind is no enemy");
    out.kind = *kind;
    if (!tmpl || tmpl->empty()) return fail(error, where + "no \"template\"");
    out.templatePath = *tmpl;
    // Each kind spawns from its own figures only: no enemy wears the player's archer, no archer
    // a mage's. Paths that name no figure are left to the template check at registration.
    const auto figure = figureKind(out.templatePath);
    // For example, kind enemy_magic with "Characters/EnemyArcher_1" gives the figure enemy_archer
    // and is refused.
    if (figure && *figure != out.kind)
        return fail(error, where + "\"" + out.templatePath + "\" is no template of " + *kindName);
    if (out.moveStyle && out.kind != KIND::enemy_archer)
        return fail(error, where + "only archers have a move style");
    if (speedName) {
        if (out.kind != KIND::enemy_archer) return fail(error, where + "only archers have a walking speed");
        out.speed = enumFromName<TheEnumManager::SPEED>(*speedName);
        if (!out.speed) return fail(error, where + "unknown speed \"" + *speedName + "\"");
    }
    return true;
}

}  // namespace

std::optional<LevelLayout> ParseLevelLayout(std::string_view text, std::string* error) {
    std::string fault;
    json doc = nock::parseJsonText(text, &fault);
    if (doc.is_discarded()) {
        fail(error, fault);
        return std::nullopt;
    }
    if (!doc.is_object()) {
        fail(error, "not a JSON object");
        return std::nullopt;
    }
    LevelLayout layout;
    auto level = doc.find("level");
    // The type test has to come before the reads. 3.0 and "3" are refused as non-integers, and
    // reading as long long lets the range test catch values that would not fit the int below.
    if (level == doc.end() || !level->is_number_integer() || level->get<long long>() < 1 ||
        level->get<long long>() > 1'000'000) {
        fail(error, "\"level\" is not a level number");
        return std::nullopt;
    }
    layout.level = level->get<int>();
    auto enemies = doc.find("enemies");
    if (enemies == doc.end() || !enemies->is_array() || enemies->empty()) {
        fail(error, "\"enemies\" is not a list of enemies");
        return std::nullopt;
    }
    if (enemies->size() > kMaxEnemies) {
        fail(error, "more than " + std::to_string(kMaxEnemies) + " enemies");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < enemies->size(); ++i) {
        LayoutEnemy e;
        if (!parseEnemy((*enemies)[i], i, e, error)) return std::nullopt;
        layout.enemies.push_back(std::move(e));
    }
    return layout;
}
