/*
 * Applies the ownership, wearing, unlock and price rules of shields, hats and armour to the player
 * record. The three classes share the helpers at the top and differ in the record field that holds
 * the worn item, the unlock table they ask and the stat that sets the price. Nothing is cached, so
 * an answer reflects the record at the moment of the call.
 */
#include "game/data/WearableData.h"

#include <cstdint>
#include <limits>

#include "game/core/GameMath.h"
#include "game/data/PlayerRecordHost.h"

namespace {
// Hands out the live record by reference, which lets wear write straight into one of its fields.
ThePlayerData& mutableRecord() {
    return PlayerRecordHost::Record();
}

// The player's unlock level must be past the item's: an item of level 4 is refused at 4 and for
// sale at 5.
bool forSale(int levelUnlock) {
    return levelUnlock <= mutableRecord().CURRENT_LEVEL_TO_UNLOCK_ITEM() - 1;
}

// Multiplies in 64 bits and clamps to the int range. 50000 points at a unit price of 50000 make
// 2,500,000,000, which comes back as 2,147,483,647.
int price(int points, int unit) {
    const std::int64_t v = std::int64_t{points} * unit;
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Owning and wearing work the same for every slot; only the record field differs.
template <class Kind>
void setActived(Kind kind, bool value) {
    // The record changes before the save, or the file would keep the old state.
    mutableRecord().SetItemActive(kind, value);
    PlayerRecordHost::Save();
}

template <class Kind>
void wear(Kind& slot, Kind kind, bool value) {
    // Taking off clears the slot without looking at what it holds, so false on an item that is not
    // worn still removes the one that is. Kind needs a none value for this.
    slot = value ? kind : Kind::none;
    PlayerRecordHost::Save();
}
}  // namespace

bool ShieldData::ACTIVED() const {
    return mutableRecord().IsItemActived(eShield);
}
void ShieldData::SetACTIVED(bool value) const {
    setActived(eShield, value);
}
bool ShieldData::IS_CURRENT() const {
    return mutableRecord().SHIELD_IN_USE == eShield;
}
void ShieldData::SetIS_CURRENT(bool value) const {
    wear(mutableRecord().SHIELD_IN_USE, eShield, value);
}
int ShieldData::LEVEL_UNLOCK() const {
    return GameMath::GetLevelToUnlockShield(toInt(eShield));
}
bool ShieldData::UNLOCK() const {
    return forSale(LEVEL_UNLOCK());
}
int ShieldData::PRICE() const {
    // Only the defence points set the price; the bonus to armour hit points adds nothing.
    return price(iConfig_BaseDefense, GameMath::UNIT_PRICE_SHIELD_DEFENSE);
}

bool HatData::ACTIVED() const {
    return mutableRecord().IsItemActived(eHat);
}
void HatData::SetACTIVED(bool value) const {
    setActived(eHat, value);
}
bool HatData::IS_CURRENT() const {
    return mutableRecord().HAT_N_USE == eHat;
}
void HatData::SetIS_CURRENT(bool value) const {
    wear(mutableRecord().HAT_N_USE, eHat, value);
}
int HatData::LEVEL_UNLOCK() const {
    return GameMath::GetLevelToUnlockHat(toInt(eHat));
}
bool HatData::UNLOCK() const {
    return forSale(LEVEL_UNLOCK());
}
int HatData::PRICE() const {
    // Priced by the headshot points alone, whatever iConfig_HpExtral is.
    return price(iConfig_Headshot, GameMath::UNIT_PRICE_HAT_DEFENSE);
}

bool ArmorData::ACTIVED() const {
    return mutableRecord().IsItemActived(eArmor);
}
void ArmorData::SetACTIVED(bool value) const {
    setActived(eArmor, value);
}
bool ArmorData::IS_CURRENT() const {
    return mutableRecord().CURRENT_ARMOR == eArmor;
}
void ArmorData::SetIS_CURRENT(bool value) const {
    wear(mutableRecord().CURRENT_ARMOR, eArmor, value);
}
int ArmorData::LEVEL_UNLOCK() const {
    return GameMath::GetLevelToUnlockArmor(toInt(eArmor));
}
bool ArmorData::UNLOCK() const {
    return forSale(LEVEL_UNLOCK());
}
int ArmorData::PRICE() const {
    // Priced by hit points alone; iConfig_DamageExtral does not raise it.
    return price(iConfig_HP, GameMath::UNIT_PRICE_ARMOR_HP);
}
