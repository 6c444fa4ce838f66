/*
 * Plays a random track and applies the stored volume and mute settings to its source. A pick is
 * parked in m_waiting and started by update once its samples are ready, so picking and playing may
 * fall in different frames. On creation, volume and mute are set before the first Play, so no
 * track starts with the wrong settings.
 */
#include "game/audio/MusicManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/AudioVolume.h"

namespace {
constexpr const char* kMusicKey = "Music";
}

void MusicManager::awake() {
    if (!nock::claimPersistentInstance(Instance, *this)) return;
    nock::AudioSource* source = gameObject().getComponent<nock::AudioSource>();
    if (!source) {
        source = gameObject().addComponent<nock::AudioSource>();
        source->setLoop(true);
    }
    m_audioSource = source;
    // Must be read before Apply, which overwrites the source's volume with the slider's share;
    // read afterwards, the base would already be scaled down.
    fBaseVolume = source->volume();
    AudioVolume::Apply(engine());
    Mute(GetValueMuteFormData());
    Play();
}

void MusicManager::update() {
    // The exchange empties m_waiting as the track is handed over, so each pick starts once.
    if (m_waiting && m_waiting->ready()) startTrack(std::exchange(m_waiting, nullptr));
}

void MusicManager::Play() {
    nock::AudioSource* source = m_audioSource.get();
    if (!source || source->isPlaying() || m_waiting) return;
    PlayHard();
}

void MusicManager::PlayHard() {
    nock::AudioSource* source = m_audioSource.get();
    if (!source) return;
    if (LIST_SOUND_TRACK.empty()) {
        // A scene without tracks is a content mistake; say so instead of failing on an empty pick.
        nock::logLine("MusicManager: no music tracks");
        return;
    }
    const int index = random().range(0, static_cast<int>(LIST_SOUND_TRACK.size()));
    source->stop();
    m_waiting = LIST_SOUND_TRACK[static_cast<std::size_t>(index)];
    // Checks at once, so a track whose samples are ready starts without waiting for the next
    // frame.
    update();
}

void MusicManager::startTrack(std::shared_ptr<const nock::AudioClip> track) {
    if (nock::AudioSource* source = m_audioSource.get()) {
        source->setClip(std::move(track));
        source->play();
    }
}

void MusicManager::Stop() {
    // Without dropping the pending pick, update would start it after the stop.
    m_waiting = nullptr;
    if (nock::AudioSource* source = m_audioSource.get()) source->stop();
}

bool MusicManager::Mute() const {
    const nock::AudioSource* source = m_audioSource.get();
    return source && source->mute();
}

void MusicManager::Mute(bool value) {
    nock::AudioSource* source = m_audioSource.get();
    if (!source) return;
    source->setMute(value);
    engine().prefs().setString(kMusicKey, source->mute() ? "off" : "on");
    engine().prefs().save();
}

bool MusicManager::GetValueMuteFormData() const {
    // Any stored value other than "off" counts as unmuted.
    return engine().prefs().getString(kMusicKey) == "off";
}
