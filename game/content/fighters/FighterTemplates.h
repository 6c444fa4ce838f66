#pragma once
// The fighter templates the catalog and the level layouts spawn, registered in the resources:
//
//   "Characters/Character"                  the player's archer
//   "Characters/EnemyArcher_<move style>"   one enemy archer per ARCHER_MOVE_STYLE member, with
//                                           its way-point group and its platform
//   "Characters/EnemyArcher_1", "_2"        the archers of generated levels (horizontal, square)
//   "Characters/EnemyMagic"                 the mage with its platform
//   "Characters/EnemySoldier"               the soldier
//
// Every fighter is the jointed figure of its kind with a kinematic body per limb (a ragdoll once
// it dies), its outfit slots, animator, item read-out and ice anchor; enemies carry a health bar.
// Way-points are children of the archer's "path" group, placed relative to where it appears.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/battle/EnemyArcher.h"

namespace nock {
class Engine;
}

namespace fighters {

inline constexpr const char* kCharacterPath = "Characters/Character";
inline constexpr const char* kEnemyMagicPath = "Characters/EnemyMagic";
inline constexpr const char* kEnemySoldierPath = "Characters/EnemySoldier";
inline constexpr const char* kEnemyArcherPrefix = "Characters/EnemyArcher_";

std::string ArcherTemplatePath(EnemyArcher::ARCHER_MOVE_STYLE _style);
// Way-points of a style, relative to the archer's starting spot, in walking order.
const std::vector<nock::Vec2>& ArcherPath(EnemyArcher::ARCHER_MOVE_STYLE _style);

// Registers the art, the animators, the fighter layers of the engine's physics and every template.
void RegisterFighterTemplates(nock::Engine& _engine);

}  // namespace fighters
