#pragma once
// The live player record: levels and best scores of both modes, coins, owned and equipped items,
// support counts and the check-in fields. `TheDataManager` aliases it (`using ThePlayerData =
// ::ThePlayerData;`) and holds the live copy in THE_DATA_PLAYER.
//
// Text form (the server's `gameinfo`): one JSON object, keys in field order, enumerations as their
// integer values, lists as arrays (an absent list is an empty one). Reading matches keys by name,
// ignores keys it does not know and keeps the new-record value of missing ones; a text that is not
// JSON, or holds a value of the wrong type (including a number outside 32 bits or an enumeration
// value that is not a member), is refused as a whole. So is a record no game could have made: a
// level below 1, or a negative coin or support count.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/TheEnumManager.h"

class ThePlayerData {
  public:
    using GAME_MODE = TheEnumManager::GAME_MODE;
    using WEAPON = TheEnumManager::WEAPON;
    using SHIELD = TheEnumManager::SHIELD;
    using HAT = TheEnumManager::HAT;
    using ARMOR = TheEnumManager::ARMOR;
    using SUPPORT = TheEnumManager::SUPPORT;

    struct WeaponActived {
        WEAPON _weapon = WEAPON::weapon_defaul;
        bool IsActived = false;
        bool operator==(const WeaponActived&) const = default;
    };
    struct ShieldActived {
        SHIELD _shield = SHIELD::none;
        bool IsActived = false;
        bool operator==(const ShieldActived&) const = default;
    };
    struct HatActived {
        HAT _hat = HAT::none;
        bool IsActived = false;
        bool operator==(const HatActived&) const = default;
    };
    struct ArmorActived {
        ARMOR _armor = ARMOR::none;
        bool IsActived = false;
        bool operator==(const ArmorActived&) const = default;
    };
    struct Support {
        SUPPORT _support = SUPPORT::supper_arrow;
        int iValue = 0;
        bool operator==(const Support&) const = default;
    };

    // Field order is the key order of the text form.
    GAME_MODE eGAME_MODE = GAME_MODE::campain;
    bool bFirstGame = false;
    std::string uid;
    int iCampaint_CurrentLevel = 1;
    int iNightmare_CurrentLevel = 1;
    int iCampaint_HighScore = 0;
    int iNightmare_HighScore = 0;
    int iCoin = 200;
    std::vector<WeaponActived> LIST_WEAPON_ACTIVED;  // empty: nothing owned (an absent list)
    std::vector<ShieldActived> LIST_SHIELD_ACTIVED;
    std::vector<HatActived> LIST_HAT_ACTIVED;
    std::vector<ArmorActived> LIST_ARMOR_ACTIVED;
    WEAPON WEAPON_IN_USE = WEAPON::weapon_defaul;
    SHIELD SHIELD_IN_USE = SHIELD::none;
    HAT HAT_N_USE = HAT::none;
    ARMOR CURRENT_ARMOR = ARMOR::none;
    std::vector<Support> LIST_SUPPORT;
    int iCurrentDay = -1;
    int iCheckInDay = 0;
    int iCheckInMonth = 0;
    int iCheckInYear = 0;

    // Best score of the mode being played. Setting keeps only a higher value and then posts OnHighScore.
    int HIGH_SCORE() const;
    void SetHIGH_SCORE(int value);

    // Level counter of the mode being played; the setter stores without bounds.
    int CURRENT_LEVEL() const;
    void SetCURRENT_LEVEL(int value);

    // Record arithmetic saturates at the ends of 32 bits: a server may hand us a coin count at
    // the very top, and one more victory must not wrap it negative.
    static int SaturatingAdd(int a, int b);
    // Coins won or spent (negative), level +1 in the mode being played, supports given or used.
    void AddCoins(int amount);
    void AdvanceLevel();
    void AddSupport(SUPPORT kind, int amount);

    // The higher of the two level counters: items unlock by progress in either mode.
    int CURRENT_LEVEL_TO_UNLOCK_ITEM() const;

    bool IsItemActived(WEAPON kind) const;
    bool IsItemActived(SHIELD kind) const;
    bool IsItemActived(HAT kind) const;
    bool IsItemActived(ARMOR kind) const;

    // Updates the kind's entry or appends one; does not save.
    void SetItemActive(WEAPON kind, bool actived);
    void SetItemActive(SHIELD kind, bool actived);
    void SetItemActive(HAT kind, bool actived);
    void SetItemActive(ARMOR kind, bool actived);

    // The first entry of that support, or nullptr.
    const Support* GetSupport(SUPPORT kind) const;
    Support* GetSupport(SUPPORT kind);
    // Updates the kind's entry or appends one; does not save.
    void SetSupport(SUPPORT kind, int value);

    nlohmann::ordered_json ToJsonObject() const;
    std::string ToJson() const;
    // The record a text describes, or nothing (and the fault in *error) when the text is refused.
    static std::optional<ThePlayerData> FromJson(std::string_view text, std::string* error = nullptr);
    static std::optional<ThePlayerData> FromJsonObject(const nlohmann::ordered_json& object,
                                                       std::string* error = nullptr);

    bool operator==(const ThePlayerData&) const = default;

  private:
    // What makes the record one no game could have made, or empty.
    std::string ImpossibleValue() const;
};
