/*
 * Keeps one catalog of items and characters behind a persistent instance and passes each lookup on
 * to it. awake claims the instance and loads the file, start then fills gaps in the player record
 * from the support list, and onDestroy gives the instance up. Without a catalog the single lookups
 * return null and the lists come back empty, so a caller can loop over a list without asking
 * whether loading worked.
 */
#include "game/data/TheWeaponManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/data/PlayerRecordHost.h"

TheWeaponManager::TheWeaponManager(std::string catalogPath) : _catalogPath(std::move(catalogPath)) {}

TheWeaponManager::TheWeaponManager(std::unique_ptr<Catalog> catalog) : _catalog(std::move(catalog)) {}

void TheWeaponManager::awake() {
    if (!nock::claimPersistentInstance(Instance, *this)) return;  // a duplicate: it destroys itself
    // A catalog handed to the constructor wins over the file. An empty path means no load is
    // tried, so nothing is logged either.
    if (_catalog || _catalogPath.empty()) return;
    // LoadFile puts the reason for a refusal in _loadError, which stays readable through LoadError
    // after it is logged.
    _catalog = Catalog::LoadFile(_catalogPath, &_loadError);
    if (!_catalog) nock::logLine(_loadError);
}

void TheWeaponManager::start() {
    // Only the instance that holds the slot may seed the player record.
    if (Instance.get() != this) return;
    for (const Support& entry : LIST_SUPPORT()) {
        const SupportData& data = entry._supportData;
        // The test keeps an existing entry from being reset to the default at each start.
        if (!PlayerRecordHost::Record().GetSupport(data.eSupport)) data.SetValue(data.iDefaultValue);
    }
}

void TheWeaponManager::onDestroy() {
    Instance.release(*this);
}

namespace {
// One empty vector per element type. It is static because the list getters return a reference,
// which would dangle if it named a local vector.
template <class T>
const std::vector<T>& none() {
    static const std::vector<T> empty;
    return empty;
}
}  // namespace

// Null when no catalog is loaded; otherwise the catalog's own answer is handed on unchanged. The
// other single lookups below follow the same rule.
const WeaponData* TheWeaponManager::GetWeapon(TheEnumManager::WEAPON kind) const {
    return _catalog ? _catalog->GetWeapon(kind) : nullptr;
}
const HatData* TheWeaponManager::GetHat(TheEnumManager::HAT kind) const {
    return _catalog ? _catalog->GetHat(kind) : nullptr;
}
const ShieldData* TheWeaponManager::GetShield(TheEnumManager::SHIELD kind) const {
    return _catalog ? _catalog->GetShield(kind) : nullptr;
}
const ArmorData* TheWeaponManager::GetArmor(TheEnumManager::ARMOR kind) const {
    return _catalog ? _catalog->GetArmor(kind) : nullptr;
}
const CharacterData* TheWeaponManager::GetCharacterData(TheEnumManager::KIND_OF_CHARACTER kind) const {
    return _catalog ? _catalog->GetCharacterData(kind) : nullptr;
}
const TheWeaponManager::Support* TheWeaponManager::GetSupport(TheEnumManager::SUPPORT kind) const {
    return _catalog ? _catalog->GetSupport(kind) : nullptr;
}

const std::vector<TheWeaponManager::Support>& TheWeaponManager::LIST_SUPPORT() const {
    return _catalog ? _catalog->LIST_SUPPORT() : none<Support>();
}
const std::vector<WeaponData>& TheWeaponManager::LIST_WEAPON() const {
    return _catalog ? _catalog->LIST_WEAPON() : none<WeaponData>();
}
const std::vector<HatData>& TheWeaponManager::LIST_HAT() const {
    return _catalog ? _catalog->LIST_HAT() : none<HatData>();
}
const std::vector<ShieldData>& TheWeaponManager::LIST_SHIELD() const {
    return _catalog ? _catalog->LIST_SHIELD() : none<ShieldData>();
}
const std::vector<ArmorData>& TheWeaponManager::LIST_ARRMO() const {
    return _catalog ? _catalog->LIST_ARRMO() : none<ArmorData>();
}
const std::vector<CharacterData>& TheWeaponManager::LIST_CHARACTER_DATA() const {
    return _catalog ? _catalog->LIST_CHARACTER_DATA() : none<CharacterData>();
}
