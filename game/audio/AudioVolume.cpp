/*
 * Reads the stored volumes and writes them to the audio sources, skipping a manager or source that
 * does not exist.
 */
#include "game/audio/AudioVolume.h"

#include "engine/core/Engine.h"
#include "game/audio/MusicManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/core/PlaySettings.h"

namespace AudioVolume {

void Apply(nock::Engine& engine) {
    const PlaySettings s = PlaySettings::Read(engine.prefs());
    if (TheSoundManager* sound = TheSoundManager::Instance.get())
        if (nock::AudioSource* source = sound->audioSource())
            source->setVolume(static_cast<float>(s.soundVolume) / 100.0f);
    // A slider at 50 with a base of 0.6 gives 0.3. The base itself is not changed, so repeated
    // calls do not compound.
    if (MusicManager* music = MusicManager::Instance.get())
        if (nock::AudioSource* source = music->audioSource())
            source->setVolume(music->fBaseVolume * static_cast<float>(s.musicVolume) / 100.0f);
}

}  // namespace AudioVolume
