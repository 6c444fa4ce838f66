/*
 * Simulates playback against a clock. play records each sound twice: in live_, whose state
 * setVolume changes and stop erases, and in played_, a history that keeps the starting values.
 * Whether a sound is over is worked out from the clock when someone asks, so ended entries stay in
 * live_ until a later play prunes them.
 */
#include "engine/audio/SilentAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace nock {

namespace {
constexpr std::size_t kPlayedKept = 4096;
}

SilentAudioDevice::SilentAudioDevice(std::function<double()> clock) : clock_(std::move(clock)) {}

VoiceId SilentAudioDevice::play(const PlayRequest& request) {
    if (!request.clip) return 0;
    if (live_.size() >= pruneAt_) {
        prune();
        // If pruning leaves 10 sounds, the next one comes at 84 entries.
        pruneAt_ = 2 * live_.size() + 64;  // amortised: sounds that ended are dropped in batches
    }
    PlayedSound sound{nextVoice_++,  request.clip->name(), request.volume,
                      request.muted, request.loop,         clock_()};
    live_[sound.voice] = Live{sound, request.clip};
    // At 8192 entries the older 4096 go in one move, so countPlayed covers only the sounds still
    // kept.
    if (played_.size() >= 2 * kPlayedKept) played_.erase(played_.begin(), played_.begin() + kPlayedKept);
    played_.push_back(sound);
    return sound.voice;
}

void SilentAudioDevice::stop(VoiceId voice) {
    live_.erase(voice);
}

bool SilentAudioDevice::isPlaying(VoiceId voice) const {
    return this->voice(voice) != nullptr;
}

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
    std::vector<std::string> names;
    const double now = clock_();
    for (const auto& [id, live] : live_) {
        if (!ended(live, now) && !live.state.muted && live.state.volume > 0.0f)
            names.push_back(live.state.clip);
    }
    return names;
}

const PlayedSound* SilentAudioDevice::voice(VoiceId voice) const {
    auto it = live_.find(voice);
    // The pointer leads into the map and holds until the voice is stopped or pruned.
    return it == live_.end() || ended(it->second, clock_()) ? nullptr : &it->second.state;
}

bool SilentAudioDevice::ended(const Live& live, double now) {
    // A loop never ends by itself, so its length is not needed (nor a long track rendered for it).
    if (live.state.loop) return false;
    // A negative length means not yet asked for. Time counts from startedAt, not from when the
    // clip became ready: a 2 s clip played at 10 and ready at 13 has ended by then.
    if (live.length < 0.0) {
        if (!live.clip->ready()) return false;
        live.length = static_cast<double>(live.clip->length());
    }
    return now >= live.state.startedAt + live.length;
}

void SilentAudioDevice::prune() {
    const double now = clock_();
    std::erase_if(live_, [now](const auto& entry) { return ended(entry.second, now); });
}

SilentAudioDevice* SilentAudioDevice::of(Engine& engine) {
    return dynamic_cast<SilentAudioDevice*>(engine.service<AudioDevice>());
}

}  // namespace nock
