#pragma once
// Motion for the jointed figures: keyframed clips over the limb objects that FigureBuilder makes
// (tracks address them by path below the figure's root, "torso/upper_arm_l/lower_arm_l"), and
// an animation set per kind with the parameters the fighters drive:
//   float "speed"  (above 0.1 walks), triggers "throw", "attack", "hit".
// Clips: "idle" and "walk" loop; "throw" and "attack" (0.4 s for archers, 0.6 s for the mage and
// the soldier) and "hit" (0.3 s) play once and return to idle. The mage's clips also turn its
// staff (the "weapon" slot object below the hand).
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/AnimationClip.h"
#include "engine/render/AnimatorController.h"
#include "game/content/art/FigureSkeleton.h"

namespace art {

// The path of a limb's object below the figure's root.
std::string limbPath(const FigureSkeleton& skeleton, Limb limb);

// Null for a name that is not one of the clips above.
std::shared_ptr<const nock::AnimationClip> figureClip(FigureKind kind, std::string_view name);

std::shared_ptr<const nock::AnimatorController> figureController(FigureKind kind);

}  // namespace art
