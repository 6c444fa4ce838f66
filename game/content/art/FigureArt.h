#pragma once
// The limb pictures of the four fighter kinds, one picture per limb, each in that limb's own frame
// as FigureSkeleton describes it (origin at the joint). Enemy limbs come mirrored (facing left).
#include "engine/render/VectorArt.h"
#include "game/content/art/FigureSkeleton.h"

namespace art {

nock::VectorArt limbArt(FigureKind kind, Limb limb);

// The staff the mage carries in its weapon slot (its WEAPON is a fireball): drawn upright and
// facing right with the grip at the origin; the orb sits at (0, 1.02).
nock::VectorArt mageStaffArt();

}  // namespace art
