#pragma once
// Catalog record of one character kind: base hit points, templates and the item lists it draws
// its equipment from. The player's equipment is what the player record has equipped; an enemy's
// weapon, hat and shield are drawn by strength class with odds that grow with the current level.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/TheEnumManager.h"

class Catalog;
class CatalogLoader;
class WeaponData;
class HatData;
class ShieldData;
class ArmorData;

class CharacterData {
  public:
    using KIND_OF_CHARACTER = TheEnumManager::KIND_OF_CHARACTER;
    using WEAPON = TheEnumManager::WEAPON;
    using HAT = TheEnumManager::HAT;
    using SHIELD = TheEnumManager::SHIELD;
    using ARMOR = TheEnumManager::ARMOR;
    using STRONG = TheEnumManager::KIND_OF_ITEM_STRONG;

    KIND_OF_CHARACTER eKindOfCharacter = KIND_OF_CHARACTER::character;
    // For the player these are also the shop's lists, in shop order.
    std::vector<WEAPON> _LIST_CONFIG_WEAPON;  // NOLINT(bugprone-reserved-identifier): the game's own name
    std::vector<HAT> LIST_CONFIG_HAT;
    std::vector<SHIELD> LIST_CONFIG_SHIELD;
    std::vector<ARMOR> LIST_CONFIG_ARMOR;

    // Working state of the last strength-class search: re-draws made and the position last drawn.
    mutable int _count = 0;
    mutable int _index = 0;

    bool IsPlayer() const { return eKindOfCharacter == KIND_OF_CHARACTER::character; }

    // Base hit points at the current level (enemies: +2.3 per level, capped at 200, doubled in nightmare).
    int BASE_HP() const;
    int BASE_HP_BOSS() const;
    // Seconds between an enemy's attacks at the current level.
    float GetAttackSpeed() const;

    // Template path to spawn: the only one, or a random one for enemy archers; nothing otherwise.
    std::optional<std::string> GetPrefab(nock::Random& random) const;

    const WeaponData* GetWeapon(WEAPON kind) const;
    // Equipment of a new character of this kind; nullptr means it goes without.
    const WeaponData* GetWeapon(nock::Random& random) const;
    const HatData* GetHat(nock::Random& random) const;
    const ShieldData* GetShield(nock::Random& random) const;
    const ArmorData* GetArrmor() const;

    // A kind of the requested class from the config list, probing random positions (with
    // replacement) at most MAX_FIND + 1 times. Giving up yields the list's first weapon, or `none`.
    WEAPON FindWeapon(STRONG strong, nock::Random& random) const;
    HAT FindHat(STRONG strong, nock::Random& random) const;
    SHIELD FindShield(STRONG strong, nock::Random& random) const;

    // The class an enemy's weapon gets for a draw r (0..100) at level L.
    static STRONG WeaponClassForDraw(int level, int r);
    // The class of an enemy's hat or shield for a draw r at level L; nothing means no item.
    static std::optional<STRONG> WearableClassForDraw(int level, int r);

    const std::vector<std::string>& LIST_PREFAB() const { return _prefabs; }
    int MAX_FIND() const { return _maxFind; }

  private:
    friend class CatalogLoader;

    template <class Kind, class Lookup>
    std::optional<Kind> findByClass(const std::vector<Kind>& list, STRONG strong, nock::Random& random,
                                    Lookup lookup) const;

    std::vector<std::string> _prefabs;  // LIST_PREFAB
    int iBaseHp = 0;
    int _maxFind = 10;  // MAX_FIND
    const Catalog* _catalog = nullptr;
};
