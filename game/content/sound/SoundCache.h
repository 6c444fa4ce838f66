#pragma once
// Rendered sounds kept on disk, so a start after the first one reads them instead of running the
// synthesiser again. One file holds a set of clips made by one version of the synthesiser at one
// rate; a file of another version, another rate, or one that is cut short or damaged reads as
// absent, and the sounds are rendered and written anew.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace synth {

struct CachedClip {
    std::string name;
    int rate = 0;
    std::vector<float> samples;
};

struct SoundCacheKey {
    std::string synthVersion;  // changes whenever the synthesiser or a recipe may sound different
    int rate = 0;              // the rate the set was rendered at
};

// The version of the synthesiser this build renders with (a digest of its sources).
const std::string& synthVersion();

// The clips in `file`, or nothing when it is missing, made for another key, or damaged.
std::optional<std::vector<CachedClip>> readSoundCache(const std::filesystem::path& file,
                                                      const SoundCacheKey& key);

// Writes the set atomically (a temporary file renamed over the target): a reader sees the old file
// or the whole new one. Not synced: a file lost in a crash is only rendered again. False when the
// folder cannot be made or written.
bool writeSoundCache(const std::filesystem::path& file, const SoundCacheKey& key,
                     const std::vector<CachedClip>& clips);

}  // namespace synth
