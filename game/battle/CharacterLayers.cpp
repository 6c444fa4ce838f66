/*
 * Switches off four layer pairs in the physics it is given; a pair not named here stays as it was.
 */
#include "game/battle/CharacterLayers.h"

#include "engine/physics/Physics2D.h"

void CharacterLayers::Apply(nock::Physics2D& _physics) {
    _physics.ignoreLayerCollision(kBody, kDefault);
    _physics.ignoreLayerCollision(kBody, kBody);
    _physics.ignoreLayerCollision(kRagdoll, kRagdoll);
    _physics.ignoreLayerCollision(kRagdoll, kBody);
}
