#pragma once
// The device of headless runs and soundless machines: nothing is heard, but every sound is
// recorded, so tests can see which clip played, how loud and whether muted.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace nock {

struct PlayedSound {
    VoiceId voice = 0;
    std::string clip;  // the clip's name
    float volume = 1.0f;
    bool muted = false;  // at the moment it started
    bool loop = false;
    double startedAt = 0.0;  // seconds on the device's clock
};

class SilentAudioDevice : public AudioDevice {
  public:
    // `clock` says what time it is (the engine's real time); a one-shot stops playing once its
    // clip's length has passed on it.
    explicit SilentAudioDevice(std::function<double()> clock);

    VoiceId play(const PlayRequest& request) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void setVolume(VoiceId voice, float volume, bool muted) override;
    bool silent() const override { return true; }

    // Every sound started, oldest first (the oldest are dropped past a few thousand).
    const std::vector<PlayedSound>& played() const { return played_; }
    std::size_t countPlayed(std::string_view clip) const;
    void clearPlayed() { played_.clear(); }
    // Names of the clips sounding now that a listener would hear (not muted, volume above 0).
    std::vector<std::string> audibleNow() const;
    // The current state of a playing voice, or null once it has ended or been stopped.
    const PlayedSound* voice(VoiceId voice) const;

    // The engine's audio service when it is a silent device, else null.
    static SilentAudioDevice* of(Engine& engine);

  private:
    struct Live {
        PlayedSound state;
        // Asked for once the clip is ready: a clip still being made elsewhere is not waited
        // for, and counts as playing until it is there.
        std::shared_ptr<const AudioClip> clip;
        mutable double length = -1.0;
    };
    static bool ended(const Live& live, double now);
    void prune();

    std::function<double()> clock_;
    std::vector<PlayedSound> played_;
    std::map<VoiceId, Live> live_;
    std::size_t pruneAt_ = 64;
    VoiceId nextVoice_ = 1;
};

}  // namespace nock
