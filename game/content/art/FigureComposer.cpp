/*
 * Flattens a dressed figure into a single picture. Each limb picture and each worn piece is moved
 * into the figure's frame by its limb's pose, collected as a layer, sorted by the skeleton's
 * drawing order and appended lowest order first. When the caller gives no pose, the rest pose is
 * used.
 */
#include "game/content/art/FigureComposer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/content/art/ArtKit.h"
#include "game/content/art/FigureArt.h"

namespace art {

namespace {

struct Layer {
    int sortOrder;
    VectorArt picture;
};

const VectorArt* worn(const Outfit& outfit, Slot slot) {
    switch (slot) {
        case Slot::hat:
            return outfit.hat;
        case Slot::shield:
            return outfit.shield;
        case Slot::weapon:
            return outfit.weapon;
        case Slot::armor:
            return outfit.armor;
        case Slot::cloak:
            return outfit.cloak;
    }
    return nullptr;
}

}  // namespace

// The flip is done in the piece's own frame, before placing, so it leaves position and angle
// alone. Angles add up: a bow slot at -86 degrees on a forearm at 86 ends upright at 0.
VectorArt placeSlotPiece(const VectorArt& piece, const SlotSpec& slot, const LimbPose& limbPose) {
    VectorArt local = slot.flipX ? mirroredX(piece) : piece;
    Vec2 at = toFigure(limbPose, slot.position);
    return transformed(local, at, limbPose.rotation + slot.rotation, {slot.scale, slot.scale});
}

VectorArt composeFigure(FigureKind kind, const Outfit& outfit) {
    return composeFigure(kind, outfit, restPose(figureSkeleton(kind)));
}

VectorArt composeFigure(FigureKind kind, const Outfit& outfit, const std::array<LimbPose, kLimbCount>& pose) {
    const FigureSkeleton& skeleton = figureSkeleton(kind);
    std::vector<Layer> layers;
    for (const LimbSpec& limb : skeleton.limbs) {
        const LimbPose& p = pose[static_cast<size_t>(limb.limb)];
        layers.push_back({limb.sortOrder, transformed(limbArt(kind, limb.limb), p.position, p.rotation)});
    }
    for (const SlotSpec& slot : skeleton.slots) {
        const VectorArt* piece = worn(outfit, slot.slot);
        if (!piece) continue;
        layers.push_back(
            {slot.sortOrder, placeSlotPiece(*piece, slot, pose[static_cast<size_t>(slot.limb)])});
    }
    // A stable sort keeps layers of equal order as they were pushed, limbs before worn pieces.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.sortOrder < b.sortOrder; });
    VectorArt out;
    out.name = std::string("figure/") + std::string(figureKindName(kind));
    for (const Layer& layer : layers) append(out, layer.picture);
    return out;
}

}  // namespace art
