/*
 * Takes the first candidate that passes holdsMarker, looking at the disk afresh on each call and
 * caching nothing.
 */
#include "engine/platform/AssetFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace nock {

namespace {
bool holdsMarker(const std::filesystem::path& folder, const std::string& marker) {
    std::error_code ec;
    // With the error_code overload, a missing or unreadable path counts as having no marker
    // instead of throwing.
    return !folder.empty() && std::filesystem::is_regular_file(folder / marker, ec);
}
}  // namespace

std::filesystem::path findAssetFolder(const AssetFolderSearch& search,
                                      const std::filesystem::path& exeFolder) {
    if (!search.envVar.empty())
        if (const char* value = std::getenv(search.envVar.c_str()); value && *value)
            if (holdsMarker(value, search.marker)) return value;
    // Normalising works on the text alone: "/opt/bin" with "../share" gives "/opt/share".
    if (!exeFolder.empty())
        for (const std::filesystem::path& relative : search.besideExecutable)
            if (std::filesystem::path folder = (exeFolder / relative).lexically_normal();
                holdsMarker(folder, search.marker))
                return folder;
    return search.buildFallback;
}

std::filesystem::path executableFolder() {
    char* base = SDL_GetBasePath();  // needs no SDL_Init
    if (!base) return {};
    std::filesystem::path folder(base);
    // SDL hands over ownership of the string; the path above already holds its own copy.
    SDL_free(base);
    return folder;
}

}  // namespace nock
