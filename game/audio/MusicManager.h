#pragma once
// Background music: one track picked at random from the list, running on across scene loads, with a
// mute switch kept in the preferences.
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

class MusicManager : public nock::Component {
  public:
    static inline nock::InstanceSlot<MusicManager> Instance;

    // Set by the scene; looping and volume are the audio source's settings.
    std::vector<std::shared_ptr<const nock::AudioClip>> LIST_SOUND_TRACK;
    // The source's volume as the scene set it; the music-volume slider takes its share of it.
    float fBaseVolume = 1.0f;

    void awake() override;
    void update() override;

    // Starts a random track unless one is already playing (or about to).
    void Play();
    // Always restarts with a random track. A track still being made on the background starts
    // once it is there: a moment of silence rather than a frame that waits for it.
    void PlayHard();
    void Stop();

    bool Mute() const;
    // Mutes or unmutes the music and stores "off"/"on" under "Music" at once.
    void Mute(bool value);
    bool GetValueMuteFormData() const;

    nock::AudioSource* audioSource() const { return m_audioSource.get(); }

  private:
    void startTrack(std::shared_ptr<const nock::AudioClip> track);

    nock::Ref<nock::AudioSource> m_audioSource;
    std::shared_ptr<const nock::AudioClip> m_waiting;  // picked, its samples not yet made
};
