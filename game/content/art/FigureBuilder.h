#pragma once
// Builds a fighter's jointed figure as scene objects, straight from its skeleton table: one object
// per limb (named after the limb, parented as the skeleton says, at its joint, in the rest pose)
// with its picture, and one child object per slot with a sprite renderer for the worn piece.
// No physics: the battle adds bodies, colliders and hinges to these objects.
#include <array>
#include <string>

#include "engine/core/Math.h"
#include "game/content/art/FigureSkeleton.h"

namespace nock {
class Engine;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace nock

namespace art {

// Library names of the worn pictures ("hat/hat_3", "weapon/weapon_2", ...); empty: nothing worn.
// The mage's weapon slot shows its staff when `weapon` is empty.
struct OutfitNames {
    std::string hat;
    std::string shield;
    std::string weapon;
    std::string armor;
    std::string cloak;
};

struct FigureParts {
    nock::GameObject* root = nullptr;                       // at the feet
    std::array<nock::GameObject*, kLimbCount> limbs{};      // by Limb
    std::array<nock::SpriteRenderer*, kSlotCount> slots{};  // by Slot; renderers exist even when empty
};

// Sorting orders are sortBase + the skeleton's orders. Registers the pictures if needed.
FigureParts buildFigure(nock::Engine& engine, FigureKind kind, const OutfitNames& outfit, nock::Vec2 position,
                        int sortBase = 0, nock::Transform* parent = nullptr);

}  // namespace art
