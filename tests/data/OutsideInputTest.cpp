// Every decoder of text from outside the game (server answers, the record, the catalog, layouts,
// the game information, the account and preference files) takes exactly one JSON value: a NUL
// byte with more behind it, or nesting past the shared limit, is refused. Numbers from the
// server stay within what a game can reach, and record arithmetic saturates.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/core/Preferences.h"
#include "game/content/levels/LevelLayout.h"
#include "game/data/Catalog.h"
#include "game/data/InfoGame.h"
#include "game/data/LocalAccountProvider.h"
#include "game/data/ServerMessages.h"
#include "game/data/ThePlayerData.h"

namespace {

using Json = nlohmann::json;
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// An unreadable path gives an empty text. For the shipped files used below, the check that the
// unchanged text is taken then fails, so the refusals cannot pass for the wrong reason.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Brings decoders that return an optional, a pointer or a bool under one yes-or-no call. `valid`
// is the baseline: a refusal of an altered text means something only when the unaltered one is
// taken.
struct Decoder {
    const char* name;
    std::string valid;  // a text the decoder takes
    std::function<bool(const std::string&)> takes;
};

// A text added here must be a JSON object with at least one field, because the nesting test
// inserts a field and a comma right after the first brace; in an empty object that comma would
// itself be a fault.
std::vector<Decoder> decoders() {
    const std::string account =
        R"({"id":"0123456789abcdef0123456789abcdef","secret":")" + std::string(64, 'a') + "\"}";
    return {
        {"login answer", R"({"resultCode":200,"data":{"gameinfo":""}})",
         [](const std::string& t) { return LoginUserRspEntity::FromJson(t).has_value(); }},
        {"record", R"({"iCoin":5})",
         [](const std::string& t) { return ThePlayerData::FromJson(t).has_value(); }},
        {"catalog", readText(Catalog::DefaultPath()),
         [](const std::string& t) { return Catalog::FromJson(t) != nullptr; }},
        {"layout", R"({"level":3,"enemies":[{"kind":"enemy_magic","template":"Characters/EnemyMagic"}]})",
         [](const std::string& t) { return ParseLevelLayout(t).has_value(); }},
        {"game info", readText(InfoGame::DefaultPath()),
         [](const std::string& t) { return InfoGame::FromJson(t).has_value(); }},
        {"account", account,
         [](const std::string& t) { return LocalAccountProvider::ParseAccount(t).has_value(); }},
        {"prefs", R"({"uid":"x","firsttime":1})",
         [](const std::string& t) { return nock::Preferences().readText(t); }},
    };
}

TEST(OutsideInput, EveryDecoderRefusesANulByteAndWhateverFollowsIt) {
    for (const Decoder& d : decoders()) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(d.takes(d.valid));
        // Built by count, because a "\0" literal appended as a C string would add nothing and the
        // text would stay valid.
        EXPECT_FALSE(d.takes(d.valid + std::string(1, '\0') + "{\"more\":1}"));
        EXPECT_FALSE(d.takes(d.valid + std::string(1, '\0')));
        EXPECT_FALSE(d.takes(d.valid + " {}")) << "two values";
    }
}

// One limit for every file: 64 levels are enough for any of ours, and 87,000 once crashed the
// game while the catalog was read.
TEST(OutsideInput, EveryDecoderRefusesNestingPastTheSharedLimit) {
    // nested(2) is "[[]]". The pair of checks below pins the exact edge: a depth equal to the
    // limit passes and one more is refused.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(nock::jsonTextFault(nested(nock::kMaxJsonDepth)).empty());
    EXPECT_FALSE(nock::jsonTextFault(nested(nock::kMaxJsonDepth + 1)).empty());
    EXPECT_TRUE(nock::jsonTextFault("[\"" + std::string(200, '[') + "\"]").empty())
        << "brackets inside a string";
    // The raw text holds two strings. In the first, the quote before the four brackets is escaped
    // and belongs to the string; in the second, the backslash is the escaped character, so the
    // quote after it does close the string.
    EXPECT_TRUE(nock::jsonTextFault(R"(["\"[[[[", "\\"])").empty()) << "escaped quotes end no string";
    for (const Decoder& d : decoders()) {
        SCOPED_TRACE(d.name);
        for (int depth : {nock::kMaxJsonDepth + 1, 87'000}) {
            std::string text = d.valid;
            // Turns {"iCoin":5} into {"deep":[[...]],"iCoin":5}, which is still well-formed JSON.
            // A decoder that skips unknown keys, as the game information's does, would take it if
            // depth were not checked.
            text.insert(text.find('{') + 1, "\"deep\":" + nested(depth) + ",");
            EXPECT_FALSE(d.takes(text)) << depth;
        }
    }
    // The catalog refuses unknown fields anyway: its refusal must name the nesting.
    std::string error;
    const std::string deepCatalog = "{\"LIST_WEAPON\":" + nested(87'000) + "}";
    EXPECT_EQ(Catalog::FromJson(deepCatalog, &error), nullptr);
    EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
}

TEST(OutsideInput, NullGameinfoIsAPlayerWithNoRecordYet) {
    const auto answer =
        LoginUserRspEntity::FromJson(R"({"resultCode":200,"data":{"uid":3,"gameinfo":null}})");
    // Both layers are checked before use: the answer itself, and its optional data. Null must end
    // up as the same empty string that a player without a record gets.
    ASSERT_TRUE(answer && answer->data);
    EXPECT_EQ(answer->data->gameinfo, "");
}

// What no game could have stored is refused like any invalid record; the 32-bit ends that a
// game can reach are taken.
TEST(OutsideInput, RecordValuesOutsideTheGameAreRefusedAndTheTopIsKept) {
    struct Case {
        const char* text;
        bool taken;
    };
    // Each refused row carries a single bad value, so the verdict belongs to that field; fields
    // left out do not cause a refusal. The lowest values taken are 0 coins and level 1.
    const Case cases[] = {
        {R"({"iCoin":2147483647,"iCampaint_CurrentLevel":2147483647,"iNightmare_CurrentLevel":2147483647})",
         true},
        {R"({"LIST_SUPPORT":[{"_support":1,"iValue":2147483647}]})", true},
        {R"({"iCoin":0,"iCampaint_CurrentLevel":1,"iNightmare_CurrentLevel":1})", true},
        {R"({"iCampaint_CurrentLevel":0})", false},
        {R"({"iNightmare_CurrentLevel":0})", false},
        {R"({"iCampaint_CurrentLevel":-2147483648})", false},
        {R"({"iCoin":-1})", false},
        {R"({"iCoin":-2147483648})", false},
        {R"({"LIST_SUPPORT":[{"_support":2,"iValue":-1}]})", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ThePlayerData::FromJson(c.text, &error).has_value(), c.taken) << c.text << " " << error;
    }
    const auto top = ThePlayerData::FromJson(R"({"iCoin":2147483647})");
    ASSERT_TRUE(top);
    // Being taken is not enough: the value must arrive unclipped.
    EXPECT_EQ(top->iCoin, kMax);
}

TEST(OutsideInput, RecordArithmeticSaturatesAtTheEndsOf32Bits) {
    ThePlayerData record;
    record.iCoin = kMax;
    record.AddCoins(22);
    EXPECT_EQ(record.iCoin, kMax) << "a victory at the top once stored -2147483626";
    record.AddCoins(-5);
    // Saturation leaves no mark behind: from the top, spending 5 gives 2147483642 as usual.
    EXPECT_EQ(record.iCoin, kMax - 5);
    // One above the bottom, minus 10, would land 9 below the smallest int; the result is held at
    // the bottom instead.
    record.iCoin = kMin + 1;
    record.AddCoins(-10);
    EXPECT_EQ(record.iCoin, kMin);

    // AdvanceLevel() raises the counter of the mode set here. The last check of this block shows
    // that the other mode's counter keeps the 1 a fresh record starts with.
    record.eGAME_MODE = TheEnumManager::GAME_MODE::nightmare;
    record.iNightmare_CurrentLevel = kMax;
    record.AdvanceLevel();
    EXPECT_EQ(record.iNightmare_CurrentLevel, kMax);
    record.iNightmare_CurrentLevel = 4;
    record.AdvanceLevel();
    EXPECT_EQ(record.iNightmare_CurrentLevel, 5);
    EXPECT_EQ(record.iCampaint_CurrentLevel, 1);

    // The fresh record counts from zero, so adding 3 gives 3. SetSupport() then replaces that
    // count rather than adding to it, which puts it at the top for the overflow check.
    record.AddSupport(TheEnumManager::SUPPORT::freeze, 3);
    EXPECT_EQ(record.GetSupport(TheEnumManager::SUPPORT::freeze)->iValue, 3);
    record.SetSupport(TheEnumManager::SUPPORT::freeze, kMax);
    record.AddSupport(TheEnumManager::SUPPORT::freeze, 1);
    EXPECT_EQ(record.GetSupport(TheEnumManager::SUPPORT::freeze)->iValue, kMax);
    // The coins were left at the negative end above, and a record with negative coins is refused
    // on reading, so they are set to a readable extreme first.
    record.iCoin = kMax;
    EXPECT_TRUE(ThePlayerData::FromJson(record.ToJson()).has_value()) << "a saturated record still reads";
}

// A search bound of 2^31 - 1 once hung the first enemy equipment draw.
TEST(OutsideInput, CatalogBoundsTheSearchCount) {
    for (const auto& [maxFind, taken] :
         {std::pair{1000, true}, std::pair{1001, false}, std::pair{kMax, false}}) {
        // Parsed anew each round from the shipped catalog, so only MAX_FIND differs from a text
        // known to be taken. 1000 and 1001 mark the two sides of the bound.
        Json doc = Json::parse(readText(Catalog::DefaultPath()));
        for (Json& c : doc["LIST_CHARACTER_DATA"]) c["MAX_FIND"] = maxFind;
        std::string error;
        EXPECT_EQ(Catalog::FromJson(doc.dump(), &error) != nullptr, taken) << maxFind;
        if (!taken) {
            EXPECT_NE(error.find("MAX_FIND must be 1000 or less"), std::string::npos) << error;
        }
    }
}

TEST(OutsideInput, LayoutEntriesSpawnOnlyFiguresOfTheirKind) {
    struct Case {
        const char* kind;
        const char* templatePath;
        bool taken;
    };
    // The paths in the crossed rows, such as Characters/EnemyMagic under enemy_archer, are also
    // taken in the last rows under their own kind. Their refusal therefore comes from the pairing
    // and not from an unknown path.
    const Case cases[] = {
        {"enemy_archer", "Characters/Character", false},
        {"enemy_magic", "Characters/Character", false},
        {"enemy_soldier", "Characters/Character", false},
        {"enemy_archer", "Characters/EnemyMagic", false},
        {"enemy_magic", "Characters/EnemyArcher_square", false},
        {"enemy_soldier", "Characters/EnemyMagic", false},
        {"enemy_archer", "Characters/EnemyArcher_square", true},
        {"enemy_magic", "Characters/EnemyMagic", true},
        {"enemy_soldier", "Characters/EnemySoldier", true},
    };
    for (const Case& c : cases) {
        // Builds a layout with a single entry, so the verdict on the whole text is the verdict on
        // that one pair of kind and template.
        const std::string text = std::string(R"({"level":4,"enemies":[{"kind":")") + c.kind +
                                 R"(","template":")" + c.templatePath + R"("}]})";
        std::string error;
        EXPECT_EQ(ParseLevelLayout(text, &error).has_value(), c.taken) << text;
        if (!c.taken) {
            // Guards against a refusal for some other reason, such as a slip in the assembled
            // JSON, passing as the one meant here.
            EXPECT_NE(error.find("is no template of"), std::string::npos) << error;
        }
    }
}

}  // namespace
