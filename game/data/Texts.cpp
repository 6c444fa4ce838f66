/*
 * Looks up the game's texts by key, fills in their placeholders and turns a shown text back into
 * its key to translate it. Both tables are loaded together on first use and never change
 * afterwards; the one other shared state is g_language, which picks the table Get reads. Format
 * puts arguments into a pattern, and Matches does the reverse for Translate, recovering the
 * arguments from a finished text.
 */
#include "game/data/Texts.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/data/GameAssets.h"

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct Tables {
    Table zh, en;
};

Table LoadTable(const std::filesystem::path& file) {
    Table table;
    std::ifstream in(file, std::ios::binary);
    // Parses without exceptions: a missing or broken file gives a value that is not an object, so
    // the table stays empty and Get falls back as for any missing key.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        nock::logLine("texts: cannot read " + file.string());
        return table;
    }
    for (const auto& [key, value] : json.items())
        if (value.is_string()) table.emplace(key, value.get<std::string>());
    return table;
}

const Tables& Loaded() {
    // Runs once, at the first lookup, so GameAssetsDir() must already give the right folder by
    // then; the files are not read again.
    static const Tables tables = [] {
        const std::filesystem::path folder = std::filesystem::path(GameAssetsDir()) / "text";
        return Tables{LoadTable(folder / "zh.json"), LoadTable(folder / "en.json")};
    }();
    return tables;
}

Language g_language = Language::zh;

const std::string* Find(const Table& table, std::string_view key) {
    const auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

// Exactly one digit between the braces: "{0}" to "{9}" count, while "{10}" is ordinary text.
bool IsPlaceholder(std::string_view s, std::size_t at) {
    return at + 2 < s.size() && s[at] == '{' && s[at + 1] >= '0' && s[at + 1] <= '9' && s[at + 2] == '}';
}

// Whether `text` is `pattern` with its "{i}" filled in; the fillings go to `args` by number.
// Each filling is the shortest that lets the rest match, the last one runs to the end; a
// pattern made only of placeholders matches nothing (it would match every text).
bool Matches(std::string_view text, std::string_view pattern, std::vector<std::string>& args) {
    std::vector<std::pair<int, std::string_view>> pieces;  // placeholder number (-1: none), literal after it
    std::string_view lead;
    std::size_t start = 0;
    int number = -1;
    // Splits the pattern into `lead`, the text before the first placeholder, and one piece per
    // placeholder with the literal after it. The loop runs one step past the last character to
    // store the final literal: "Level {0}" gives the lead "Level " and the piece (0, "").
    for (std::size_t i = 0; i <= pattern.size(); ++i) {
        if (i < pattern.size() && !IsPlaceholder(pattern, i)) continue;
        const std::string_view literal = pattern.substr(start, i - start);
        if (number < 0)
            lead = literal;
        else
            pieces.emplace_back(number, literal);
        if (i == pattern.size()) break;
        number = pattern[i + 1] - '0';
        start = i + 3;
        i += 2;
    }
    if (pieces.empty()) return text == pattern;
    bool anyLiteral = !lead.empty();
    for (const auto& piece : pieces) anyLiteral = anyLiteral || !piece.second.empty();
    if (!anyLiteral || text.substr(0, lead.size()) != lead) return false;
    std::size_t at = lead.size();
    std::vector<std::string> found(10);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const auto& [n, literal] = pieces[p];
        std::size_t end = 0;
        if (p + 1 == pieces.size()) {
            // The length test keeps the closing literal from overlapping text already matched: for
            // the pattern "a{0}a" the text "a" is refused, as its single letter is used up by the
            // lead.
            if (text.size() < at + literal.size() || text.substr(text.size() - literal.size()) != literal)
                return false;
            end = text.size() - literal.size();
        } else {
            // Takes the first occurrence: "x{0}-{1}" on "xa-b-c" gives "a" and "b-c". With no
            // literal between two placeholders, the first of them gets an empty filling.
            end = literal.empty() ? at : text.find(literal, at);
            if (end == std::string_view::npos) return false;
        }
        found[static_cast<std::size_t>(n)] = std::string(text.substr(at, end - at));
        at = end + literal.size();
    }
    // Sized by the highest number, not by the count of placeholders, so args[i] belongs to "{i}":
    // a pattern with only "{1}" gives two entries, the first empty.
    std::size_t used = 0;
    for (const auto& piece : pieces) used = std::max(used, static_cast<std::size_t>(piece.first) + 1);
    found.resize(used);
    args = std::move(found);
    return true;
}

// A missing text is worth one line in the log, not one per frame.
void LogMissing(std::string_view key, Language language) {
    static std::set<std::string, std::less<>> logged;
    // The language is part of the entry, so a key missing from both tables can be logged once for
    // each.
    const std::string entry = std::string(texts::Code(language)) + ":" + std::string(key);
    if (logged.insert(entry).second) nock::logLine("texts: no " + entry);
}

}  // namespace

namespace texts {

Language Current() {
    return g_language;
}

// Changes the language in memory only. Store writes the preference and leaves Current() alone, so
// a lasting switch needs both calls.
void SetLanguage(Language language) {
    g_language = language;
}

std::optional<Language> ParseLanguage(std::string_view code) {
    if (code == "zh") return Language::zh;
    if (code == "en") return Language::en;
    return std::nullopt;
}

const char* Code(Language language) {
    return language == Language::en ? "en" : "zh";
}

const Table& TableOf(Language language) {
    return language == Language::en ? Loaded().en : Loaded().zh;
}

// The reference points into a table or into `unknown`, neither of which drops entries, so it
// outlives a change of language but still shows the old language's text; call again after
// SetLanguage.
const std::string& Get(std::string_view key) {
    if (const std::string* text = Find(TableOf(g_language), key)) return *text;
    LogMissing(key, g_language);
    if (g_language != Language::zh)
        if (const std::string* text = Find(TableOf(Language::zh), key)) return *text;
    // Unknown everywhere: the key itself, kept so the reference stays valid.
    static std::set<std::string, std::less<>> unknown;
    return *unknown.emplace(key).first;
}

Language Stored(const nock::Preferences& prefs) {
    return ParseLanguage(prefs.getString(kPreferenceKey)).value_or(Language::zh);
}

void Store(nock::Preferences& prefs, Language language) {
    prefs.setString(kPreferenceKey, Code(language));
    prefs.save();
}

std::optional<std::string> Translate(std::string_view text, Language from, Language to) {
    // Goes through the table in key order and settles on the first match. Where two keys share a
    // text, the earlier key decides, and if the other table lacks that key the result is nothing,
    // with no later key tried.
    for (const auto& [key, pattern] : TableOf(from)) {
        std::vector<std::string> args;
        if (!Matches(text, pattern, args)) continue;
        const std::string* target = Find(TableOf(to), key);
        if (!target) return std::nullopt;
        return args.empty() ? *target : Format(*target, args);
    }
    return std::nullopt;
}

std::string Format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // args.size() stands for "no placeholder here": it fails the test below, just as a number
        // without an argument does, and the character is copied as it is.
        const auto n =
            IsPlaceholder(pattern, i) ? static_cast<std::size_t>(pattern[i + 1] - '0') : args.size();
        if (n < args.size()) {
            out += args[n];
            // Together with the loop's own step this skips the three characters of "{n}". The
            // inserted argument is not scanned again, so a "{1}" inside a player's name stays as
            // typed.
            i += 2;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace texts
