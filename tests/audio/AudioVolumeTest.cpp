// The volume sliders reach the audio managers as they wake: stored volumes hold from the first
// sound of a run, the music's at its share of the volume its scene gave it.
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "game/audio/MusicManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/content/sound/AudioTemplates.h"
#include "game/content/sound/SoundLibrary.h"
#include "game/core/PlaySettings.h"

namespace {

TEST(AudioVolume, StoredVolumesHoldFromTheStart) {
    nock::Engine engine;
    PlaySettings s;
    s.soundVolume = 40;
    s.musicVolume = 50;
    s.Write(engine.prefs());
    nock::installAudio(engine, /*headless=*/true);
    registerSounds(engine.resources());
    auto* sound = engine.instantiate(soundManagerTemplate())->getComponent<TheSoundManager>();
    auto* music = engine.instantiate(musicManagerTemplate())->getComponent<MusicManager>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(sound->audioSource()->volume(), 0.4f);
    EXPECT_FLOAT_EQ(music->fBaseVolume, kMusicVolume);
    EXPECT_FLOAT_EQ(music->audioSource()->volume(), kMusicVolume * 0.5f);
}

TEST(AudioVolume, WithNothingStoredTheVolumesAreAsTheScenesSetThem) {
    nock::Engine engine;
    nock::installAudio(engine, /*headless=*/true);
    registerSounds(engine.resources());
    auto* sound = engine.instantiate(soundManagerTemplate())->getComponent<TheSoundManager>();
    auto* music = engine.instantiate(musicManagerTemplate())->getComponent<MusicManager>();
    EXPECT_FLOAT_EQ(sound->audioSource()->volume(), 1.0f);
    EXPECT_FLOAT_EQ(music->audioSource()->volume(), kMusicVolume);
}

}  // namespace
