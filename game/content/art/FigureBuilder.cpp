/*
 * Turns a skeleton table into a tree of scene objects: a root at the given position, each limb
 * below its parent limb, and each slot piece below the limb that carries it. buildFigure makes
 * sure the pictures are registered before it looks any up by name. Limbs must be built before
 * slots, because a slot finds its carrier through the limb pointers stored in the parts being
 * filled.
 */
#include "game/content/art/FigureBuilder.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/art/ArtLibrary.h"

namespace art {

namespace {

// The torso of kind character gives "figure/character/torso"; the picture is looked up by this
// string, so it must match the library's name exactly.
std::string limbArtName(FigureKind kind, Limb limb) {
    return "figure/" + std::string(figureKindName(kind)) + "/" + std::string(limbName(limb));
}

const std::string& wornName(const OutfitNames& outfit, Slot slot) {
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
    // Reached only for a value outside the enum; the function must still return a reference to
    // something that outlives the call.
    return outfit.hat;
}

}  // namespace

FigureParts buildFigure(nock::Engine& engine, FigureKind kind, const OutfitNames& outfit, nock::Vec2 position,
                        int sortBase, nock::Transform* parent) {
    ensureArtRegistered(engine.resources());
    const FigureSkeleton& skeleton = figureSkeleton(kind);
    FigureParts parts;
    parts.root = engine.createObject(std::string(figureKindName(kind)), parent);
    parts.root->transform().setLocalPosition(position);
    for (const LimbSpec& spec : skeleton.limbs) {  // parents come first
        nock::Transform* above = spec.parent ? &parts.limbs[static_cast<size_t>(*spec.parent)]->transform()
                                             : &parts.root->transform();
        nock::GameObject* limb = engine.createObject(std::string(limbName(spec.limb)), above);
        limb->transform().setLocalPosition(spec.pivot);
        limb->transform().setLocalRotation(spec.restRotation);
        limb->addComponent<nock::SpriteRenderer>(
            engine.resources().find<const nock::VectorArt>(limbArtName(kind, spec.limb)),
            sortBase + spec.sortOrder);
        parts.limbs[static_cast<size_t>(spec.limb)] = limb;
    }
    for (const SlotSpec& slot : skeleton.slots) {
        nock::GameObject* piece = engine.createObject(
            std::string(slotName(slot.slot)), &parts.limbs[static_cast<size_t>(slot.limb)]->transform());
        piece->transform().setLocalPosition(slot.position);
        piece->transform().setLocalRotation(slot.rotation);
        piece->transform().setLocalScale({slot.scale, slot.scale});
        // A copy, not a reference, so the staff's name can replace an empty weapon name without
        // changing the caller's outfit.
        std::string name = wornName(outfit, slot.slot);
        if (name.empty() && slot.slot == Slot::weapon && kind == FigureKind::enemy_magic)
            name = "figure/enemy_magic/staff";
        auto* renderer = piece->addComponent<nock::SpriteRenderer>(
            name.empty() ? nullptr : engine.resources().find<const nock::VectorArt>(name),
            sortBase + slot.sortOrder);
        renderer->setFlipX(slot.flipX);
        parts.slots[static_cast<size_t>(slot.slot)] = renderer;
    }
    return parts;
}

}  // namespace art
