#pragma once
// Every item and character record of the game, loaded from the authored file assets/catalog.json
// and checked as a whole: a file that breaks a rule is refused with a message naming the fault,
// so the game never runs on a half-valid catalog.
//
// File form: one object with the arrays LIST_WEAPON, LIST_SHIELD, LIST_HAT, LIST_ARRMO,
// LIST_SUPPORT (entries {"_supportData": {...}}) and LIST_CHARACTER_DATA. Record keys are the
// record's field names; enumerations are written as member names ("weapon_defaul", "strong").
// Every field is required except iDefaultValue (2), MAX_FIND (10) and LIST_CONFIG_ARMOR (empty).
//
// Rules: exactly one record per WEAPON, per numbered SHIELD / HAT / ARMOR, per SUPPORT and per
// KIND_OF_CHARACTER; `none` has no record; every kind a character lists has a record; an enemy's
// weapon, hat and shield lists are not empty; every support entry has its data; a character has
// a template (only enemy archers may have several); no negative amounts; support times above 0;
// MAX_FIND at most 1000. Nesting deeper than the shared JSON limit is refused before it is read.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/CharacterData.h"
#include "game/data/SupportData.h"
#include "game/data/WeaponData.h"
#include "game/data/WearableData.h"

class Catalog {
  public:
    struct Support {
        SupportData _supportData;
    };

    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    // nullptr (and the fault in *error) when the text is refused.
    static std::unique_ptr<Catalog> FromJson(std::string_view text, std::string* error = nullptr);
    static std::unique_ptr<Catalog> LoadFile(const std::string& path, std::string* error = nullptr);
    static std::string DefaultPath();  // catalog.json in the game's asset folder

    // First record with that key, or nullptr.
    const WeaponData* GetWeapon(TheEnumManager::WEAPON kind) const;
    const HatData* GetHat(TheEnumManager::HAT kind) const;
    const ShieldData* GetShield(TheEnumManager::SHIELD kind) const;
    const ArmorData* GetArmor(TheEnumManager::ARMOR kind) const;
    const CharacterData* GetCharacterData(TheEnumManager::KIND_OF_CHARACTER kind) const;
    const Support* GetSupport(TheEnumManager::SUPPORT kind) const;

    const std::vector<Support>& LIST_SUPPORT() const { return _supports; }
    const std::vector<WeaponData>& LIST_WEAPON() const { return _weapons; }
    const std::vector<HatData>& LIST_HAT() const { return _hats; }
    const std::vector<ShieldData>& LIST_SHIELD() const { return _shields; }
    const std::vector<ArmorData>& LIST_ARRMO() const { return _armors; }
    const std::vector<CharacterData>& LIST_CHARACTER_DATA() const { return _characters; }

  private:
    Catalog() = default;
    friend class CatalogLoader;

    std::vector<Support> _supports;
    std::vector<WeaponData> _weapons;
    std::vector<HatData> _hats;
    std::vector<ShieldData> _shields;
    std::vector<ArmorData> _armors;
    std::vector<CharacterData> _characters;
};
