/*
 * Recipes for the two audio objects, each a name and a function that adds the components to a new
 * object. The source is added before its manager, so it is already there when the manager arrives.
 */
#include "game/content/sound/AudioTemplates.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/audio/MusicManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/content/sound/SoundLibrary.h"

nock::Template soundManagerTemplate() {
    return {"TheSoundManager", [](nock::GameObject& obj) {
                obj.addComponent<nock::AudioSource>();
                obj.addComponent<TheSoundManager>()->AutoUpdateSoundToList();
            }};
}

nock::Template musicManagerTemplate() {
    return {"MusicManager", [](nock::GameObject& obj) {
                auto* source = obj.addComponent<nock::AudioSource>();
                source->setLoop(true);
                source->setVolume(kMusicVolume);
                auto* music = obj.addComponent<MusicManager>();
                for (const std::string& path : musicTrackPaths()) {
                    // A track that fails to load is skipped, so LIST_SOUND_TRACK can be shorter
                    // than the path list and its indexes need not match.
                    if (auto clip = nock::AudioClip::load(obj.engine().resources(), path)) {
                        music->LIST_SOUND_TRACK.push_back(std::move(clip));
                    }
                }
            }};
}
