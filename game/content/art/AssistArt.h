#pragma once
// The pictures of the assists: the glint on an enemy bow before an aimed shot, and the shape
// marks that tell a hat, a shield and a boss apart without their colours.
#include <vector>

#include "engine/render/VectorArt.h"

namespace art {

// "effect/aim_glint", "mark/hat", "mark/shield", "mark/boss".
std::vector<nock::VectorArt> assistArt();

}  // namespace art
