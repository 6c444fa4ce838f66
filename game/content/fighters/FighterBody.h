#pragma once
// A fighter's body as the battle needs it: the jointed figure of its kind with one kinematic body
// per limb, a trigger collider tagged as flesh, a BodyComponent naming the fighter, and a disabled
// hinge to the parent limb (with the skeleton's limits) for the ragdoll.
#include <array>

#include "game/content/art/FigureBuilder.h"
#include "game/content/art/FigureSkeleton.h"

namespace nock {
class GameObject;
class Transform;
}  // namespace nock

class CharacterBase;

namespace fighters {

struct FighterBody {
    art::FigureParts figure;
    const art::FigureSkeleton* skeleton = nullptr;
    // The player's upper body: the pivot at the shoulders that carries both arms and turns
    // toward the finger. Null for enemies.
    nock::Transform* upperBody = nullptr;
};

// Limb masses: the whole body weighs about 10, so the head's throw moves it without flinging it.
float LimbMass(art::Limb _limb);

// Builds the figure under `_root` (at its origin) and hands the limbs' bodies and joints to
// `_fighter`. The player's arms hang on an extra upper-body pivot. The limbs draw from `_sortBase` up.
FighterBody BuildFighterBody(nock::GameObject& _root, art::FigureKind _kind, CharacterBase& _fighter,
                             int _sortBase);

// A limb's relative rest rotation and the hinge limits, as Box2D measures them from a joint made
// in the rest pose (the connected parent's turn relative to the limb).
struct HingeLimits {
    float lower = 0.0f;
    float upper = 0.0f;
};
HingeLimits LimitsFor(const art::LimbSpec& _limb);

}  // namespace fighters
