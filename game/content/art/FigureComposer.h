#pragma once
// One flat picture of a whole dressed figure in its rest pose, in the figure's frame (origin on
// the ground between the feet). The battle builds jointed objects instead; this is for the menu's
// archer, shop previews and galleries.
#include "engine/render/VectorArt.h"
#include "game/content/art/FigureSkeleton.h"

namespace art {

// The pieces worn in each slot; nullptr leaves a slot empty. Pictures are the right-facing item
// pictures of the library; the slot table decides where they go and whether they are mirrored.
struct Outfit {
    const nock::VectorArt* hat = nullptr;
    const nock::VectorArt* shield = nullptr;
    const nock::VectorArt* weapon = nullptr;
    const nock::VectorArt* armor = nullptr;
    const nock::VectorArt* cloak = nullptr;
};

nock::VectorArt composeFigure(FigureKind kind, const Outfit& outfit);
// The same in another pose: relative limb rotations by Limb (poseFor).
nock::VectorArt composeFigure(FigureKind kind, const Outfit& outfit,
                              const std::array<LimbPose, kLimbCount>& pose);

// A slot piece carried into the figure's frame for the given pose of its limb.
nock::VectorArt placeSlotPiece(const nock::VectorArt& piece, const SlotSpec& slot, const LimbPose& limbPose);

}  // namespace art
