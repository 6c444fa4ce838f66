#pragma once
// Finding a font that can show the game's Chinese texts.
#include <optional>
#include <string>

namespace nock {

struct FontChoice {
    std::string path;
    int faceIndex = 0;   // inside a .ttc collection
    std::string source;  // "NOCK_FONT", "setting" or "fontconfig"
};

struct FontSearch {
    std::string setting;                         // a path from the game's settings; empty: none
    std::string family = "WenQuanYi Micro Hei";  // what fontconfig is asked for
    bool useEnvironment = true;                  // read NOCK_FONT
};

// A set path (NOCK_FONT, then the setting) wins; otherwise fontconfig's best match for the
// family, accepted only when it really has Chinese glyphs (fontconfig always answers with
// something, often a Latin-only face). Nothing usable: nullopt and `error` says what to do.
std::optional<FontChoice> findCjkFont(const FontSearch& search, std::string& error);

// What the player is told when no font was found.
std::string missingFontAdvice();

}  // namespace nock
