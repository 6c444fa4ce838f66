/*
 * Merges three records by starting from a copy of the server's and laying the device's changes
 * over it. Levels and scores take the higher value, counts take the server's value plus the
 * device's change, and ownership is only ever added. The equipped items come last because they are
 * checked against the merged ownership.
 */
#include "game/data/RecordMerge.h"

#include <algorithm>
#include <cstdint>
#include <limits>

using SUPPORT = TheEnumManager::SUPPORT;

namespace {

// With server 100, base 80 and local 30 the device spent 50, so the result is 50; with server 10,
// base 80 and local 0 the sum is -70 and becomes 0. The sum is formed in 64 bits because it can
// pass the range of int before it is clamped.
int ServerPlusChange(int server, int base, int local) {
    const std::int64_t v = static_cast<std::int64_t>(server) + local - base;
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<int>::max()));
}

int SupportCount(const ThePlayerData& r, SUPPORT kind) {
    const ThePlayerData::Support* s = r.GetSupport(kind);
    return s ? s->iValue : 0;
}

// `none` stands for an empty slot and needs no ownership, so taking an item off while offline is
// kept too.
template <typename Kind>
Kind Equipped(const ThePlayerData& merged, Kind local, Kind server, Kind none) {
    return local == none || merged.IsItemActived(local) ? local : server;
}

}  // namespace

ThePlayerData MergeOfflineProgress(const ThePlayerData& server, const ThePlayerData& base,
                                   const ThePlayerData& local) {
    ThePlayerData m = server;
    m.eGAME_MODE = local.eGAME_MODE;
    m.iCampaint_CurrentLevel = std::max(server.iCampaint_CurrentLevel, local.iCampaint_CurrentLevel);
    m.iNightmare_CurrentLevel = std::max(server.iNightmare_CurrentLevel, local.iNightmare_CurrentLevel);
    m.iCampaint_HighScore = std::max(server.iCampaint_HighScore, local.iCampaint_HighScore);
    m.iNightmare_HighScore = std::max(server.iNightmare_HighScore, local.iNightmare_HighScore);
    m.iCoin = ServerPlusChange(server.iCoin, base.iCoin, local.iCoin);

    for (const auto& e : local.LIST_WEAPON_ACTIVED)
        if (e.IsActived) m.SetItemActive(e._weapon, true);
    for (const auto& e : local.LIST_SHIELD_ACTIVED)
        if (e.IsActived) m.SetItemActive(e._shield, true);
    for (const auto& e : local.LIST_HAT_ACTIVED)
        if (e.IsActived) m.SetItemActive(e._hat, true);
    for (const auto& e : local.LIST_ARMOR_ACTIVED)
        if (e.IsActived) m.SetItemActive(e._armor, true);

    for (const auto& entry : enumMembers<SUPPORT>()) {
        const SUPPORT kind = entry.value;
        // Kinds that none of the three records lists are skipped, so the merge adds no zero
        // entries for them.
        const bool anywhere = server.GetSupport(kind) || base.GetSupport(kind) || local.GetSupport(kind);
        if (!anywhere) continue;
        m.SetSupport(kind, ServerPlusChange(SupportCount(server, kind), SupportCount(base, kind),
                                            SupportCount(local, kind)));
    }

    m.WEAPON_IN_USE =
        Equipped(m, local.WEAPON_IN_USE, server.WEAPON_IN_USE, TheEnumManager::WEAPON::weapon_defaul);
    m.SHIELD_IN_USE = Equipped(m, local.SHIELD_IN_USE, server.SHIELD_IN_USE, TheEnumManager::SHIELD::none);
    m.HAT_N_USE = Equipped(m, local.HAT_N_USE, server.HAT_N_USE, TheEnumManager::HAT::none);
    m.CURRENT_ARMOR = Equipped(m, local.CURRENT_ARMOR, server.CURRENT_ARMOR, TheEnumManager::ARMOR::none);
    return m;
}
