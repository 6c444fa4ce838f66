// In a browser there is no fontconfig: the build preloads one font file, cut down to the
// characters the game shows, at a fixed path of the page's file system.
#include <filesystem>

#include "engine/render/FontLocator.h"

namespace nock {
namespace {
constexpr const char* kPreloadedFont = "/fonts/nock.ttf";
}

std::string missingFontAdvice() {
    return std::string("The page's data has no font at ") + kPreloadedFont +
           "; rebuild it with scripts/build-web.sh.";
}

std::optional<FontChoice> findCjkFont(const FontSearch& search, std::string& error) {
    const std::string path = search.setting.empty() ? kPreloadedFont : search.setting;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = missingFontAdvice();
        return std::nullopt;
    }
    return FontChoice{path, 0, search.setting.empty() ? "preloaded" : "setting"};
}

}  // namespace nock
