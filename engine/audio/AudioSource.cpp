/*
 * Turns calls on a component into voices on the engine's audio device, which is looked up anew
 * each time. The source keeps only voice ids: one for its own clip and a list for one-shots. Ids
 * of one-shots that ended by themselves stay in the list until a later call prunes it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace nock {

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    applyVolume();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    applyVolume();
}

void AudioSource::play() {
    if (!canPlay() || !clip_) return;
    AudioDevice& out = device();
    if (main_) out.stop(main_);
    main_ = out.play({clip_, volume_, mute_, loop_});
}

void AudioSource::stop() {
    // Leaves before the device lookup, which would install a silent device if none were
    // registered.
    if (oneShots_.empty() && !main_) return;
    AudioDevice& out = device();
    if (main_) out.stop(main_);
    main_ = 0;
    for (const OneShot& shot : oneShots_) out.stop(shot.voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return main_ && device().isPlaying(main_);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!canPlay() || !clip) return;
    pruneOneShots();
    const float scale = std::max(0.0f, volumeScale);
    // The product is capped but the scale is stored as given: volume 0.5 with scale 3 plays at 1,
    // and a later setVolume(0.2) brings it to 0.6. A voice of 0 means nothing started, so it is
    // not listed.
    if (VoiceId voice = device().play({std::move(clip), std::min(1.0f, volume_ * scale), mute_, false})) {
        oneShots_.push_back({voice, scale});
    }
}

std::size_t AudioSource::oneShotsPlaying() const {
    pruneOneShots();
    return oneShots_.size();
}

void AudioSource::onDisable() {
    stop();
}

bool AudioSource::canPlay() const {
    // The object's own flags, not onEnable: a manager on the same object may play from its awake.
    return enabled() && gameObject().activeInHierarchy();
}

AudioDevice& AudioSource::device() const {
    return audioDevice(engine());
}

void AudioSource::pruneOneShots() const {
    if (oneShots_.empty()) return;
    AudioDevice& out = device();
    std::erase_if(oneShots_, [&out](const OneShot& shot) { return !out.isPlaying(shot.voice); });
}

void AudioSource::applyVolume() {
    if (!main_ && oneShots_.empty()) return;
    AudioDevice& out = device();
    if (main_) out.setVolume(main_, volume_, mute_);
    pruneOneShots();
    for (const OneShot& shot : oneShots_)
        out.setVolume(shot.voice, std::min(1.0f, volume_ * shot.scale), mute_);
}

}  // namespace nock
