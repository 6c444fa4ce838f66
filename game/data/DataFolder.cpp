/*
 * Keeps one process-wide folder path, worked out from the environment on first use and replaced by
 * the setter. References handed out earlier see the new value.
 */
#include "game/data/DataFolder.h"

#include <cstdlib>

namespace {
std::filesystem::path& folderSlot() {
    static std::filesystem::path folder = defaultDataFolder();
    return folder;
}
}  // namespace

const std::filesystem::path& persistentDataPath() {
    return folderSlot();
}

void setPersistentDataPath(std::filesystem::path folder) {
    folderSlot() = std::move(folder);
}

std::filesystem::path defaultDataFolder(const std::string& dataDir) {
    if (!dataDir.empty()) return dataDir;
    // A variable that is set but empty counts as unset and falls through.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "nock";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "nock";
    }
    return std::filesystem::current_path() / "nock-data";
}
