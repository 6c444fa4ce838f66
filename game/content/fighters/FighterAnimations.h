#pragma once
// The fighters' animation sets: for each kind the clips idle, walk, throw, attack and hit over its
// jointed figure, the float "speed" that switches idle and walk, and the triggers "throw",
// "attack" and "hit". Each clip keys every limb, so any state change lands on a whole pose.
#include <memory>
#include <string>

#include "engine/render/AnimatorController.h"
#include "game/content/art/FigureSkeleton.h"

namespace nock {
class Resources;
}

namespace fighters {

// Resource path of a kind's controller: "Animations/" + the KIND_OF_CHARACTER member.
std::string AnimatorPath(art::FigureKind _kind);
// The path of a limb below the figure's root, as the animator resolves it.
std::string LimbPath(art::FigureKind _kind, art::Limb _limb);

std::shared_ptr<const nock::AnimatorController> BuildAnimator(art::FigureKind _kind);
// Registers the four controllers once.
void RegisterAnimators(nock::Resources& _resources);

}  // namespace fighters
