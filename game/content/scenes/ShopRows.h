#pragma once
// The shop's row recipes: an item card (weapon, shield, hat or armour) that the menu's item
// panels spawn once per item, and a support card placed with its kind.
#include "engine/core/Template.h"
#include "game/content/scenes/UiBuild.h"
#include "game/core/TheEnumManager.h"

class ShopTrackSupport;

namespace shop_rows {

inline constexpr nock::Vec2 kItemCard{150, 150};

nock::Template ItemRow(TheEnumManager::KIND_OF_ITEM kind);

ShopTrackSupport* SupportRow(nock::Engine& engine, nock::Transform& parent, TheEnumManager::SUPPORT kind,
                             const ui_build::Place& place);

}  // namespace shop_rows
