#include "game/data/Texts.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "game/data/GameAssets.h"

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct Tables {
    Table zh, en;
};

Table LoadTable(const std::filesystem::path& file) {
    Table table;
    std::ifstream in(file, std::ios::binary);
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

// A missing text is worth one line in the log, not one per frame.
void LogMissing(std::string_view key, Language language) {
    static std::set<std::string, std::less<>> logged;
    const std::string entry = std::string(texts::Code(language)) + ":" + std::string(key);
    if (logged.insert(entry).second) nock::logLine("texts: no " + entry);
}

}  // namespace

namespace texts {

Language Current() {
    return g_language;
}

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

const std::string& Get(std::string_view key) {
    if (const std::string* text = Find(TableOf(g_language), key)) return *text;
    LogMissing(key, g_language);
    if (g_language != Language::zh)
        if (const std::string* text = Find(TableOf(Language::zh), key)) return *text;
    // Unknown everywhere: the key itself, kept so the reference stays valid.
    static std::set<std::string, std::less<>> unknown;
    return *unknown.emplace(key).first;
}

std::string Format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '0');
            if (n < args.size()) {
                out += args[n];
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace texts
