#pragma once
// Every text the player sees, one table per language: assets/text/<code>.json, a flat object of
// key -> text, with "{0}", "{1}" where a number or a name goes. Chinese is the game's own
// language and the fallback for a key another table lacks (logged once).
//
//   label->setText(tr("common.back"));
//   label->setText(tr("level", level));  // "等级 {0}" -> "等级 3"
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace nock {
class Preferences;
}

enum class Language { zh, en };

namespace texts {

inline constexpr const char* kPreferenceKey = "settingLanguage";

Language Current();
void SetLanguage(Language language);
// The language stored in the preferences (Chinese when none or an unknown one is).
Language Stored(const nock::Preferences& prefs);
// Stores `language` and saves the preferences.
void Store(nock::Preferences& prefs, Language language);
// `text` shown in `from`, in `to`: a table text of `from`, or one of its patterns filled in
// ("等级 3" -> "Level 3"), as the same key's text of `to`. Nothing for any other text.
std::optional<std::string> Translate(std::string_view text, Language from, Language to);
// "zh" or "en"; nothing for anything else.
std::optional<Language> ParseLanguage(std::string_view code);
const char* Code(Language language);

// The text of `key` in the current language (loading the tables from the asset folder on first
// use). A key no table has comes back as itself.
const std::string& Get(std::string_view key);
// The key of a catalog item's text: "item.<id>.<part>" (part "name", or "about" for what it does).
inline std::string ItemTextKey(std::string_view id, std::string_view part) {
    return "item." + std::string(id) + "." + std::string(part);
}
// The whole table of one language, as loaded.
const std::map<std::string, std::string, std::less<>>& TableOf(Language language);
// `pattern` with "{i}" replaced by args[i]; a placeholder without an argument stays as it is.
std::string Format(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace texts

namespace texts::detail {
inline std::string Arg(const std::string& s) {
    return s;
}
inline std::string Arg(const char* s) {
    return s;
}
template <class N>
std::string Arg(N n) {
    return std::to_string(n);
}
}  // namespace texts::detail

inline const std::string& tr(std::string_view key) {
    return texts::Get(key);
}
template <class... A>
std::string tr(std::string_view key, const A&... args) {
    return texts::Format(texts::Get(key), {texts::detail::Arg(args)...});
}

// A text of the tables under a name, for a constant that stands for the text where it is used:
//   static constexpr TextKey kEquip{"shop.equip"};   label->setText(kEquip);
struct TextKey {
    const char* key;
    const std::string& str() const { return tr(key); }
    operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor)
};
inline bool operator==(const std::string& text, const TextKey& key) {
    return text == key.str();
}
inline std::ostream& operator<<(std::ostream& out, const TextKey& key) {
    return out << key.str();
}
