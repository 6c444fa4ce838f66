/*
 * Moves the player's choices between a PlaySettings value and the stored preferences, one integer
 * per choice. Read repairs what it finds, by clamping numbers or falling back to a listed choice,
 * while Write stores the fields as they are. A changed setting therefore takes effect for other
 * readers only after Write, and both methods must use the same key for a field.
 */
#include "game/core/PlaySettings.h"

#include <algorithm>

#include "engine/core/Preferences.h"

namespace {

// These strings are the stored names: changing one orphans the saved value, and the setting reads
// as its default again.
constexpr const char* kGhostShot = "GhostShot";
constexpr const char* kAimGlint = "AimGlint";
constexpr const char* kLeftHanded = "LeftHanded";
constexpr const char* kDragSensitivity = "DragSensitivity";
constexpr const char* kPreviewDots = "PreviewDots";
constexpr const char* kShapeMarks = "ShapeMarks";
constexpr const char* kReducedGore = "ReducedGore";
constexpr const char* kScreenShake = "ScreenShake";
constexpr const char* kSoundVolume = "SoundVolume";
constexpr const char* kMusicVolume = "MusicVolume";

bool ReadSwitch(const nock::Preferences& prefs, const char* key, bool def) {
    // Any nonzero number counts as on, though Write only stores 0 or 1.
    return prefs.getInt(key, def ? 1 : 0) != 0;
}

int ReadPreview(const nock::Preferences& prefs) {
    const int dots = prefs.getInt(kPreviewDots, PlaySettings::kPreviewChoices.front());
    const auto& choices = PlaySettings::kPreviewChoices;
    // A count outside the list becomes the first choice: 12 stays 12, but 20 reads as 5.
    return std::find(choices.begin(), choices.end(), dots) != choices.end() ? dots : choices.front();
}

}  // namespace

PlaySettings PlaySettings::Read(const nock::Preferences& prefs) {
    // The fresh object carries the defaults from the header, and each line below passes its own
    // field as the fallback, so defaults are defined in one place.
    PlaySettings s;
    s.ghostShot = ReadSwitch(prefs, kGhostShot, s.ghostShot);
    s.aimGlint = ReadSwitch(prefs, kAimGlint, s.aimGlint);
    s.leftHanded = ReadSwitch(prefs, kLeftHanded, s.leftHanded);
    // A stored 500 reads as 200 and a stored 10 as 50.
    s.dragSensitivity = std::clamp(prefs.getInt(kDragSensitivity, s.dragSensitivity), kMinDragSensitivity,
                                   kMaxDragSensitivity);
    s.previewDots = ReadPreview(prefs);
    s.shapeMarks = ReadSwitch(prefs, kShapeMarks, s.shapeMarks);
    s.reducedGore = ReadSwitch(prefs, kReducedGore, s.reducedGore);
    s.screenShake = ReadSwitch(prefs, kScreenShake, s.screenShake);
    s.soundVolume = std::clamp(prefs.getInt(kSoundVolume, s.soundVolume), 0, 100);
    s.musicVolume = std::clamp(prefs.getInt(kMusicVolume, s.musicVolume), 0, 100);
    s.instantReplay = ReadSwitch(prefs, kInstantReplayKey, s.instantReplay);
    s.offlineProgress = ReadSwitch(prefs, kOfflineProgressKey, s.offlineProgress);
    return s;
}

void PlaySettings::Write(nock::Preferences& prefs) const {
    prefs.setInt(kGhostShot, ghostShot ? 1 : 0);
    prefs.setInt(kAimGlint, aimGlint ? 1 : 0);
    prefs.setInt(kLeftHanded, leftHanded ? 1 : 0);
    prefs.setInt(kDragSensitivity, dragSensitivity);
    prefs.setInt(kPreviewDots, previewDots);
    prefs.setInt(kShapeMarks, shapeMarks ? 1 : 0);
    prefs.setInt(kReducedGore, reducedGore ? 1 : 0);
    prefs.setInt(kScreenShake, screenShake ? 1 : 0);
    prefs.setInt(kSoundVolume, soundVolume);
    prefs.setInt(kMusicVolume, musicVolume);
    prefs.setInt(kInstantReplayKey, instantReplay ? 1 : 0);
    prefs.setInt(kOfflineProgressKey, offlineProgress ? 1 : 0);
    // Saved once, after all the values are set.
    prefs.save();
}

int PlaySettings::NextPreviewChoice(int dots) {
    const auto& choices = kPreviewChoices;
    const auto* at = std::find(choices.begin(), choices.end(), dots);
    // The end test must come first, because stepping past the end is not allowed; an unknown count
    // restarts at the first choice, like the last one does. So 5 leads to 12, 12 to 25, and both
    // 25 and 7 to 5.
    if (at == choices.end() || at + 1 == choices.end()) return choices.front();
    return *(at + 1);
}
