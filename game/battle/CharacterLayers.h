#pragma once
// The physics layers of the fighters' bodies and what they meet.
//
// A living fighter's limbs are kinematic triggers on kBody. Projectiles start on the default
// layer and move to their flight layer 0.02 s after launch, so kBody ignores the default layer:
// an arrow leaving the bow never strikes its own archer's hand. A fallen fighter's limbs are solid
// on kRagdoll, which meets the ground and platforms (default layer) and projectiles, but neither
// itself (the limbs of one body overlap where they join) nor the living.
namespace nock {
class Physics2D;
}

namespace CharacterLayers {

inline constexpr int kDefault = 0;
inline constexpr int kBody = 9;
inline constexpr int kRagdoll = 10;

void Apply(nock::Physics2D& _physics);

}  // namespace CharacterLayers
