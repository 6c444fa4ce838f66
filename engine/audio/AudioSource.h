#pragma once
// Plays clips on an object: one clip of its own (play, stop, loop) and any number of overlapping
// one-shots. Volume and mute apply to everything it plays, at once.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace nock {

class AudioSource : public Component {
  public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }  // takes effect on the next play()
    bool mute() const { return mute_; }
    void setMute(bool mute);

    // (Re)starts the source's own clip from the beginning. Nothing happens while the object is
    // inactive or the source disabled, or without a clip.
    void play();
    // Stops the clip and every one-shot still sounding.
    void stop();
    // Whether the clip started by play() is still sounding (one-shots do not count).
    bool isPlaying() const;
    // Plays `clip` over whatever is already sounding; does not change clip().
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // One-shots still sounding.
    std::size_t oneShotsPlaying() const;

    void onDisable() override;

  private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    bool canPlay() const;
    AudioDevice& device() const;
    void pruneOneShots() const;
    void applyVolume();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    VoiceId main_ = 0;
    mutable std::vector<OneShot> oneShots_;
};

}  // namespace nock
