#include "game/content/sound/SoundLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/sound/MusicTracks.h"
#include "game/content/sound/SoundEffects.h"

using TheSoundManagerEnums::SOUND;

const std::vector<std::shared_ptr<nock::AudioClip>>& soundEffectClips() {
    static const std::vector<std::shared_ptr<nock::AudioClip>> clips = [] {
        std::vector<std::shared_ptr<nock::AudioClip>> out;
        for (const auto& member : enumMembers<SOUND>()) {
            synth::Buffer samples = synth::renderEffect(member.name);
            if (samples.empty()) nock::logLine("no recipe for sound: " + std::string(member.name));
            out.push_back(std::make_shared<nock::AudioClip>(std::string(member.name), synth::kEffectRate,
                                                            std::move(samples)));
        }
        return out;
    }();
    return clips;
}

const std::vector<std::shared_ptr<nock::AudioClip>>& musicClips() {
    static const std::vector<std::shared_ptr<nock::AudioClip>> clips = [] {
        std::vector<std::shared_ptr<nock::AudioClip>> out;
        for (std::size_t i = 0; i < synth::musicTracks().size(); ++i) {
            out.push_back(std::make_shared<nock::AudioClip>(std::string(synth::musicTracks()[i].name),
                                                            synth::kMusicRate,
                                                            [i] { return synth::renderTrack(i); }));
        }
        return out;
    }();
    return clips;
}

std::vector<std::string> musicTrackPaths() {
    std::vector<std::string> paths;
    for (const auto& clip : musicClips()) paths.push_back("Music/" + clip->name());
    return paths;
}

void registerSounds(nock::Resources& resources) {
    const auto& effects = soundEffectClips();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        resources.add<nock::AudioClip>(TheSoundManagerEnums::SoundPath(enumMembers<SOUND>()[i].value),
                                       effects[i]);
    }
    for (const auto& clip : musicClips()) resources.add<nock::AudioClip>("Music/" + clip->name(), clip);
}
