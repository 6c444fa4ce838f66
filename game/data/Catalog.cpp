/*
 * Turns authored JSON text into a Catalog, or into null and one message saying where the first
 * fault lies. LoadFile reads the bytes, FromJson parses them, and CatalogLoader fills the record
 * vectors through one Fields reader per JSON object before checking the rules that span lists.
 * Fields and CatalogLoader write to one shared error string: once it is non-empty, later reads and
 * checks leave it alone. A catalog without faults gets its back pointers and is returned; the
 * lookups at the end scan its vectors.
 */
#include "game/data/Catalog.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/JsonText.h"
#include "game/data/GameAssets.h"

using CatalogJson = nlohmann::json;

namespace {

// Reads the fields of one authored record and remembers the first fault, with where it was.
class Fields {
  public:
    // Keeps the JSON object and the error by reference, so both must outlive this reader. A
    // non-object is refused here, after which the reads do nothing.
    Fields(const CatalogJson& object, std::string where, std::string& error)
        : _object(object), _where(std::move(where)), _error(error) {
        if (_error.empty() && !_object.is_object()) fail("must be an object");
    }

    template <class T>
    void take(const char* key, T& out) {
        field(key, out, true);
    }
    // An absent key leaves `out` as it was, so the record's own default stands. A key that is
    // present with the wrong type is still a fault.
    template <class T>
    void maybe(const char* key, T& out) {
        field(key, out, false);
    }

    // Unknown keys are refused: in authored data they are typos of a real field.
    void finish() {
        // The reader has noted each key asked for, so this must come after the last take or maybe;
        // called earlier, it would report valid fields as unknown.
        if (!_error.empty()) return;
        for (const auto& [key, value] : _object.items()) {
            if (!_seen.count(key)) {
                fail("unknown field \"" + key + "\"");
                return;
            }
        }
    }

    void fail(const std::string& what) {
        // Keeps the first message, since later faults may just follow from it. A full one reads
        // "catalog: LIST_HAT[2]: missing field strName".
        if (_error.empty()) _error = "catalog: " + _where + ": " + what;
    }
    bool ok() const { return _error.empty(); }
    const std::string& where() const { return _where; }

  private:
    template <class T>
    void field(const char* key, T& out, bool required) {
        _seen.insert(key);
        // After a fault nothing is read, which lets the record readers list their fields without
        // checking in between. `out` then keeps its earlier value, so range checks have to ask
        // ok() first.
        if (!ok()) return;
        const auto found = _object.find(key);
        if (found == _object.end()) {
            if (required) fail(std::string("missing field ") + key);
            return;
        }
        std::string fault;
        if (!read(*found, out, fault)) fail(std::string(key) + " " + fault);
    }

    static bool read(const CatalogJson& j, CatalogJson& out, std::string&) {
        out = j;
        return true;
    }

    static bool read(const CatalogJson& j, int& out, std::string& fault) {
        // Numbers written with a fraction or exponent, such as 5.0, are refused. Unsigned values
        // are compared as such first: 18446744073709551615 read as int64 would turn into -1 and
        // pass the range check.
        if (!j.is_number_integer() ||
            (j.is_number_unsigned() && j.get<std::uint64_t>() > std::numeric_limits<int>::max()) ||
            (!j.is_number_unsigned() && (j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                         j.get<std::int64_t>() > std::numeric_limits<int>::max()))) {
            fault = "must be a 32-bit integer";
            return false;
        }
        out = static_cast<int>(j.is_number_unsigned() ? static_cast<std::int64_t>(j.get<std::uint64_t>())
                                                      : j.get<std::int64_t>());
        return true;
    }

    static bool read(const CatalogJson& j, float& out, std::string& fault) {
        if (!j.is_number() || !std::isfinite(j.get<double>())) {
            fault = "must be a number";
            return false;
        }
        out = j.get<float>();
        return true;
    }

    static bool read(const CatalogJson& j, std::string& out, std::string& fault) {
        if (!j.is_string()) {
            fault = "must be a string";
            return false;
        }
        out = j.get<std::string>();
        return true;
    }

    template <NamedEnum E>
    static bool read(const CatalogJson& j, E& out, std::string& fault) {
        // Enums are accepted by member name: a number such as 3 is refused even where it is a
        // valid value.
        const std::optional<E> member = j.is_string() ? enumFromName<E>(j.get<std::string>()) : std::nullopt;
        if (!member) {
            fault = "has " + j.dump() + ", which is not a member name";
            return false;
        }
        out = *member;
        return true;
    }

    template <class T>
    static bool read(const CatalogJson& j, std::vector<T>& out, std::string& fault) {
        if (!j.is_array()) {
            fault = "must be an array";
            return false;
        }
        out.clear();
        for (std::size_t i = 0; i < j.size(); ++i) {
            T item{};
            // Elements go through the overload for T, and the index is put in front of the
            // element's fault. A bad second hat of the third character gives: catalog:
            // LIST_CHARACTER_DATA[2]: LIST_CONFIG_HAT [1] has "hat_9", which is not a member name.
            if (!read(j[i], item, fault)) {
                fault.insert(0, "[" + std::to_string(i) + "] ");
                return false;
            }
            out.push_back(item);
        }
        return true;
    }

    const CatalogJson& _object;
    std::string _where;
    std::string& _error;
    std::set<std::string> _seen;
};

// Highest MAX_FIND a character may set: 1000 is accepted, 1001 is refused.
constexpr int kMaxFindLimit = 1000;

std::string label(const std::string& list, std::size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

}  // namespace

// Builds a catalog from the parsed file, then checks the rules that span records.
class CatalogLoader {
  public:
    explicit CatalogLoader(std::string& error) : _error(error) {}

    // Works in stages and returns null at the first that fails: the six keys, their array types,
    // the records, then the rules across records. `root` must stay alive throughout, since `lists`
    // points into it.
    std::unique_ptr<Catalog> load(const CatalogJson& root) {
        std::unique_ptr<Catalog> catalog(new Catalog());  // private constructor: make_unique cannot reach it
        if (!root.is_object()) return refuse("catalog: the file must hold one JSON object");
        Fields top(root, "file", _error);
        const CatalogJson* lists[6] = {};
        const char* names[6] = {"LIST_WEAPON", "LIST_SHIELD",  "LIST_HAT",
                                "LIST_ARRMO",  "LIST_SUPPORT", "LIST_CHARACTER_DATA"};
        for (int i = 0; i < 6; ++i) {
            CatalogJson ignored;
            // This checks presence and marks the key as known. The copy is dropped; the list
            // itself is read through the pointer.
            top.take(names[i], ignored);
            if (ok()) lists[i] = &root.at(names[i]);
        }
        top.finish();
        if (!ok()) return nullptr;
        for (int i = 0; i < 6; ++i) {
            if (!lists[i]->is_array())
                return refuse(std::string("catalog: ") + names[i] + " must be an array");
        }
        readAll(*lists[0], "LIST_WEAPON", catalog->_weapons, &CatalogLoader::readWeapon);
        readAll(*lists[1], "LIST_SHIELD", catalog->_shields, &CatalogLoader::readShield);
        readAll(*lists[2], "LIST_HAT", catalog->_hats, &CatalogLoader::readHat);
        readAll(*lists[3], "LIST_ARRMO", catalog->_armors, &CatalogLoader::readArmor);
        readAll(*lists[4], "LIST_SUPPORT", catalog->_supports, &CatalogLoader::readSupport);
        readAll(*lists[5], "LIST_CHARACTER_DATA", catalog->_characters, &CatalogLoader::readCharacter);
        if (ok()) validate(*catalog);
        if (!ok()) return nullptr;
        // Set last, once the vectors no longer grow. The pointer stays valid when the unique_ptr
        // is moved, because the Catalog itself stays where it is, but it must not be followed
        // after the catalog is gone.
        for (CharacterData& c : catalog->_characters) c._catalog = catalog.get();
        return catalog;
    }

  private:
    bool ok() const { return _error.empty(); }
    std::nullptr_t refuse(const std::string& what) {
        if (_error.empty()) _error = what;
        return nullptr;
    }

    // A fault in one record ends the loop. The half-read record is still appended, which does not
    // matter because load then drops the whole catalog.
    template <class Record>
    void readAll(const CatalogJson& list, const std::string& name, std::vector<Record>& out,
                 void (CatalogLoader::*readOne)(Fields&, Record&)) {
        for (std::size_t i = 0; i < list.size() && ok(); ++i) {
            Record record{};
            Fields fields(list[i], label(name, i), _error);
            (this->*readOne)(fields, record);
            fields.finish();
            out.push_back(std::move(record));
        }
    }

    void readWeapon(Fields& f, WeaponData& w) {
        f.take("eWeapon", w.eWeapon);
        f.take("eKindOfArrow", w.eKindOfArrow);
        f.take("eStrong", w.eStrong);
        f.take("sprWeapon", w.sprWeapon);
        f.take("objPrefab", w.objPrefab);
        f.take("iBaseDamage", w.iBaseDamage);
        if (f.ok() && w.iBaseDamage < 0) f.fail("iBaseDamage must not be negative");
    }

    void readShield(Fields& f, ShieldData& s) {
        f.take("strName", s.strName);
        f.take("eShield", s.eShield);
        f.take("eStrong", s.eStrong);
        f.take("sprIcon", s.sprIcon);
        f.take("iConfig_BaseDefense", s.iConfig_BaseDefense);
        f.take("iConfig_HpArmorExtral", s.iConfig_HpArmorExtral);
        if (f.ok() && (s.iConfig_BaseDefense < 0 || s.iConfig_HpArmorExtral < 0)) {
            f.fail("defence and percentage must not be negative");
        }
    }

    void readHat(Fields& f, HatData& h) {
        f.take("strName", h.strName);
        f.take("eHat", h.eHat);
        f.take("eStrong", h.eStrong);
        f.take("sprIcon", h.sprIcon);
        f.take("iConfig_Headshot", h.iConfig_Headshot);
        f.take("iConfig_HpExtral", h.iConfig_HpExtral);
        if (f.ok() && (h.iConfig_Headshot < 0 || h.iConfig_HpExtral < 0)) {
            f.fail("defence and percentage must not be negative");
        }
    }

    void readArmor(Fields& f, ArmorData& a) {
        f.take("strName", a.strName);
        f.take("eArmor", a.eArmor);
        f.take("eStrong", a.eStrong);
        f.take("sprIcon", a.sprIcon);
        f.take("sprArmor", a.sprArmor);
        f.take("sprCloak", a.sprCloak);
        f.take("iConfig_HP", a.iConfig_HP);
        f.take("iConfig_DamageExtral", a.iConfig_DamageExtral);
        if (f.ok() && (a.iConfig_HP < 0 || a.iConfig_DamageExtral < 0)) {
            f.fail("hit points and percentage must not be negative");
        }
    }

    void readSupport(Fields& f, Catalog::Support& entry) {
        CatalogJson data;
        // The record is a wrapper around one object, so two readers run: `f` for the wrapper and
        // `d` for the object inside, with a path such as LIST_SUPPORT[0]._supportData. Both write
        // to the same error.
        f.take("_supportData", data);
        if (!f.ok()) return;
        // The json overload of read lets null through, so it is caught here, before the inner
        // reader would call it a non-object.
        if (data.is_null()) {
            f.fail("_supportData is missing");
            return;
        }
        SupportData& s = entry._supportData;
        Fields d(data, f.where() + "._supportData", _error);
        d.take("eSupport", s.eSupport);
        d.take("sprIcon", s.sprIcon);
        d.take("strName", s.strName);
        d.take("strContent", s.strContent);
        d.maybe("iDefaultValue", s.iDefaultValue);
        d.take("fProccessTime", s.fProccessTime);
        d.take("iPrice", s.iPrice);
        // The inner object needs its own finish; the one in readAll covers just the wrapper's
        // keys.
        d.finish();
        if (!d.ok()) return;
        if (s.iDefaultValue < 0 || s.iPrice < 0) d.fail("iDefaultValue and iPrice must not be negative");
        if (!(s.fProccessTime > 0.0f)) d.fail("fProccessTime must be above 0");
    }

    void readCharacter(Fields& f, CharacterData& c) {
        f.take("eKindOfCharacter", c.eKindOfCharacter);
        f.take("_LIST_CONFIG_WEAPON", c._LIST_CONFIG_WEAPON);
        f.take("LIST_CONFIG_HAT", c.LIST_CONFIG_HAT);
        f.take("LIST_CONFIG_SHIELD", c.LIST_CONFIG_SHIELD);
        // May be left out or empty even for enemies, unlike their weapon, hat and shield lists
        // (see listed).
        f.maybe("LIST_CONFIG_ARMOR", c.LIST_CONFIG_ARMOR);
        f.take("LIST_PREFAB", c._prefabs);
        f.take("iBaseHp", c.iBaseHp);
        f.maybe("MAX_FIND", c._maxFind);
        if (f.ok() && (c.iBaseHp < 0 || c._maxFind < 0)) f.fail("iBaseHp and MAX_FIND must not be negative");
        // Every enemy's outfit draws up to MAX_FIND + 1 times, three draws per enemy.
        if (f.ok() && c._maxFind > kMaxFindLimit)
            f.fail("MAX_FIND must be " + std::to_string(kMaxFindLimit) + " or less");
    }

    // Exactly one record per member of E (skipping `none`), read through keyOf.
    template <NamedEnum E, class Record, class KeyOf>
    void oneEach(const std::vector<Record>& records, const char* list, KeyOf keyOf, bool noneIsEmpty) {
        // In an otherwise complete LIST_HAT with two records for hat_3, `none` passes with a count
        // of 0 and hat_3 gives "catalog: LIST_HAT has 2 records for hat_3". The walk goes on after
        // a fault, but refuse keeps the first message.
        for (const auto& member : enumMembers<E>()) {
            const auto n = std::count_if(records.begin(), records.end(),
                                         [&](const Record& r) { return keyOf(r) == member.value; });
            // Relies on `none` being 0. The flag is false for enums such as WEAPON, whose 0 is a
            // real kind that needs a record.
            const bool empty = noneIsEmpty && toInt(member.value) == 0;
            if (empty && n > 0) {
                refuse("catalog: " + std::string(list) + " has a record for none, which is an empty slot");
            } else if (!empty && n == 0) {
                refuse("catalog: " + std::string(list) + " has no record for " + std::string(member.name));
            } else if (n > 1) {
                refuse("catalog: " + std::string(list) + " has " + std::to_string(n) + " records for " +
                       std::string(member.name));
            }
        }
    }

    template <NamedEnum E, class Lookup>
    void listed(const CharacterData& c, const std::vector<E>& list, const char* listName, Lookup has) {
        const std::string who = "catalog: " + std::string(toString(c.eKindOfCharacter)) + ": ";
        // The player's lists may be empty, and so may an enemy's armour list. The name is compared
        // as a string_view because comparing two char pointers would compare addresses.
        if (!c.IsPlayer() && list.empty() && std::string_view(listName) != "LIST_CONFIG_ARMOR") {
            refuse(who + listName + " is empty, but enemies draw from it");
        }
        for (E kind : list) {
            // `has` is one of the Get lookups, and null means no record. Listing `none` is
            // therefore refused as well, since oneEach forbids a record for it.
            if (!has(kind)) {
                refuse(who + listName + " lists " + std::string(toString(kind)) + ", which has no record");
            }
        }
    }

    // Runs once the records were read without fault. The oneEach checks go first, so a missing
    // record is reported as such rather than through a character list that names it.
    void validate(const Catalog& catalog) {
        using M = TheEnumManager;
        oneEach<M::WEAPON>(
            catalog._weapons, "LIST_WEAPON", [](const WeaponData& r) { return r.eWeapon; }, false);
        oneEach<M::SHIELD>(
            catalog._shields, "LIST_SHIELD", [](const ShieldData& r) { return r.eShield; }, true);
        oneEach<M::HAT>(
            catalog._hats, "LIST_HAT", [](const HatData& r) { return r.eHat; }, true);
        oneEach<M::ARMOR>(
            catalog._armors, "LIST_ARRMO", [](const ArmorData& r) { return r.eArmor; }, true);
        oneEach<M::SUPPORT>(
            catalog._supports, "LIST_SUPPORT",
            [](const Catalog::Support& r) { return r._supportData.eSupport; }, false);
        oneEach<M::KIND_OF_CHARACTER>(
            catalog._characters, "LIST_CHARACTER_DATA",
            [](const CharacterData& r) { return r.eKindOfCharacter; }, false);
        for (const CharacterData& c : catalog._characters) {
            listed(c, c._LIST_CONFIG_WEAPON, "_LIST_CONFIG_WEAPON",
                   [&](auto k) { return catalog.GetWeapon(k); });
            listed(c, c.LIST_CONFIG_HAT, "LIST_CONFIG_HAT", [&](auto k) { return catalog.GetHat(k); });
            listed(c, c.LIST_CONFIG_SHIELD, "LIST_CONFIG_SHIELD",
                   [&](auto k) { return catalog.GetShield(k); });
            listed(c, c.LIST_CONFIG_ARMOR, "LIST_CONFIG_ARMOR", [&](auto k) { return catalog.GetArmor(k); });
            const std::string who = "catalog: " + std::string(toString(c.eKindOfCharacter)) + ": ";
            // At least one template is required for the player too; two or more pass just for
            // enemy_archer.
            if (c._prefabs.empty()) refuse(who + "LIST_PREFAB is empty");
            if (c._prefabs.size() > 1 && c.eKindOfCharacter != M::KIND_OF_CHARACTER::enemy_archer) {
                refuse(who + "LIST_PREFAB lists several templates; only enemy archers pick one at random");
            }
        }
    }

    std::string& _error;
};

std::unique_ptr<Catalog> Catalog::FromJson(std::string_view text, std::string* error) {
    std::string fault;
    std::unique_ptr<Catalog> catalog;
    const CatalogJson root = nock::parseJsonText<CatalogJson>(text, &fault);
    if (root.is_discarded()) {
        fault = "catalog: " + fault;
    } else {
        // The loader takes an empty `fault` to mean no error so far, so the string has to be empty
        // on entry.
        catalog = CatalogLoader(fault).load(root);
    }
    if (!catalog && error) *error = fault;
    return catalog;
}

std::unique_ptr<Catalog> Catalog::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // For an empty file this insertion sets the fail state of `text`, not of `in`, so the check
    // below still passes and FromJson judges the empty text.
    if (in) text << in.rdbuf();
    if (!in) {
        if (error) *error = "catalog: cannot read " + path;
        return nullptr;
    }
    return FromJson(text.str(), error);
}

std::string Catalog::DefaultPath() {
    return GameAssetsDir() + "/catalog.json";
}

namespace {
// The result points into the catalog's own vector, so it must not be used after the catalog is
// gone. The scan is linear and takes the first match; after validation there is no second.
template <class Record, class Key, class KeyOf>
const Record* findFirst(const std::vector<Record>& list, Key key, KeyOf keyOf) {
    auto found = std::find_if(list.begin(), list.end(), [&](const Record& r) { return keyOf(r) == key; });
    return found == list.end() ? nullptr : &*found;
}
}  // namespace

// A loaded catalog has a record for each named weapon, so null is left for values that are not
// members.
const WeaponData* Catalog::GetWeapon(TheEnumManager::WEAPON kind) const {
    return findFirst(_weapons, kind, [](const WeaponData& r) { return r.eWeapon; });
}
// Null for `none`, as in the shield and armour lookups below, so callers must test the result when
// the slot may be empty.
const HatData* Catalog::GetHat(TheEnumManager::HAT kind) const {
    return findFirst(_hats, kind, [](const HatData& r) { return r.eHat; });
}
const ShieldData* Catalog::GetShield(TheEnumManager::SHIELD kind) const {
    return findFirst(_shields, kind, [](const ShieldData& r) { return r.eShield; });
}
const ArmorData* Catalog::GetArmor(TheEnumManager::ARMOR kind) const {
    return findFirst(_armors, kind, [](const ArmorData& r) { return r.eArmor; });
}
const CharacterData* Catalog::GetCharacterData(TheEnumManager::KIND_OF_CHARACTER kind) const {
    return findFirst(_characters, kind, [](const CharacterData& r) { return r.eKindOfCharacter; });
}
// Returns the wrapper; the price, time and texts are in its _supportData.
const Catalog::Support* Catalog::GetSupport(TheEnumManager::SUPPORT kind) const {
    return findFirst(_supports, kind, [](const Support& r) { return r._supportData.eSupport; });
}
