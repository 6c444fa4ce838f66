#pragma once
// The player's own choices on top of the rules: aiming aids, a fair warning before an aimed
// enemy shot, input layout, assists and volumes. One preference each, read where they are used,
// so a change in the settings page holds at once, in the battle that runs too.
//
//   const PlaySettings s = PlaySettings::Read(engine.prefs());
//   if (s.ghostShot) ...
#include <array>

namespace nock {
class Preferences;
}

struct PlaySettings {
    // Dots of the aiming preview: the standard five, or a longer row with the same spacing.
    static constexpr std::array<int, 3> kPreviewChoices{5, 12, 25};
    static constexpr int kMinDragSensitivity = 50;  // percent
    static constexpr int kMaxDragSensitivity = 200;
    static constexpr int kVolumeStep = 10;
    static constexpr int kSensitivityStep = 10;

    bool ghostShot = true;      // the last shot's path, faint, while aiming
    bool aimGlint = true;       // a glint on an enemy bow before a shot aimed at the player
    bool leftHanded = false;    // support buttons on the left
    int dragSensitivity = 100;  // percent of the drag's length that counts
    int previewDots = 5;
    bool shapeMarks = true;    // shape badges for hats, shields and bosses
    bool reducedGore = false;  // no blood
    bool screenShake = true;   // on big hits
    int soundVolume = 100;     // percent
    int musicVolume = 100;
    bool instantReplay = true;     // offer the last shot again after a kill, headshot or clash
    bool offlineProgress = false;  // play on with the device's record while the server is away

    // Their preference keys (read directly by the data layer, which starts before any screen).
    static constexpr const char* kInstantReplayKey = "settingInstantReplay";
    static constexpr const char* kOfflineProgressKey = "settingOfflineProgress";

    // Values out of range (a hand-edited file) read as the nearest allowed one.
    static PlaySettings Read(const nock::Preferences& prefs);
    // Stores every value and saves the preferences.
    void Write(nock::Preferences& prefs) const;

    // The next preview choice after `dots`, wrapping round.
    static int NextPreviewChoice(int dots);
};
