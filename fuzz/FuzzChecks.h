#pragma once
// One check per decoder of outside input, shared by the libFuzzer targets (fuzz/*.cpp) and the
// test that replays every saved input (tests/data/FuzzCorpusTest.cpp). A check feeds the text to
// its decoder and returns what property broke, or an empty string; crashes and sanitizer reports
// speak for themselves.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Preferences.h"
#include "engine/input/PointerScript.h"
#include "game/content/levels/LevelLayout.h"
#include "game/data/Catalog.h"
#include "game/data/InfoGame.h"
#include "game/data/LocalAccountProvider.h"
#include "game/data/ServerMessages.h"
#include "game/data/ThePlayerData.h"

namespace fuzz_checks {

// The record's text form: decode, encode, decode again gives the same record and the same text.
inline std::string CheckRecord(std::string_view text) {
    const auto record = ThePlayerData::FromJson(text);
    if (!record) return {};
    const std::string encoded = record->ToJson();
    const auto again = ThePlayerData::FromJson(encoded);
    if (!again) return "a decoded record's own text is refused: " + encoded;
    if (!(*again == *record)) return "the record changed on the way through its text: " + encoded;
    if (again->ToJson() != encoded) return "the record's text is not stable";
    return {};
}

// The login answer: what it decodes to survives its own encoding, and its record text (when
// there is one) goes through the record's check.
inline std::string CheckLoginAnswer(std::string_view text) {
    const auto answer = LoginUserRspEntity::FromJson(text);
    if (!answer) return {};
    const std::string encoded = answer->ToJson();
    const auto again = LoginUserRspEntity::FromJson(encoded);
    if (!again) return "a decoded answer's own text is refused: " + encoded;
    if (again->ToJson() != encoded) return "the answer changed on the way through its text";
    return answer->data ? CheckRecord(answer->data->gameinfo) : std::string();
}

// The preferences file: what it reads is written back as a text that reads the same.
inline std::string CheckPreferences(std::string_view text) {
    nock::Preferences prefs;
    if (!prefs.readText(text)) return {};
    const std::string written = prefs.toText();
    nock::Preferences again;
    if (!again.readText(written)) return "the preferences' own text is refused: " + written;
    if (again.toText() != written) return "the preferences changed on the way through their text";
    return {};
}

inline std::string CheckAccount(std::string_view text) {
    const auto account = LocalAccountProvider::ParseAccount(text);
    if (!account) return {};
    const auto again = LocalAccountProvider::ParseAccount(LocalAccountProvider::AccountText(*account));
    if (!again || !(*again == *account)) return "the account changed on the way through its text";
    return {};
}

inline std::string CheckLayout(std::string_view text) {
    const auto layout = ParseLevelLayout(text);
    if (!layout) return {};
    if (layout->level < 1 || layout->enemies.empty()) return "a layout with no level or no enemies was taken";
    for (const LayoutEnemy& e : layout->enemies) {
        if (e.kind == TheEnumManager::KIND_OF_CHARACTER::character)
            return "the player's kind was taken as an enemy";
        if (e.templatePath == "Characters/Character") return "an enemy was given the player's figure";
    }
    return {};
}

// The catalog: a file it takes answers every lookup the game makes at start.
inline std::string CheckCatalog(std::string_view text) {
    const auto catalog = Catalog::FromJson(text);
    if (!catalog) return {};
    for (const auto& c : catalog->LIST_CHARACTER_DATA()) {
        if (c.MAX_FIND() < 0 || c.MAX_FIND() > 1000) return "an unbounded MAX_FIND was taken";
        if (!catalog->GetCharacterData(c.eKindOfCharacter)) return "a character's own record is not found";
    }
    for (const auto& s : catalog->LIST_SUPPORT()) {
        if (!catalog->GetSupport(s._supportData.eSupport)) return "a support's own record is not found";
    }
    return {};
}

inline std::string CheckGameInfo(std::string_view text) {
    (void)InfoGame::FromJson(text);
    return {};
}

inline std::string CheckPointerScript(std::string_view text) {
    std::string error;
    const auto script = nock::parsePointerScript(std::string(text), error);
    if (!script) return {};
    double last = 0.0;
    for (const auto& a : script->actions) {
        if (a.at < last) return "actions out of time order";
        last = a.at;
    }
    (void)script->endTime();
    return {};
}

struct Target {
    const char* name;  // fuzz/corpus/<name>/ and the program fuzz_<name>
    std::function<std::string(std::string_view)> check;
};

inline const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"record", CheckRecord},      {"login_answer", CheckLoginAnswer},
        {"prefs", CheckPreferences},  {"account", CheckAccount},
        {"layout", CheckLayout},      {"catalog", CheckCatalog},
        {"game_info", CheckGameInfo}, {"pointer_script", CheckPointerScript},
    };
    return targets;
}

}  // namespace fuzz_checks
