/*
 * Chooses a font file that can show Chinese. The NOCK_FONT variable comes first, then the setting,
 * then fontconfig's match for the family. Whichever source supplies the font, the probe glyphs
 * must be present. A font named by the variable or the setting that fails ends the search with an
 * error, so a wrong name is reported and not silently replaced.
 */
#include "engine/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace nock {
namespace {

// Glyphs of the labels that must show ("得分", "等级").
constexpr FcChar32 kProbe[] = {0x5F97, 0x5206, 0x7B49, 0x7EA7};

// Lets unique_ptr release patterns on every early return.
struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// The character set still belongs to the pattern, so it is not freed here. One missing probe glyph
// rejects the font.
bool coversChinese(FcPattern* font) {
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
    for (FcChar32 c : kProbe)
        if (!FcCharSetHasChar(cs, c)) return false;
    return true;
}

// Reads the face at `path` through fontconfig to check its glyphs without opening SDL_ttf.
bool fileCoversChinese(const std::string& path, int& faceIndex) {
    int count = 0;
    // A .ttc file holds several faces, and the first that covers the probe is taken. The query
    // fills `count`: a plain font has 1 and stops after index 0, and at most 16 faces are tried.
    for (int i = 0; i < 16; ++i) {
        Pattern p{FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), i, nullptr, &count)};
        if (!p) return false;
        if (coversChinese(p.get())) {
            faceIndex = i;
            return true;
        }
        if (i + 1 >= count) break;
    }
    return false;
}

std::optional<FontChoice> fromPath(const std::string& path, const char* source, std::string& error) {
    // With an error code, is_regular_file reports a bad path as false and does not throw.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error =
            std::string(source) + " names \"" + path + "\", which is not a font file. " + missingFontAdvice();
        return std::nullopt;
    }
    int face = 0;
    if (!fileCoversChinese(path, face)) {
        error = std::string(source) + " names \"" + path + "\", which has no Chinese glyphs. " +
                missingFontAdvice();
        return std::nullopt;
    }
    return FontChoice{path, face, source};
}

std::optional<FontChoice> fromFontconfig(const std::string& family) {
    if (!FcInit()) return std::nullopt;
    Pattern pat{FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()))};
    if (!pat) return std::nullopt;
    // Fontconfig expects both substitutions, in this order, before a match.
    FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
    FcDefaultSubstitute(pat.get());
    FcResult res = FcResultNoMatch;
    Pattern match{FcFontMatch(nullptr, pat.get(), &res)};
    // FcFontMatch returns the nearest font even when the family is not installed, so a match alone
    // proves nothing about its glyphs.
    if (!match || res != FcResultMatch || !coversChinese(match.get())) return std::nullopt;
    FcChar8* file = nullptr;
    int index = 0;
    // The string belongs to `match` and must be copied out before the pattern is destroyed.
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    // `index` stays 0, the first face, if the pattern has none.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    return FontChoice{reinterpret_cast<const char*>(file), index, "fontconfig"};
}

}  // namespace

std::string missingFontAdvice() {
    return "Install the Debian package fonts-wqy-microhei (apt-get install fonts-wqy-microhei), "
           "or set NOCK_FONT to a .ttf/.ttc font file with Chinese glyphs.";
}

std::optional<FontChoice> findCjkFont(const FontSearch& search, std::string& error) {
    if (search.useEnvironment) {
        const char* env = std::getenv("NOCK_FONT");
        // An empty variable counts as unset.
        if (env && *env) return fromPath(env, "NOCK_FONT", error);
    }
    if (!search.setting.empty()) return fromPath(search.setting, "setting", error);
    if (auto found = fromFontconfig(search.family)) return found;
    // fromFontconfig reports no reason of its own, so the message is made here.
    error = "No font with Chinese glyphs found (fontconfig has no \"" + search.family + "\"). " +
            missingFontAdvice();
    return std::nullopt;
}

}  // namespace nock
