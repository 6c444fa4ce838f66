#pragma once
// What the battle's object pool holds: one template per POOL kind ("Pools/" + member; the four
// fireball kinds use their projectile templates) with the number of copies made up front, and
// the pooling manager's template itself.
//
// Effects end themselves through TimeLife (deactivated, so their pool hands them out again),
// except the ice block (the frozen fighter takes it away), the boss marker (it goes with its
// boss) and the loose piece (it leaves the field). The player's arrow pool is not here: the
// archer makes it from its bow when it is set up.
#include <string>
#include <vector>

#include "game/core/TheEnumManager.h"

namespace nock {
class Engine;
class Resources;
}  // namespace nock
class TheObjectPoolingManager;

namespace projectiles {

inline constexpr const char* kPoolPathPrefix = "Pools/";
inline constexpr const char* kPoolManagerPath = "Battle/TheObjectPoolingManager";

struct PoolSetting {
    TheEnumManager::POOL kind;
    std::string templatePath;
    int copies;
    float lifetime;  // TimeLife seconds; 0 when the copy ends some other way
};

// In POOL order, every kind but main_character_weapon.
const std::vector<PoolSetting>& BattlePools();

// Registers the effect templates, the projectile templates they lean on, and the manager.
void RegisterPoolTemplates(nock::Engine& engine);

// Fills the manager's pool list from BattlePools(); call before the manager wakes (inside a
// template or scene builder). Kinds whose template is missing are left out with a log line.
void ConfigureBattlePools(TheObjectPoolingManager& manager, const nock::Resources& resources);

}  // namespace projectiles
