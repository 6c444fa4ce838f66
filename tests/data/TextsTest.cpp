// The text tables: Chinese holds the game's own texts unchanged, English has the same keys and
// placeholders, every key the code asks for is in both, and a shown text converts between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Preferences.h"
#include "game/data/Catalog.h"
#include "game/data/Texts.h"

namespace {

namespace fs = std::filesystem;
using Table = std::map<std::string, std::string, std::less<>>;

const Table& Zh() {
    return texts::TableOf(Language::zh);
}
const Table& En() {
    return texts::TableOf(Language::en);
}

// Binary mode keeps the bytes as they are on disk, with no line-end conversion. A file that can't
// be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns a set, so two translations may use their placeholders in a different order or repeat
// one: "{1} / {0}" and "{0}: {1}" count as equal. Just single digits in braces are recognised.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    static const std::regex placeholder(R"(\{[0-9]\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it)
        found.insert(it->str());
    return found;
}

// The game's own texts as players know them, each with the numbers a screen puts in.
struct Specified {
    const char* key;
    // Values for {0}, {1} and so on, in that order; empty for a text without placeholders.
    std::vector<std::string> args;
    std::string shown;
};

TEST(Texts, TheChineseTableHoldsTheGamesOwnTextsUnchanged) {
    const Specified fixture[] = {
        {"level", {"0"}, std::string("等级 ") + "0"},
        {"level", {"12"}, std::string("等级 ") + "12"},
        {"menu.high_score", {"0"}, std::string("最佳分数 ") + "0"},
        {"victory.best", {"350"}, std::string("最佳: ") + "350"},
        {"score", {"0"}, "得分: 0"},
        {"score", {"1500"}, std::string("得分: ") + "1500"},
        {"shop.equip", {}, "装备"},
        {"shop.take_off", {}, "卸下"},
        {"note.continue", {}, "点击确定继续!"},
        {"settings.music_on", {}, "打开音乐"},
        {"settings.music_off", {}, "关闭音乐"},
        {"settings.sound_on", {}, "打开音效"},
        {"settings.sound_off", {}, "关闭音效"},
        {"note.gift", {}, "恭喜你! \n 收到一份礼物!"},
        {"note.free_gem", {"50"}, std::string("你获得 +") + "50" + " 金币."},
        {"note.level_locked", {}, "等级未达到解锁!"},
        {"note.no_login", {}, "未登录游戏，请重新打开游戏!"},
        {"note.not_enough_coin", {}, "你没有足够的钻石. \n 获取到更多?"},
    };
    for (const Specified& s : fixture) {
        const auto it = Zh().find(s.key);
        // Has to be an ASSERT: going on with the end iterator would dereference it in the next
        // line.
        ASSERT_NE(it, Zh().end()) << s.key;
        EXPECT_EQ(texts::Format(it->second, s.args), s.shown) << s.key;
    }
}

TEST(Texts, BothTablesHaveTheSameKeysAndPlaceholders) {
    // With an empty table the loop below would pass without checking anything.
    ASSERT_FALSE(Zh().empty());
    for (const auto& [key, zh] : Zh()) {
        const auto en = En().find(key);
        ASSERT_NE(en, En().end()) << "en lacks " << key;
        EXPECT_FALSE(en->second.empty()) << key;
        EXPECT_EQ(Placeholders(zh), Placeholders(en->second)) << key;
    }
    // The loop above finds keys that English lacks. This one finds those that exist in English
    // alone.
    for (const auto& [key, en] : En()) EXPECT_TRUE(Zh().count(key)) << "zh lacks " << key;
}

// A label changes language by its text: one text must not stand for two different ones.
TEST(Texts, EqualTextsInOneLanguageAreEqualInTheOther) {
    // Both directions are needed: two Chinese texts that differ may share one English text, which
    // is ambiguous just when converting from English.
    for (const auto& [from, to] : {std::pair{&Zh(), &En()}, std::pair{&En(), &Zh()}}) {
        std::map<std::string, std::pair<std::string, std::string>> seen;  // text -> key, other text
        for (const auto& [key, text] : *from) {
            const std::string& other = to->at(key);
            // emplace leaves an existing entry alone and returns it. If the text was seen before,
            // its earlier counterpart must equal this one: two keys may share "Back" as long as
            // both have the same Chinese text.
            const auto [it, fresh] = seen.emplace(text, std::pair{key, other});
            EXPECT_TRUE(fresh || it->second.second == other)
                << "\"" << text << "\" is " << it->second.first << " and " << key;
        }
    }
}

// Keys are looked up by tr("..."), named by TextKey{"..."}, or passed on as literals shaped
// like one of the tables' keys ("stat.hp"; not file names such as "account.json").
TEST(Texts, EveryKeyTheCodeUsesIsInTheTables) {
    std::set<std::string> prefixes;
    // The part before the first dot. A key without a dot, such as "level", is taken whole, because
    // find then returns npos.
    for (const auto& [key, text] : Zh()) prefixes.insert(key.substr(0, key.find('.')));
    // The raw string uses the delimiter re because the pattern itself contains )" and would
    // otherwise end early. The \b keeps calls such as str("...") from matching.
    const std::regex call(R"re(\btr\("([^"]+)")re");
    // The \w* allows a variable name between the type and its brace. This form needs its own
    // pattern because a key without a dot escapes the literal pattern below.
    const std::regex named(R"re(TextKey\s*\w*\s*\{"([^"]+)"\})re");
    const std::regex literal(R"re("([a-z_]+)\.([a-z0-9_.]+)")re");
    // Tested against the part after the first dot, so both "json" from "account.json" and a longer
    // rest such as "old.json" count as file names.
    const std::regex fileName(R"((.*\.)?(json|bak|xml|png|db|txt))");
    std::set<std::string> used;
    // The sources are read while the test runs, from the game folder beside the assets folder.
    const fs::path game = fs::path(NOCK_ASSETS_DIR).parent_path() / "game";
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string source = ReadFile(entry.path());
        for (const std::regex* re : {&call, &named})
            for (auto it = std::sregex_iterator(source.begin(), source.end(), *re);
                 it != std::sregex_iterator(); ++it)
                used.insert((*it)[1]);
        // A dotted literal counts as a key if its first part is a known prefix and the rest isn't
        // a file name. A mistyped key under a known prefix is therefore reported, while unrelated
        // dotted strings are left alone.
        for (auto it = std::sregex_iterator(source.begin(), source.end(), literal);
             it != std::sregex_iterator(); ++it)
            if (prefixes.count((*it)[1]) && !std::regex_match((*it)[2].str(), fileName))
                used.insert((*it)[1].str() + "." + (*it)[2].str());
    }
    EXPECT_GT(used.size(), 100u);  // the scan found the code's keys at all
    for (const std::string& key : used) {
        EXPECT_TRUE(Zh().count(key)) << "zh lacks " << key;
        EXPECT_TRUE(En().count(key)) << "en lacks " << key;
    }
}

// The shop names the catalog's items through the tables; Chinese keeps the catalog's words.
TEST(Texts, TheCatalogsItemsHaveTheirNamesInBothTables) {
    const nlohmann::json catalog = nlohmann::json::parse(ReadFile(Catalog::DefaultPath()));
    int items = 0;
    for (const auto& [list, entries] : catalog.items()) {
        if (!entries.is_array()) continue;
        for (const auto& entry : entries) {
            // Some entries keep their name and id one level down in _supportData, others hold them
            // directly.
            const auto& item = entry.contains("_supportData") ? entry["_supportData"] : entry;
            // Entries without a name have no text to look up, so they are neither checked nor
            // counted.
            if (!item.contains("strName")) continue;
            std::string id;
            // The kinds store their id under different field names. If none is present, id stays
            // empty and the ASSERT below reports the list.
            for (const char* field : {"eShield", "eHat", "eArmor", "eSupport"})
                if (item.contains(field)) id = item[field].get<std::string>();
            ASSERT_FALSE(id.empty()) << list;
            ++items;
            // Chinese must equal the catalog word for word, while for English it is enough that
            // the key exists.
            EXPECT_EQ(Zh().at(texts::ItemTextKey(id, "name")), item["strName"].get<std::string>()) << id;
            EXPECT_TRUE(En().count(texts::ItemTextKey(id, "name"))) << id;
            if (item.contains("strContent")) {
                EXPECT_EQ(Zh().at(texts::ItemTextKey(id, "about")), item["strContent"].get<std::string>())
                    << id;
                EXPECT_TRUE(En().count(texts::ItemTextKey(id, "about"))) << id;
            }
        }
    }
    // Guards against a changed catalog layout, which would make the loops skip every entry and
    // pass.
    EXPECT_GT(items, 20);
}

struct Conversion {
    std::string text;
    Language from, to;
    // Empty when the text matches no entry of the from table, which is different from a text that
    // converts to itself.
    std::optional<std::string> shown;
};

// The number is taken out of the shown text and put into the other language's pattern, wherever it
// stands: "第7天" has it in the middle and becomes "Day 7". The recovery code text carries two
// numbers, each of which must land in its own place.
TEST(Texts, AShownTextConvertsWithItsNumbers) {
    const Conversion cases[] = {
        {"返回", Language::zh, Language::en, "Back"},
        {"Back", Language::en, Language::zh, "返回"},
        {"等级 3", Language::zh, Language::en, "Level 3"},
        {"Level 40", Language::en, Language::zh, "等级 40"},
        {"得分: 0", Language::zh, Language::en, "Score: 0"},
        {"第7天", Language::zh, Language::en, "Day 7"},
        {"你获得 +50 金币.", Language::zh, Language::en, "You got +50 coins."},
        {"恢复码应有 24 个词，这里有 3 个", Language::zh, Language::en,
         "A recovery code has 24 words; this one has 3"},
        {"返回", Language::zh, Language::zh, "返回"},
        {"3", Language::zh, Language::en, std::nullopt},  // a number alone is no text of the tables
        {"", Language::zh, Language::en, std::nullopt},
        {"gaketa vepedi", Language::en, Language::zh, std::nullopt},
        {"等级", Language::zh, Language::en, std::nullopt},  // the prefix without its space and number
    };
    for (const Conversion& c : cases) EXPECT_EQ(texts::Translate(c.text, c.from, c.to), c.shown) << c.text;
}

TEST(Texts, FormatFillsEachPlaceholderByNumber) {
    EXPECT_EQ(texts::Format("{1} / {0}", {"a", "b"}), "b / a");
    EXPECT_EQ(texts::Format("{0}{0}", {"x"}), "xx");
    EXPECT_EQ(texts::Format("{2} left", {"a"}), "{2} left");  // no argument: kept, not dropped
    // Braces that don't hold a number are ordinary characters, and an unclosed one at the end must
    // not be read past.
    EXPECT_EQ(texts::Format("{x} {", {"a"}), "{x} {");
}

TEST(Texts, TheLanguageChoosesTheTextAndAnUnknownKeyShowsItself) {
    // The language is shared state that tr reads, so each expectation depends on the latest
    // SetLanguage call.
    texts::SetLanguage(Language::en);
    EXPECT_EQ(tr("common.back"), "Back");
    // A missing key comes back as its own name, so it can be spotted on screen.
    EXPECT_EQ(tr("no.such.key"), "no.such.key");
    texts::SetLanguage(Language::zh);
    EXPECT_EQ(tr("common.back"), "返回");
    // tr fills {0} with its extra argument, here given as a number and not as text.
    EXPECT_EQ(tr("level", 5), "等级 5");
}

// The stored code must match exactly: "EN" is not "en" and so falls back to Chinese, as does the
// empty string.
TEST(Texts, TheStoredLanguageReadsAnythingUnknownAsChinese) {
    const std::pair<const char*, Language> cases[] = {{"en", Language::en},
                                                      {"zh", Language::zh},
                                                      {"", Language::zh},
                                                      {"fr", Language::zh},
                                                      {"EN", Language::zh}};
    for (const auto& [stored, language] : cases) {
        // New preferences for each row, so no value from an earlier row is left in them.
        nock::Preferences prefs;
        prefs.setString(texts::kPreferenceKey, stored);
        EXPECT_EQ(texts::Stored(prefs), language) << stored;
    }
    nock::Preferences prefs;
    texts::Store(prefs, Language::en);
    EXPECT_EQ(texts::Stored(prefs), Language::en);
}

}  // namespace
