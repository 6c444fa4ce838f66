#pragma once
// Pictures of every WEAPON member, keyed by its member name, and of the arrows the bows shoot.
//
// Bows (weapon_defaul, weapon_2 .. weapon_14): upright, the grip at the origin, the back of the
//   bow toward +x and the string on the -x side; about 1.1 to 1.5 units tall.
// Soldier weapons (soldier_weapon_1 .. 7): the grip at the origin, pointing up (+y).
// Fireballs (fireball_yellow, fireball_blue, fireball_freeze, fireball_boss): centred; they do
//   not turn in flight, so they read the same at any angle. Radius about 0.3 (the boss's 0.45).
// Arrows: pointing +x, the origin 40% of the way back from the tip (so a copy stuck into a body
//   at the arrow's position shows the shaft and fletching outside).
#include <string_view>

#include "engine/render/VectorArt.h"

namespace art {

// Empty picture (no shapes) for a name that is not a WEAPON member.
nock::VectorArt weaponArt(std::string_view member);
// The projectile of a bow member; empty for any other member.
nock::VectorArt arrowArt(std::string_view bowMember);

}  // namespace art
