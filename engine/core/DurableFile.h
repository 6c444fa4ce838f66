#pragma once
// Whole-file writes that survive a crash or a power cut at any moment: the text goes to a
// temporary file beside the target, is synced, renamed over (or linked to) the target, and the
// folder is synced so the new name itself is on disk. A reader sees the old file or the new one.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace nock {

constexpr mode_t kOwnerOnly = 0600;  // for files that hold a player's own data

enum class WriteMode {
    Replace,    // rename over whatever is there
    CreateNew,  // fail when the target exists (another process made it first)
};

// False with the reason in *error when any step fails; the temporary file is then removed.
bool writeFileDurably(const std::filesystem::path& target, std::string_view text, mode_t permissions,
                      WriteMode mode = WriteMode::Replace, std::string* error = nullptr);

// The whole file, or nothing when it cannot be opened or read (the reason in *error).
bool readWholeFile(const std::filesystem::path& path, std::string& text, std::string* error = nullptr);

}  // namespace nock
