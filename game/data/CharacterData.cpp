/*
 * Turns a character record into hit points, attack pace and equipment, reading level and game mode
 * from the player record at each call. The player's weapon, hat and shield come straight from what
 * is equipped, with no draw. For an enemy, a draw from 0 to 100 is mapped to a strength class
 * through level tables, then random positions of the config list are probed until an item of that
 * class turns up. The search keeps its counters in mutable members, so searches on one record
 * share them.
 */
#include "game/data/CharacterData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/GameMath.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerRecordHost.h"

namespace {
const ThePlayerData& record() {
    return PlayerRecordHost::Record();
}
}  // namespace

// The player gets the plain base. For an enemy with base 100 at level 7, 16.1 truncates to 16,
// giving 116, or 232 in nightmare.
int CharacterData::BASE_HP() const {
    if (IsPlayer()) return iBaseHp;
    const int perLevel = GameMath::TruncToInt(static_cast<float>(record().CURRENT_LEVEL()) * 2.3f);
    std::int64_t hp = std::min<std::int64_t>(std::int64_t{iBaseHp} + perLevel, 200);
    // Doubling comes after the cap, so nightmare enemies can reach 400.
    if (record().eGAME_MODE == TheEnumManager::GAME_MODE::nightmare) hp *= 2;
    return GameMath::ClampToInt(hp);
}

int CharacterData::BASE_HP_BOSS() const {
    const int level = record().CURRENT_LEVEL();
    int factor = 30;
    if (level < 21) {
        factor = 10;
    } else if (level <= 50) {
        factor = 15;
    } else if (level <= 80) {
        factor = 20;
    }
    // Builds on the already capped and doubled value, widened to 64 bits so that the product is
    // clamped instead of overflowing: 116 at level 7 becomes 1160.
    return GameMath::ClampToInt(std::int64_t{BASE_HP()} * factor);
}

float CharacterData::GetAttackSpeed() const {
    const int level = record().CURRENT_LEVEL();
    if (level < 5) return 7.0f;
    if (level <= 9) return 6.0f;
    if (level <= 29) return 5.0f;
    return 4.0f;
}

std::optional<std::string> CharacterData::GetPrefab(nock::Random& random) const {
    if (_prefabs.size() == 1) return _prefabs.front();
    if (eKindOfCharacter == KIND_OF_CHARACTER::enemy_archer && !_prefabs.empty()) {
        return _prefabs[random.range(0, static_cast<int>(_prefabs.size()))];
    }
    return std::nullopt;
}

const WeaponData* CharacterData::GetWeapon(WEAPON kind) const {
    return _catalog ? _catalog->GetWeapon(kind) : nullptr;
}

const WeaponData* CharacterData::GetWeapon(nock::Random& random) const {
    if (!_catalog) return nullptr;
    if (IsPlayer()) return _catalog->GetWeapon(record().WEAPON_IN_USE);
    if (_LIST_CONFIG_WEAPON.empty()) return nullptr;
    // The first draw picks the class and the search spends further draws on positions, so changing
    // this order changes what a given random sequence yields.
    const STRONG strong = WeaponClassForDraw(record().CURRENT_LEVEL(), GameMath::Draw0To100(random));
    return _catalog->GetWeapon(FindWeapon(strong, random));
}

const HatData* CharacterData::GetHat(nock::Random& random) const {
    if (!_catalog) return nullptr;
    if (IsPlayer()) return _catalog->GetHat(record().HAT_N_USE);
    const std::optional<STRONG> strong =
        WearableClassForDraw(record().CURRENT_LEVEL(), GameMath::Draw0To100(random));
    // Without a class there is no search and no further draw. A failed search yields HAT::none,
    // which has no catalog record, so that also ends in nullptr.
    return strong ? _catalog->GetHat(FindHat(*strong, random)) : nullptr;
}

const ShieldData* CharacterData::GetShield(nock::Random& random) const {
    if (!_catalog) return nullptr;
    if (IsPlayer()) return _catalog->GetShield(record().SHIELD_IN_USE);
    const std::optional<STRONG> strong =
        WearableClassForDraw(record().CURRENT_LEVEL(), GameMath::Draw0To100(random));
    return strong ? _catalog->GetShield(FindShield(*strong, random)) : nullptr;
}

const ArmorData* CharacterData::GetArrmor() const {
    if (!_catalog || !IsPlayer()) return nullptr;  // enemies never wear armour
    return _catalog->GetArmor(record().CURRENT_ARMOR);
}

template <class Kind, class Lookup>
std::optional<Kind> CharacterData::findByClass(const std::vector<Kind>& list, STRONG strong,
                                               nock::Random& random, Lookup lookup) const {
    // The loader refuses empty enemy lists; an empty one here only means "give up".
    if (list.empty() || !_catalog) return std::nullopt;
    const int size = static_cast<int>(list.size());
    _count = 0;
    _index = random.range(0, size);
    while (true) {
        // With _maxFind at 10, the eleventh miss raises _count to 11 and ends the search, so a
        // matching item in the list can still be missed.
        const auto* item = lookup(list[_index]);
        if (item && item->eStrong == strong) return list[_index];
        _index = random.range(0, size);
        ++_count;
        if (_count > _maxFind) return std::nullopt;  // the last draw goes untested
    }
}

CharacterData::WEAPON CharacterData::FindWeapon(STRONG strong, nock::Random& random) const {
    const auto found =
        findByClass(_LIST_CONFIG_WEAPON, strong, random, [this](WEAPON k) { return _catalog->GetWeapon(k); });
    if (found) return *found;
    // The fallback ignores the requested class, so an enemy with a filled list still gets a weapon
    // when the search gives up.
    return _LIST_CONFIG_WEAPON.empty() ? WEAPON::weapon_defaul : _LIST_CONFIG_WEAPON.front();
}

CharacterData::HAT CharacterData::FindHat(STRONG strong, nock::Random& random) const {
    return findByClass(LIST_CONFIG_HAT, strong, random, [this](HAT k) { return _catalog->GetHat(k); })
        .value_or(HAT::none);
}

CharacterData::SHIELD CharacterData::FindShield(STRONG strong, nock::Random& random) const {
    return findByClass(LIST_CONFIG_SHIELD, strong, random,
                       [this](SHIELD k) { return _catalog->GetShield(k); })
        .value_or(SHIELD::none);
}

CharacterData::STRONG CharacterData::WeaponClassForDraw(int level, int r) {
    struct Row {
        int maxLevel, weakTo, mediumTo;  // r <= weakTo: weak; r <= mediumTo: medium; else strong
    };
    static constexpr Row kRows[] = {
        {5, 100, 100}, {10, 90, 100}, {20, 80, 95}, {40, 70, 90}, {80, 40, 70}, {100, 30, 80},
    };
    // Rows ascend by level and the first match wins, so this one survives only past level 100. At
    // level 15 the third row applies: 80 is weak, 95 medium, 96 strong.
    Row row{0, 20, 50};  // over 100
    for (const Row& candidate : kRows) {
        if (level <= candidate.maxLevel) {
            row = candidate;
            break;
        }
    }
    if (r <= row.weakTo) return STRONG::weak;
    return r <= row.mediumTo ? STRONG::medium : STRONG::strong;
}

std::optional<CharacterData::STRONG> CharacterData::WearableClassForDraw(int level, int r) {
    struct Row {
        int maxLevel, weakTo, mediumTo, strongTo;  // above strongTo: no item
    };
    static constexpr Row kRows[] = {
        {5, 10, 10, 10},  {10, 10, 20, 20}, {20, 40, 50, 55},
        {40, 50, 60, 65}, {80, 60, 70, 75}, {100, 60, 75, 80},
    };
    // Equal limits close off a class: up to level 5 a draw of 10 is weak and 11 already means no
    // item. At level 15, 50 is medium, 55 strong and 56 nothing.
    Row row{0, 50, 70, 80};  // over 100
    for (const Row& candidate : kRows) {
        if (level <= candidate.maxLevel) {
            row = candidate;
            break;
        }
    }
    if (r <= row.weakTo) return STRONG::weak;
    if (r <= row.mediumTo) return STRONG::medium;
    if (r <= row.strongTo) return STRONG::strong;
    return std::nullopt;
}
