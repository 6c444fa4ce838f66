#pragma once
// The sound output behind every AudioSource: SDL_mixer on a real machine, a silent recorder in
// headless runs, tests, and on machines without a sound device. Registered as an Engine service.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace nock {

class Engine;

using VoiceId = std::uint64_t;  // one playing sound; 0 means none

struct PlayRequest {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0..1
    bool muted = false;   // plays on, but is not heard
    bool loop = false;
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts a sound; never cuts another one off. 0 when the request has no clip.
    virtual VoiceId play(const PlayRequest& request) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    virtual void setVolume(VoiceId voice, float volume, bool muted) = 0;
    // True when nothing reaches a speaker.
    virtual bool silent() const = 0;
    // The output's sample rate, so sounds can be made at it; 0 when any rate will do.
    virtual int outputRate() const { return 0; }
};

// Registers the engine's audio service: the silent device when headless, else the SDL_mixer one,
// falling back to silence (with one log line) when the machine has no sound device.
AudioDevice& installAudio(Engine& engine, bool headless);

// The engine's audio service; installs the silent device when none was set up.
AudioDevice& audioDevice(Engine& engine);

}  // namespace nock
