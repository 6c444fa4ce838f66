/*
 * Makes level layouts available as templates and, when one is instantiated, builds its TheLevel
 * with the enemies waiting in it. RegisterLevelLayouts takes a folder file by file through
 * ReadFile, ParseLevelLayout and RegisterLevelLayout, and a fault in one file does not stop the
 * others. No enemy is created at registration: the template holds a copy of the layout, and
 * BuildLayout turns it into inactive fighters. Fighter templates have to be registered first,
 * because CheckLayout looks them up.
 */
#include "game/content/levels/LevelTemplates.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/EnemyArcher.h"
#include "game/battle/TheLevel.h"

using namespace nock;

namespace {

constexpr std::uintmax_t kMaxLayoutBytes = 1 << 20;

// Overrides the template's values with those the layout gives; an option left out keeps the
// template's own. Objects without an EnemyArcher pass through untouched.
void ApplyArcherSettings(GameObject& obj, const LayoutEnemy& e) {
    auto* archer = obj.getComponent<EnemyArcher>();
    if (!archer) return;
    if (e.moveStyle)
        if (auto style = enumFromName<EnemyArcher::ARCHER_MOVE_STYLE>(*e.moveStyle))
            archer->eArcherMoveStyle = *style;
    if (e.speed) archer->eMoveSpeed = *e.speed;
}

void BuildLayout(GameObject& root, const LevelLayout& layout) {
    Engine& engine = root.engine();
    auto* level = root.addComponent<TheLevel>();
    level->isDefaul = false;
    for (const LayoutEnemy& e : layout.enemies) {
        const Template* tmpl = engine.resources().findTemplate(e.templatePath);
        if (!tmpl) {
            logLine("Levels: level " + std::to_string(layout.level) + ": no template \"" + e.templatePath +
                    "\"");
            continue;
        }
        GameObject* obj = engine.instantiate(*tmpl, level->HIDE_POS, 0.0f, &root.transform());
        ApplyArcherSettings(*obj, e);
        obj->setActive(false);
        // The list follows the order of the file; an entry skipped above shortens it and leaves no
        // gap.
        level->LIST_ENEMY.emplace_back(obj->getComponent<CharacterBase>());
    }
}

bool ReadFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot be read";
        return false;
    }
    // Tested before the content is read, so an oversized file is not loaded. Exactly 1,048,576
    // bytes still passes.
    if (size > kMaxLayoutBytes) {
        error = "is larger than " + std::to_string(kMaxLayoutBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    // A file that could not be opened leaves the stream failed without having reached its end.
    if (!in && !in.eof()) {
        error = "cannot be read";
        return false;
    }
    text = buf.str();
    return true;
}

}  // namespace

void RegisterDefaultLevel(Engine& engine) {
    engine.resources().addTemplate(kDefaultLevelTemplate,
                                   Template{kDefaultLevelTemplate, [](GameObject& root) {
                                                root.addComponent<TheLevel>()->isDefaul = true;
                                            }});
}

std::string CheckLayout(Engine& engine, const LevelLayout& layout) {
    for (std::size_t i = 0; i < layout.enemies.size(); ++i) {
        const LayoutEnemy& e = layout.enemies[i];
        const std::string where = "enemy " + std::to_string(i) + ": ";
        if (!engine.resources().findTemplate(e.templatePath))
            return where + "unknown template \"" + e.templatePath + "\"";
        if (e.moveStyle && !enumFromName<EnemyArcher::ARCHER_MOVE_STYLE>(*e.moveStyle))
            return where + "unknown move style \"" + *e.moveStyle + "\"";
    }
    return {};
}

bool RegisterLevelLayout(Engine& engine, const LevelLayout& layout, std::string* error) {
    std::string fault = CheckLayout(engine, layout);
    if (!fault.empty()) {
        if (error) *error = fault;
        return false;
    }
    const std::string path = kLevelTemplatePrefix + std::to_string(layout.level);
    // The layout is captured by value because the caller's object may be gone when the template is
    // built; in RegisterLevelLayouts it lives for one pass of the loop.
    engine.resources().addTemplate(path,
                                   Template{path, [layout](GameObject& root) { BuildLayout(root, layout); }});
    return true;
}

int RegisterLevelLayouts(Engine& engine, const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A missing folder gives an empty loop and sets ec, so it ends up here.
    if (ec) {
        logLine("Levels: " + dir.string() + ": " + ec.message());
        return 0;
    }
    // Directory order is unspecified; sorting fixes which file wins a level number. If
    // level_03.json and level_3.json both say 3, level_03.json comes first and keeps it.
    std::sort(files.begin(), files.end());
    std::set<int> taken;
    int registered = 0;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        std::string text, error;
        std::optional<LevelLayout> layout;
        if (ReadFile(file, text, error)) layout = ParseLevelLayout(text, &error);
        if (layout && taken.count(layout->level))
            error = "level " + std::to_string(layout->level) + " is laid out twice";
        // A repeated level has parsed well, so the empty error text is what keeps it from being
        // registered over the first.
        if (layout && error.empty() && RegisterLevelLayout(engine, *layout, &error)) {
            // Marked after success only, so the number of a refused file stays free for a later
            // one.
            taken.insert(layout->level);
            ++registered;
            continue;
        }
        logLine("Levels: " + name + ": " + error + "; the default layout plays instead");
    }
    return registered;
}
