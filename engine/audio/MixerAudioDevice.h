#pragma once
// Sound through SDL_mixer. Channels are added whenever all are busy, so overlapping one-shots never
// cut each other off; channel 0 is kept for looping tracks (the music). The mix is made in floats,
// which SDL sums without clamping, and a soft limiter brings it under full scale afterwards.
// A clip still being made elsewhere is not waited for: its voice starts on the first tick that
// finds it ready, or is let go if that takes longer than a one-shot may lag.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoftLimiter.h"
#include "engine/core/EngineSystem.h"

struct Mix_Chunk;

namespace nock {

class MixerAudioDevice : public AudioDevice, public EngineSystem {
  public:
    // Opens the default output; null (with the reason in `error`) when there is none.
    static std::unique_ptr<MixerAudioDevice> open(std::string& error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    VoiceId play(const PlayRequest& request) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void setVolume(VoiceId voice, float volume, bool muted) override;
    bool silent() const override { return false; }
    int outputRate() const override { return frequency_; }

    // Starts the voices whose clips have become ready.
    void beforeUpdate() override;
    // How late a one-shot may start; later than this after it was asked for, it is let go.
    void setMostLag(std::uint64_t ms) { mostLagMs_ = ms; }

    int channelCount() const { return static_cast<int>(channelVoice_.size()); }
    // True when the limiter runs on the mix (the device gave float output).
    bool limiting() const { return limiting_; }

  private:
    struct Converted {
        std::shared_ptr<const AudioClip> clip;  // kept alive while its chunk may play
        std::vector<unsigned char> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    struct Waiting {
        VoiceId voice;
        PlayRequest request;
        std::uint64_t askedAtMs;
    };

    MixerAudioDevice(int frequency, unsigned short format, int channels);
    bool start(VoiceId voice, const PlayRequest& request);
    Waiting* waiting(VoiceId voice);
    Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
    int freeChannel(bool loop);
    int channelOf(VoiceId voice) const;
    static void limitMix(void* self, unsigned char* stream, int bytes);

    int frequency_;
    unsigned short format_;
    int outChannels_;
    std::unordered_map<const AudioClip*, Converted> chunks_;
    std::vector<VoiceId> channelVoice_;  // who plays on each mixer channel
    std::vector<Waiting> waiting_;       // asked for before their clips were ready
    std::uint64_t mostLagMs_ = 250;      // a late click or hit sound is worse than none
    VoiceId nextVoice_ = 1;
    SoftLimiter limiter_;  // touched only on SDL's audio thread once the mix runs
    bool limiting_ = false;
};

}  // namespace nock
