/*
 * Builds a clip's resource path from its sound's member name.
 */
#include "game/core/SoundEnums.h"

namespace TheSoundManagerEnums {
std::string SoundPath(SOUND sound) {
    return "Sounds/" + std::string(toString(sound));
}
}  // namespace TheSoundManagerEnums
