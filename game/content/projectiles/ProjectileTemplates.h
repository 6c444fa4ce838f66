#pragma once
// The projectile templates the catalog's weapons name ("Projectiles/" + WEAPON member): one arrow
// per bow (the player's pool and the enemy archers share them), one per soldier weapon (the
// soldier never throws it, but every catalog path resolves), one per fireball kind; and the dot
// of the aiming preview ("Projectiles/preview_dot").
//
// Arrows: a dynamic body of mass 1 under the world's gravity (what the preview assumes), a thin
// solid box along the shaft, the picture pointing along local up, a trail on child 0.
// Fireballs: the same body with a round collider; their picture does not turn.
#include <string>

#include "game/battle/CharacterSorting.h"
#include "game/core/TheEnumManager.h"

namespace nock {
class Engine;
}

namespace projectiles {

inline constexpr const char* kPathPrefix = "Projectiles/";
inline constexpr int kProjectileOrder = CharacterSorting::kOverFighters + 40;  // in front of the fighters
inline constexpr int kTrailOrder = kProjectileOrder - 1;
inline constexpr int kPreviewDotOrder = CharacterSorting::kOverFighters + 60;

std::string TemplatePath(TheEnumManager::WEAPON _weapon);

// Registers the art library if needed, then every projectile template and the preview dot.
void RegisterProjectileTemplates(nock::Engine& engine);

}  // namespace projectiles
