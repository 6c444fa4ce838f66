#pragma once
// Pictures of the worn items, keyed by member name (hat_1.., shield_1.., armor_1..). All face right.
//
// Hats: the origin is the centre of the head (head radius 0.28); the hat sits on the crown.
// Shields: centred, seen from the front, about 0.8 to 1.1 units tall.
// Armour (the body piece): in the torso's frame, origin at the hip, the neck at (0, 0.7).
// Cloaks: the origin is where the cloak is pinned at the back of the neck; it hangs down and
//   flares toward -x, behind the whole figure.
// Armour icons (shop): the armour over its cloak, centred, about 1.2 units tall.
#include <string_view>

#include "engine/render/VectorArt.h"

namespace art {

// Each returns an empty picture for a name that is not a member with a catalog entry.
nock::VectorArt hatArt(std::string_view member);
nock::VectorArt shieldArt(std::string_view member);
nock::VectorArt armorArt(std::string_view member);
nock::VectorArt cloakArt(std::string_view armorMember);
nock::VectorArt armorIconArt(std::string_view armorMember);

}  // namespace art
