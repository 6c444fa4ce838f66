#pragma once
// Effects and small battle pictures, and the four support icons. All centred unless noted.
//
// "blood"            a spray of drops bursting toward +x from the origin (about 0.7 wide)
// "blood_drop"       one drop, for particle bursts
// "smoke"            a grey puff, about 1.2 wide (enemies appearing and moving)
// "freeze"           the ice block around a frozen fighter: 1.6 x 2.6, centred on the body
// "freeze_break"     the thaw: ice shards flying apart, about 2 units across
// "ice_shard"        one shard, for particle bursts
// "explosion_yellow", "explosion_blue", "explosion_freeze", "explosion_boss"
//                    flash, ring and sparks; radius about 1.2 (the boss's 1.7)
// "boss"             the boss marker: a red aura ring (radius about 1.35) centred on the body,
//                    with a horned skull badge at the top
// "arrow_stuck"      shaft and fletching of an arrow whose head is buried: the origin is where it
//                    enters, the shaft runs toward -x
// "arrow_loose"      a whole plain arrow, centred, pointing +x
// "text_score"       a soft dark pill behind floating numbers, 1.1 x 0.5
// "preview_dot"      one dot of the aiming preview, radius 0.09
// "player_shield"    the protective bubble of the shield support, radius 1.35
// "hp_bar_back", "hp_bar_fill"
//                    a fighter's health bar, 1.0 x 0.12 with the origin at the left end, so the
//                    fill can be scaled along x
#include <string_view>
#include <vector>

#include "engine/render/VectorArt.h"

namespace art {

const std::vector<std::string_view>& effectNames();
// Empty picture for a name that is not listed above.
nock::VectorArt effectArt(std::string_view name);

// Support icons by SUPPORT member (supper_arrow, freeze, more_hp, shield), fitting a 1 x 1 box.
nock::VectorArt supportArt(std::string_view member);

}  // namespace art
