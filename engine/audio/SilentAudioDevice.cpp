#include "engine/audio/SilentAudioDevice.h"

#include "engine/core/Engine.h"

namespace nock {

namespace {
constexpr std::size_t kPlayedKept = 4096;
}

SilentAudioDevice::SilentAudioDevice(std::function<double()> clock) : clock_(std::move(clock)) {}

VoiceId SilentAudioDevice::play(const PlayRequest& request) {
    if (!request.clip) return 0;
    prune();
    PlayedSound sound{nextVoice_++, request.clip->name(), request.volume, request.muted, request.loop, clock_()};
    live_[sound.voice] = Live{sound, static_cast<double>(request.clip->length())};
    if (played_.size() >= 2 * kPlayedKept) played_.erase(played_.begin(), played_.begin() + kPlayedKept);
    played_.push_back(sound);
    return sound.voice;
}

void SilentAudioDevice::stop(VoiceId voice) { live_.erase(voice); }

bool SilentAudioDevice::isPlaying(VoiceId voice) const { return this->voice(voice) != nullptr; }

void SilentAudioDevice::setVolume(VoiceId voice, float volume, bool muted) {
    auto it = live_.find(voice);
    if (it == live_.end()) return;
    it->second.state.volume = volume;
    it->second.state.muted = muted;
}

std::size_t SilentAudioDevice::countPlayed(std::string_view clip) const {
    std::size_t n = 0;
    for (const PlayedSound& s : played_) n += s.clip == clip ? 1 : 0;
    return n;
}

std::vector<std::string> SilentAudioDevice::audibleNow() const {
    prune();
    std::vector<std::string> names;
    for (const auto& [id, live] : live_) {
        if (!live.state.muted && live.state.volume > 0.0f) names.push_back(live.state.clip);
    }
    return names;
}

const PlayedSound* SilentAudioDevice::voice(VoiceId voice) const {
    prune();
    auto it = live_.find(voice);
    return it == live_.end() ? nullptr : &it->second.state;
}

void SilentAudioDevice::prune() const {
    const double now = clock_();
    std::erase_if(live_, [now](const auto& entry) {
        const Live& live = entry.second;
        return !live.state.loop && now >= live.state.startedAt + live.length;
    });
}

SilentAudioDevice* SilentAudioDevice::of(Engine& engine) {
    return dynamic_cast<SilentAudioDevice*>(engine.service<AudioDevice>());
}

}  // namespace nock
