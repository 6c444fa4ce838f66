#pragma once
// The catalog object: one persistent instance holding every item and character record.
// It loads assets/catalog.json when created (or takes a catalog it is given); a refused file is
// logged with its fault and leaves the catalog empty, so every lookup answers "no record".
//
//     engine.createObject("TheWeaponManager")->addComponent<TheWeaponManager>();
//     const WeaponData* bow = TheWeaponManager::Instance->GetWeapon(TheEnumManager::WEAPON::weapon_3);
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/data/Catalog.h"

class TheWeaponManager : public nock::Component {
  public:
    using Support = Catalog::Support;

    static inline nock::InstanceSlot<TheWeaponManager> Instance;

    explicit TheWeaponManager(std::string catalogPath = Catalog::DefaultPath());
    explicit TheWeaponManager(std::unique_ptr<Catalog> catalog);

    void awake() override;
    // Gives a player who has no entry for a support its default count (saved when saving is allowed).
    void start() override;
    void onDestroy() override;

    bool IsLoaded() const { return _catalog != nullptr; }
    const std::string& LoadError() const { return _loadError; }
    const Catalog* GetCatalog() const { return _catalog.get(); }

    const WeaponData* GetWeapon(TheEnumManager::WEAPON kind) const;
    const HatData* GetHat(TheEnumManager::HAT kind) const;
    const ShieldData* GetShield(TheEnumManager::SHIELD kind) const;
    const ArmorData* GetArmor(TheEnumManager::ARMOR kind) const;
    const CharacterData* GetCharacterData(TheEnumManager::KIND_OF_CHARACTER kind) const;
    const Support* GetSupport(TheEnumManager::SUPPORT kind) const;

    const std::vector<Support>& LIST_SUPPORT() const;
    const std::vector<WeaponData>& LIST_WEAPON() const;
    const std::vector<HatData>& LIST_HAT() const;
    const std::vector<ShieldData>& LIST_SHIELD() const;
    const std::vector<ArmorData>& LIST_ARRMO() const;
    const std::vector<CharacterData>& LIST_CHARACTER_DATA() const;

  private:
    std::string _catalogPath;
    std::unique_ptr<Catalog> _catalog;
    std::string _loadError;
};
