#pragma once
// Puts the game's sounds into the engine's resources: every sound effect at "Sounds/" + its name and
// the music tracks at "Music/" + the track's name.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/core/SoundEnums.h"

namespace nock {
class Background;
class Resources;
}  // namespace nock

// How the game's own start makes its sounds.
struct SoundSetup {
    int rate = 0;                            // the output's rate; 0 keeps the synthesiser's own rates
    std::filesystem::path cacheFolder;       // where rendered sets are kept; empty: nowhere
    nock::Background* background = nullptr;  // who renders them; null: whoever first plays one
    // False when nothing will be heard (a silent output never needs a looping track's samples):
    // the tracks are then made only if someone asks for their samples.
    bool musicAhead = true;
};

// Effects are rendered on the first call (a few tens of milliseconds for all of them) and shared
// by every engine after that; music tracks are rendered when they are first played.
void registerSounds(nock::Resources& resources);

// A set of its own for `setup`: effects and tracks are read from the cache or rendered at the
// setup's rate, on the background when there is one (a clip asked for before it is ready waits
// for it), and a set that had to be rendered is written to the cache.
void registerSounds(nock::Resources& resources, const SoundSetup& setup);

// The clip of every sound, in the order of the sound enumeration.
const std::vector<std::shared_ptr<nock::AudioClip>>& soundEffectClips();
// The music tracks (not yet rendered until their samples are asked for).
const std::vector<std::shared_ptr<nock::AudioClip>>& musicClips();

// Resource paths of the music tracks, "Music/" + name.
std::vector<std::string> musicTrackPaths();
