/*
 * Changes the player record in memory and turns it into JSON text and back. Scores and levels
 * exist once per mode, and eGAME_MODE picks the field at each call; owned items and supports are
 * lists searched by kind, where a missing entry means not owned or none. Writing and reading both
 * walk the fields through visitFields: ToJson builds objects with objectOf and toJson, while
 * FromJson parses the text and fills a default record with readObject and fromJson. A record read
 * this way is returned only after the type checks and then ImpossibleValue have passed.
 */
#include "game/data/ThePlayerData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "game/core/TheEventManager.h"

using Json = nlohmann::ordered_json;

// ---- properties -------------------------------------------------------------------------------

int ThePlayerData::HIGH_SCORE() const {
    // Every mode other than nightmare shares the iCampaint_ fields; the level accessors choose the
    // same way.
    return eGAME_MODE == GAME_MODE::nightmare ? iNightmare_HighScore : iCampaint_HighScore;
}

void ThePlayerData::SetHIGH_SCORE(int value) {
    // Bound by reference so that the comparison and the write hit the same field. A score equal to
    // the best returns early and posts no event.
    int& best = eGAME_MODE == GAME_MODE::nightmare ? iNightmare_HighScore : iCampaint_HighScore;
    if (value <= best) return;
    best = value;
    TheEventManager::PostGameEvent_OnHighScore();
}

int ThePlayerData::CURRENT_LEVEL() const {
    return eGAME_MODE == GAME_MODE::nightmare ? iNightmare_CurrentLevel : iCampaint_CurrentLevel;
}

void ThePlayerData::SetCURRENT_LEVEL(int value) {
    (eGAME_MODE == GAME_MODE::nightmare ? iNightmare_CurrentLevel : iCampaint_CurrentLevel) = value;
}

int ThePlayerData::SaturatingAdd(int a, int b) {
    // Widening one operand makes the addition 64-bit, so it cannot overflow before the clamp:
    // 2147483647 + 1 becomes 2147483648 and is cut back to 2147483647.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ThePlayerData::AddCoins(int amount) {
    // The clamp works at the ends of int, not at zero, so a caller that spends has to compare with
    // the balance first: 200 plus -300 stores -100, a count that reading refuses.
    iCoin = SaturatingAdd(iCoin, amount);
}

void ThePlayerData::AdvanceLevel() {
    SetCURRENT_LEVEL(SaturatingAdd(CURRENT_LEVEL(), 1));
}

void ThePlayerData::AddSupport(SUPPORT kind, int amount) {
    const Support* entry = GetSupport(kind);
    // A kind without an entry counts as 0, so the first gift of 3 appends an entry holding 3.
    SetSupport(kind, SaturatingAdd(entry ? entry->iValue : 0, amount));
}

int ThePlayerData::CURRENT_LEVEL_TO_UNLOCK_ITEM() const {
    return std::max(iCampaint_CurrentLevel, iNightmare_CurrentLevel);
}

// ---- ownership --------------------------------------------------------------------------------

namespace {
template <class Entry, class Kind, class KeyOf>
bool isActived(const std::vector<Entry>& list, Kind kind, KeyOf key) {
    // An entry with IsActived false reads the same as no entry at all. If a loaded list names a
    // kind twice, one active entry is enough.
    return std::any_of(list.begin(), list.end(),
                       [&](const Entry& e) { return key(e) == kind && e.IsActived; });
}

template <class Entry, class Kind, class KeyOf>
void setActive(std::vector<Entry>& list, Kind kind, bool actived, KeyOf key) {
    auto found = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return key(e) == kind; });
    if (found != list.end()) {
        found->IsActived = actived;
        return;
    }
    // The new entry starts with its default kind, and key() then hands back a reference through
    // which the right kind is written. An accessor returning by value would break this.
    Entry entry;
    key(entry) = kind;
    entry.IsActived = actived;
    list.push_back(entry);
}

// The generic parameter and the reference result let one accessor serve both helpers: a const
// entry gives a const reference to compare, a mutable one gives a reference to assign.
constexpr auto kWeaponOf = [](auto& e) -> auto& {
    return e._weapon;
};
constexpr auto kShieldOf = [](auto& e) -> auto& {
    return e._shield;
};
constexpr auto kHatOf = [](auto& e) -> auto& {
    return e._hat;
};
constexpr auto kArmorOf = [](auto& e) -> auto& {
    return e._armor;
};
}  // namespace

bool ThePlayerData::IsItemActived(WEAPON kind) const {
    return isActived(LIST_WEAPON_ACTIVED, kind, kWeaponOf);
}
bool ThePlayerData::IsItemActived(SHIELD kind) const {
    return isActived(LIST_SHIELD_ACTIVED, kind, kShieldOf);
}
bool ThePlayerData::IsItemActived(HAT kind) const {
    return isActived(LIST_HAT_ACTIVED, kind, kHatOf);
}
bool ThePlayerData::IsItemActived(ARMOR kind) const {
    return isActived(LIST_ARMOR_ACTIVED, kind, kArmorOf);
}

void ThePlayerData::SetItemActive(WEAPON kind, bool actived) {
    setActive(LIST_WEAPON_ACTIVED, kind, actived, kWeaponOf);
}
void ThePlayerData::SetItemActive(SHIELD kind, bool actived) {
    setActive(LIST_SHIELD_ACTIVED, kind, actived, kShieldOf);
}
void ThePlayerData::SetItemActive(HAT kind, bool actived) {
    setActive(LIST_HAT_ACTIVED, kind, actived, kHatOf);
}
void ThePlayerData::SetItemActive(ARMOR kind, bool actived) {
    setActive(LIST_ARMOR_ACTIVED, kind, actived, kArmorOf);
}

const ThePlayerData::Support* ThePlayerData::GetSupport(SUPPORT kind) const {
    auto found = std::find_if(LIST_SUPPORT.begin(), LIST_SUPPORT.end(),
                              [&](const Support& s) { return s._support == kind; });
    // Points into LIST_SUPPORT, so the result must not be kept across a SetSupport that may
    // append: growing the vector can move its entries.
    return found == LIST_SUPPORT.end() ? nullptr : &*found;
}

ThePlayerData::Support* ThePlayerData::GetSupport(SUPPORT kind) {
    // Casting const away is allowed because this overload runs on a non-const record; as_const
    // selects the const search and avoids endless recursion.
    return const_cast<Support*>(std::as_const(*this).GetSupport(kind));
}

void ThePlayerData::SetSupport(SUPPORT kind, int value) {
    if (Support* entry = GetSupport(kind)) {
        entry->iValue = value;
        return;
    }
    LIST_SUPPORT.push_back(Support{kind, value});
}

// ---- text form --------------------------------------------------------------------------------

namespace {
// Every field of the record and of its list entries, in text-form order. One list for writing and
// reading keeps the two from drifting apart.
template <class Record, class Visit>
void visitFields(Record& r, Visit&& v) {
    // Record is deduced as const when writing and as mutable when reading, so the visitor must
    // accept both. The key strings are the stored format: after a rename, older texts would be
    // read as lacking that field and it would silently keep its default.
    v("eGAME_MODE", r.eGAME_MODE);
    v("bFirstGame", r.bFirstGame);
    v("uid", r.uid);
    v("iCampaint_CurrentLevel", r.iCampaint_CurrentLevel);
    v("iNightmare_CurrentLevel", r.iNightmare_CurrentLevel);
    v("iCampaint_HighScore", r.iCampaint_HighScore);
    v("iNightmare_HighScore", r.iNightmare_HighScore);
    v("iCoin", r.iCoin);
    v("LIST_WEAPON_ACTIVED", r.LIST_WEAPON_ACTIVED);
    v("LIST_SHIELD_ACTIVED", r.LIST_SHIELD_ACTIVED);
    v("LIST_HAT_ACTIVED", r.LIST_HAT_ACTIVED);
    v("LIST_ARMOR_ACTIVED", r.LIST_ARMOR_ACTIVED);
    v("WEAPON_IN_USE", r.WEAPON_IN_USE);
    v("SHIELD_IN_USE", r.SHIELD_IN_USE);
    v("HAT_N_USE", r.HAT_N_USE);
    v("CURRENT_ARMOR", r.CURRENT_ARMOR);
    v("LIST_SUPPORT", r.LIST_SUPPORT);
    v("iCurrentDay", r.iCurrentDay);
    v("iCheckInDay", r.iCheckInDay);
    v("iCheckInMonth", r.iCheckInMonth);
    v("iCheckInYear", r.iCheckInYear);
}

// The general visitFields above also matches an entry type, but an overload with a satisfied
// constraint is preferred over an unconstrained one. Each entry type is recognised by its kind
// member, so a type with two of these members would make the call ambiguous.
template <class Entry, class Visit>
requires requires(Entry e) {
    e._weapon;
}
void visitFields(Entry& e, Visit&& v) {
    v("_weapon", e._weapon);
    v("IsActived", e.IsActived);
}
template <class Entry, class Visit>
requires requires(Entry e) {
    e._shield;
}
void visitFields(Entry& e, Visit&& v) {
    v("_shield", e._shield);
    v("IsActived", e.IsActived);
}
template <class Entry, class Visit>
requires requires(Entry e) {
    e._hat;
}
void visitFields(Entry& e, Visit&& v) {
    v("_hat", e._hat);
    v("IsActived", e.IsActived);
}
template <class Entry, class Visit>
requires requires(Entry e) {
    e._armor;
}
void visitFields(Entry& e, Visit&& v) {
    v("_armor", e._armor);
    v("IsActived", e.IsActived);
}
template <class Entry, class Visit>
requires requires(Entry e) {
    e._support;
}
void visitFields(Entry& e, Visit&& v) {
    v("_support", e._support);
    v("iValue", e.iValue);
}

// Writing.
Json toJson(int v) {
    return v;
}
// Without its own overload a bool would be converted to int and written as 0 or 1, which the bool
// reader refuses.
Json toJson(bool v) {
    return v;
}
Json toJson(const std::string& v) {
    return v;
}
template <NamedEnum E>
Json toJson(E v) {
    return toInt(v);
}
// Declared ahead because objectOf and this overload call each other: a record holds lists, and a
// list holds objects.
template <class Entry>
Json toJson(const std::vector<Entry>& list);

template <class Thing>
Json objectOf(const Thing& thing) {
    Json object = Json::object();
    // ordered_json keeps insertion order, so the keys come out in the order visitFields names
    // them.
    visitFields(thing, [&](const char* key, const auto& value) { object[key] = toJson(value); });
    return object;
}

template <class Entry>
Json toJson(const std::vector<Entry>& list) {
    Json array = Json::array();
    for (const Entry& e : list) array.push_back(objectOf(e));
    return array;
}

// Reading: each reader answers whether the value had the right type; nothing is half-applied
// because the caller discards the whole record on the first refusal.
bool fromJson(const Json& j, int& out) {
    // Unsigned values are tested first because is_number_integer() is true for them as well. Read
    // as int64, 18446744073709551615 would turn into -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    // Floating-point numbers stop here, even whole ones such as 3.0.
    if (!j.is_number_integer()) return false;
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

bool fromJson(const Json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

// null stands for an absent string.
bool fromJson(const Json& j, std::string& out) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

template <NamedEnum E>
bool fromJson(const Json& j, E& out) {
    // Going through the int reader applies its type and range checks before the value is looked up
    // among the members; out is untouched on refusal.
    int raw = 0;
    if (!fromJson(j, raw)) return false;
    const std::optional<E> member = enumFromValue<E>(raw);
    if (!member) return false;
    out = *member;
    return true;
}

template <class Thing>
bool readObject(const Json& object, Thing& thing, std::string& error);

// null stands for an absent list.
template <class Entry>
bool fromJson(const Json& j, std::vector<Entry>& out, std::string& error) {
    out.clear();
    if (j.is_null()) return true;
    if (!j.is_array()) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        Entry entry;
        if (!readObject(j[i], entry, error)) {
            // Builds the path from the inside out. A bad iValue in the third support arrives as
            // "iValue", becomes ".iValue", then "[2].iValue", and readObject finally puts
            // "LIST_SUPPORT" in front. An entry that is not an object leaves the text empty, so
            // the path ends at "[2]".
            if (!error.empty()) error.insert(0, ".");
            error.insert(0, "[" + std::to_string(i) + "]");
            return false;
        }
        out.push_back(entry);
    }
    return true;
}

template <class T>
bool readValue(const Json& j, T& out, std::string& error) {
    // Only the list reader takes an error argument, as only it has an inner path to report. For
    // other values the text stays empty and the path ends at the key.
    if constexpr (requires { fromJson(j, out, error); }) {
        return fromJson(j, out, error);
    } else {
        return fromJson(j, out);
    }
}

template <class Thing>
bool readObject(const Json& object, Thing& thing, std::string& error) {
    if (!object.is_object()) {
        error.clear();
        return false;
    }
    bool ok = true;
    visitFields(thing, [&](const char* key, auto& value) {
        // visitFields cannot be stopped midway, so after the first fault the remaining visits do
        // nothing and the first fault's path is kept.
        if (!ok) return;
        auto found = object.find(key);
        if (found == object.end()) return;
        std::string inner;
        if (!readValue(*found, value, inner)) {
            ok = false;
            error = std::string(key) + (inner.empty() ? "" : inner);
        }
    });
    return ok;
}
}  // namespace

std::string ThePlayerData::ImpossibleValue() const {
    // Reports the first problem found. A new record passes with levels of 1 and 200 coins; scores
    // and check-in fields are not examined.
    if (iCampaint_CurrentLevel < 1 || iNightmare_CurrentLevel < 1) return "a level below 1";
    if (iCoin < 0) return "a negative coin count";
    for (const Support& s : LIST_SUPPORT) {
        if (s.iValue < 0) return "a negative count of " + std::string(toString(s._support));
    }
    return {};
}

Json ThePlayerData::ToJsonObject() const {
    return objectOf(*this);
}

std::string ThePlayerData::ToJson() const {
    // dump() with default settings throws on text that is not valid UTF-8, so uid, the record's
    // only string, must be valid.
    return ToJsonObject().dump();
}

std::optional<ThePlayerData> ThePlayerData::FromJsonObject(const Json& object, std::string* error) {
    ThePlayerData record;
    std::string fault;
    // Checked here although readObject checks it too, since readObject would give an empty path
    // and a message naming no place.
    if (!object.is_object()) {
        if (error) *error = "player record: not a JSON object";
        return std::nullopt;
    }
    if (!readObject(object, record, fault)) {
        if (error) *error = "player record: wrong type at " + fault;
        return std::nullopt;
    }
    // Runs after the type checks, because it needs every field already read or left at its
    // default.
    fault = record.ImpossibleValue();
    if (!fault.empty()) {
        if (error) *error = "player record: " + fault;
        return std::nullopt;
    }
    return record;
}

std::optional<ThePlayerData> ThePlayerData::FromJson(std::string_view text, std::string* error) {
    std::string fault;
    // A failed parse shows as a discarded value. The rest goes to FromJsonObject, so both entry
    // points apply the same checks.
    const Json parsed = nock::parseJsonText<Json>(text, &fault);
    if (parsed.is_discarded()) {
        if (error) *error = "player record: " + fault;
        return std::nullopt;
    }
    return FromJsonObject(parsed, error);
}
