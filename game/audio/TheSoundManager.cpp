/*
 * Plays sound effects through one audio source and keeps its mute state in step with the
 * preferences. The static play calls go through Instance to playNow, which uses the enum value as
 * an index into LIST_SOUND. That list must therefore be filled, in enum value order, before a
 * sound can be heard. awake has to claim Instance and find the source first, since playing and
 * muting do nothing without a source.
 */
#include "game/audio/TheSoundManager.h"

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/AudioVolume.h"
#include "game/core/TheEventManager.h"

namespace {
constexpr const char* kSoundKey = "Sound";

// The source on the manager's object; one is added when the scene forgot it.
nock::AudioSource& sourceOf(nock::Component& owner) {
    if (auto* source = owner.gameObject().getComponent<nock::AudioSource>()) return *source;
    return *owner.gameObject().addComponent<nock::AudioSource>();
}
}  // namespace

void TheSoundManager::awake() {
    // A duplicate stops here, so its source stays unset and it never touches the stored switch.
    if (!nock::claimPersistentInstance(Instance, *this)) return;
    m_audioSource = &sourceOf(*this);
    // Goes through the full setter, so startup also writes the preference back and posts the
    // event.
    Mute(GetValueMuteFormData());
    AudioVolume::Apply(engine());
}

void TheSoundManager::PlaySound(SOUND sound) {
    if (TheSoundManager* self = Instance.get()) self->playNow(sound);
}

void TheSoundManager::PlaySound(SOUND sound, float delay) {
    if (TheSoundManager* self = Instance.get()) self->startCoroutine(self->IePlaySound(sound, delay));
}

void TheSoundManager::PlayHumanHitWeapon() {
    TheSoundManager* self = Instance.get();
    if (!self) return;
    static constexpr std::array<SOUND, 8> kBlood = {
        SOUND::sfx_body_blood_1, SOUND::sfx_body_blood_2, SOUND::sfx_body_blood_3, SOUND::sfx_body_blood_4,
        SOUND::sfx_body_blood_5, SOUND::sfx_body_blood_6, SOUND::sfx_body_blood_7, SOUND::sfx_body_blood_8};
    const int r = self->random().range(1, 9);  // 1..8
    // The draw starts at 1 and the array at 0: a draw of 8 picks index 7, the last entry.
    self->playNow(kBlood[static_cast<std::size_t>(r - 1)]);
}

nock::Routine TheSoundManager::IePlaySound(SOUND sound, float delay) {
    co_await nock::WaitForSecondsRealtime{delay};
    // Looks Instance up again after the wait instead of using this object directly.
    PlaySound(sound);
}

void TheSoundManager::playNow(SOUND sound) {
    const auto index = static_cast<std::size_t>(toInt(sound));
    nock::AudioSource* source = m_audioSource.get();
    // A negative enum value turns into a huge index in the cast, so this one comparison rejects
    // both ends.
    if (!source || index >= LIST_SOUND.size()) return;
    source->playOneShot(LIST_SOUND[index].auAudioClip, 1.0f);
}

bool TheSoundManager::Mute() const {
    const nock::AudioSource* source = m_audioSource.get();
    return source && source->mute();
}

void TheSoundManager::Mute(bool value) {
    nock::AudioSource* source = m_audioSource.get();
    if (!source) return;
    source->setMute(value);
    engine().prefs().setString(kSoundKey, source->mute() ? "off" : "on");
    // Saved before the event goes out, so a listener that reads the preference gets the new state.
    engine().prefs().save();
    TheEventManager::PostGameEvent_OnSoundOnOff();
}

bool TheSoundManager::GetValueMuteFormData() const {
    return engine().prefs().getString(kSoundKey) == "off";
}

bool TheSoundManager::CheckPlayingSound(SOUND sound) const {
    const nock::AudioSource* source = m_audioSource.get();
    return source && source->clip() && source->clip()->name() == toString(sound);
}

void TheSoundManager::AutoUpdateSoundToList() {
    // Emptied first, because leftover entries would shift the new ones away from their enum
    // values.
    LIST_SOUND.clear();
    for (const auto& member : enumMembers<SOUND>()) {
        LIST_SOUND.push_back(
            {member.value,
             nock::AudioClip::load(engine().resources(), TheSoundManagerEnums::SoundPath(member.value))});
    }
}
