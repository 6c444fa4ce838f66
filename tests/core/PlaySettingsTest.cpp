// The player's settings: stored in the preferences and read back, defaults that keep the game as
// it is, and hand-edited values brought back into range.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Preferences.h"
#include "game/core/PlaySettings.h"

namespace {

TEST(PlaySettings, DefaultsKeepTheGameAsItIs) {
    // Empty preferences hold no key, so each value here is the fallback Read uses for a missing
    // one.
    const PlaySettings s = PlaySettings::Read(nock::Preferences{});
    EXPECT_EQ(s.previewDots, 5);
    EXPECT_EQ(s.dragSensitivity, 100);
    EXPECT_FALSE(s.reducedGore);
    EXPECT_FALSE(s.leftHanded);
    EXPECT_EQ(s.soundVolume, 100);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_TRUE(s.ghostShot);
    EXPECT_TRUE(s.aimGlint);
    EXPECT_TRUE(s.instantReplay);
    // Progress kept on the device while the server is away changes what a failed login does: chosen only.
    EXPECT_FALSE(s.offlineProgress);
}

TEST(PlaySettings, StoredValuesReadBackAfterARestart) {
    // The process id keeps test runs going on at the same time off each other's file; the removal
    // below covers a file left by an earlier process with the same id.
    const auto file = std::filesystem::temp_directory_path() /
                      ("nock_play_settings_" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    // Where the defaults test above pins a field, the value here differs from that default, so a
    // field lost in Write or Read shows up as a mismatch.
    PlaySettings s;
    s.ghostShot = false;
    s.aimGlint = false;
    s.leftHanded = true;
    s.dragSensitivity = 150;
    s.previewDots = 25;
    s.shapeMarks = false;
    s.reducedGore = true;
    s.screenShake = false;
    s.soundVolume = 30;
    s.musicVolume = 0;
    s.instantReplay = false;
    s.offlineProgress = true;
    {
        // The first preferences object is gone before the file is opened again, so what comes back
        // was read from disk and not kept in memory.
        nock::Preferences prefs(file);
        s.Write(prefs);
    }
    nock::Preferences reopened(file);
    const PlaySettings r = PlaySettings::Read(reopened);
    EXPECT_EQ(r.ghostShot, s.ghostShot);
    EXPECT_EQ(r.aimGlint, s.aimGlint);
    EXPECT_EQ(r.leftHanded, s.leftHanded);
    EXPECT_EQ(r.dragSensitivity, s.dragSensitivity);
    EXPECT_EQ(r.previewDots, s.previewDots);
    EXPECT_EQ(r.shapeMarks, s.shapeMarks);
    EXPECT_EQ(r.reducedGore, s.reducedGore);
    EXPECT_EQ(r.screenShake, s.screenShake);
    EXPECT_EQ(r.soundVolume, s.soundVolume);
    EXPECT_EQ(r.musicVolume, s.musicVolume);
    EXPECT_EQ(r.instantReplay, s.instantReplay);
    EXPECT_EQ(r.offlineProgress, s.offlineProgress);
    std::filesystem::remove(file);
}

TEST(PlaySettings, HandEditedValuesComeBackIntoRange) {
    nock::Preferences prefs;
    prefs.setInt("DragSensitivity", 9000);
    prefs.setInt("SoundVolume", -5);
    prefs.setInt("MusicVolume", 101);
    // 7 is not one of the choices 5, 12 and 25 and comes back as 5, while the volumes are clamped
    // to the nearer end of 0 to 100.
    prefs.setInt("PreviewDots", 7);
    const PlaySettings s = PlaySettings::Read(prefs);
    EXPECT_EQ(s.dragSensitivity, PlaySettings::kMaxDragSensitivity);
    EXPECT_EQ(s.soundVolume, 0);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_EQ(s.previewDots, 5);
}

TEST(PlaySettings, PreviewChoicesCycle) {
    EXPECT_EQ(PlaySettings::NextPreviewChoice(5), 12);
    EXPECT_EQ(PlaySettings::NextPreviewChoice(12), 25);
    EXPECT_EQ(PlaySettings::NextPreviewChoice(25), 5);
    // A value outside the cycle starts it from the first choice.
    EXPECT_EQ(PlaySettings::NextPreviewChoice(3), 5);
}

}  // namespace
