#pragma once
// Puts the game's sounds into the engine's resources: every sound effect at "Sounds/" + its name and
// the music tracks at "Music/" + the track's name.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/core/SoundEnums.h"

namespace nock {
class Resources;
}

// Effects are rendered on the first call (a few tens of milliseconds for all of them) and shared
// by every engine after that; music tracks are rendered when they are first played.
void registerSounds(nock::Resources& resources);

// The clip of every sound, in the order of the sound enumeration.
const std::vector<std::shared_ptr<nock::AudioClip>>& soundEffectClips();
// The music tracks (not yet rendered until their samples are asked for).
const std::vector<std::shared_ptr<nock::AudioClip>>& musicClips();

// Resource paths of the music tracks, "Music/" + name.
std::vector<std::string> musicTrackPaths();
