#pragma once
// Sound effects by name on one shared audio source, with a mute switch kept in the preferences.
//
//   TheSoundManager::PlaySound(TheSoundManager::SOUND::ui_click_next);
//
// The play calls are static: they do nothing until the manager exists, so no caller needs to check.
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/core/SoundEnums.h"

class TheSoundManager : public nock::Component {
  public:
    using SOUND = TheSoundManagerEnums::SOUND;

    struct SOUND_CONFIG {
        SOUND eSound;
        std::shared_ptr<const nock::AudioClip> auAudioClip;
    };

    static inline nock::InstanceSlot<TheSoundManager> Instance;

    // Set by the scene (the template fills it in member order); see AutoUpdateSoundToList.
    std::vector<SOUND_CONFIG> LIST_SOUND;

    void awake() override;

    // The member's clip as a one-shot at full volume; sounds overlap without limit.
    static void PlaySound(SOUND sound);
    // The same after `delay` seconds of real time (runs on while the game is paused).
    static void PlaySound(SOUND sound, float delay);
    // One of the eight body-hit sounds, each equally likely.
    static void PlayHumanHitWeapon();

    bool Mute() const;
    // Mutes or unmutes every effect, stores "off"/"on" under "Sound" at once and posts OnSoundOnOff.
    void Mute(bool value);
    // The stored switch: true only when "Sound" holds exactly "off".
    bool GetValueMuteFormData() const;
    // Whether the source's own clip (not a one-shot) is the member's.
    bool CheckPlayingSound(SOUND sound) const;
    // Rebuilds LIST_SOUND from the resources, "Sounds/" + name for every member in member order.
    void AutoUpdateSoundToList();

    nock::AudioSource* audioSource() const { return m_audioSource.get(); }

  private:
    nock::Routine IePlaySound(SOUND sound, float delay);
    void playNow(SOUND sound);

    nock::Ref<nock::AudioSource> m_audioSource;
};
