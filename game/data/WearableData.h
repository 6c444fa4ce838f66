#pragma once
// Catalog records of the wearable items. Each answers, against the live player record, whether it
// is owned, worn, for sale and what it costs; the setters write the record and then save.
#include <string>

#include "game/core/TheEnumManager.h"

using ItemStrong = TheEnumManager::KIND_OF_ITEM_STRONG;

class ShieldData {
  public:
    std::string strName;
    TheEnumManager::SHIELD eShield = TheEnumManager::SHIELD::shield_1;
    ItemStrong eStrong = ItemStrong::weak;
    std::string sprIcon;
    int iConfig_BaseDefense = 0;    // points; a hit takes 1 (2 from a boss)
    int iConfig_HpArmorExtral = 0;  // percent added to a worn armour's hit points

    bool ACTIVED() const;
    void SetACTIVED(bool value) const;
    bool IS_CURRENT() const;
    void SetIS_CURRENT(bool value) const;  // false takes it off
    int LEVEL_UNLOCK() const;
    bool UNLOCK() const;
    int PRICE() const;
};

class HatData {
  public:
    std::string strName;
    TheEnumManager::HAT eHat = TheEnumManager::HAT::hat_1;
    ItemStrong eStrong = ItemStrong::weak;
    std::string sprIcon;
    int iConfig_Headshot = 0;  // points against head hits
    int iConfig_HpExtral = 0;  // percent of base hit points added

    bool ACTIVED() const;
    void SetACTIVED(bool value) const;
    bool IS_CURRENT() const;
    void SetIS_CURRENT(bool value) const;
    int LEVEL_UNLOCK() const;
    bool UNLOCK() const;
    int PRICE() const;
};

class ArmorData {
  public:
    std::string strName;
    TheEnumManager::ARMOR eArmor = TheEnumManager::ARMOR::armor_1;
    ItemStrong eStrong = ItemStrong::weak;  // enemies never wear armour, so no draw reads it
    std::string sprIcon;
    std::string sprArmor;
    std::string sprCloak;
    int iConfig_HP = 0;
    int iConfig_DamageExtral = 0;  // percent added to the wearer's weapon damage

    bool ACTIVED() const;
    void SetACTIVED(bool value) const;
    bool IS_CURRENT() const;
    void SetIS_CURRENT(bool value) const;
    int LEVEL_UNLOCK() const;
    bool UNLOCK() const;
    int PRICE() const;
};
