// Merging progress made away from the server: one row per rule, and the offline cache file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "game/data/OfflineCache.h"
#include "game/data/OfflineProgress.h"
#include "game/data/RecordMerge.h"
#include "tests/server/TempDir.h"

namespace {

using SUPPORT = TheEnumManager::SUPPORT;
using WEAPON = TheEnumManager::WEAPON;
using HAT = TheEnumManager::HAT;

// One row of the rule table. arrange changes just the fields its rule is about in three default
// records, and check looks at the merged result.
struct MergeCase {
    const char* rule;
    // server is the record the server holds now, local the one played on offline, and base the
    // starting point that offline gains and losses are measured from.
    std::function<void(ThePlayerData& server, ThePlayerData& base, ThePlayerData& local)> arrange;
    std::function<void(const ThePlayerData& merged)> check;
};

// Returns -1 for a kind that has no entry, so a check can tell it from an entry whose value is 0.
int Count(const ThePlayerData& r, SUPPORT kind) {
    const auto* s = r.GetSupport(kind);
    return s ? s->iValue : -1;
}

TEST(RecordMerge, EachRule) {
    const MergeCase cases[] = {
        {"levels: the higher of server and local, per mode",
         [](auto& s, auto&, auto& l) {
             s.iCampaint_CurrentLevel = 9, l.iCampaint_CurrentLevel = 5;
             s.iNightmare_CurrentLevel = 2, l.iNightmare_CurrentLevel = 4;
         },
         [](const auto& m) {
             EXPECT_EQ(m.iCampaint_CurrentLevel, 9);
             EXPECT_EQ(m.iNightmare_CurrentLevel, 4);
         }},
        {"best scores: the higher",
         [](auto& s, auto&, auto& l) {
             s.iCampaint_HighScore = 100, l.iCampaint_HighScore = 3000;
             s.iNightmare_HighScore = 800, l.iNightmare_HighScore = 700;
         },
         [](const auto& m) {
             EXPECT_EQ(m.iCampaint_HighScore, 3000);
             EXPECT_EQ(m.iNightmare_HighScore, 800);
         }},
        {"owned items: the union",
         [](auto& s, auto&, auto& l) {
             // Each side owns a weapon the other lacks, and the merged record must own both.
             s.SetItemActive(WEAPON::weapon_2, true);
             l.SetItemActive(WEAPON::weapon_5, true);
             l.SetItemActive(HAT::hat_1, true);
             // hat_1 is listed on both sides with opposite flags. The active one wins, and the two
             // entries must become one instead of being appended.
             s.SetItemActive(HAT::hat_1, false);
         },
         [](const auto& m) {
             EXPECT_TRUE(m.IsItemActived(WEAPON::weapon_2));
             EXPECT_TRUE(m.IsItemActived(WEAPON::weapon_5));
             EXPECT_TRUE(m.IsItemActived(HAT::hat_1));
             EXPECT_EQ(m.LIST_HAT_ACTIVED.size(), 1u);  // one entry per kind still
         }},
        {"coins: server plus earned minus spent offline",
         [](auto& s, auto& b, auto& l) { s.iCoin = 1000, b.iCoin = 300, l.iCoin = 450; },
         [](const auto& m) { EXPECT_EQ(m.iCoin, 1150); }},
        {"coins: more spent offline than the server has left ends at zero",
         [](auto& s, auto& b, auto& l) { s.iCoin = 50, b.iCoin = 500, l.iCoin = 100; },
         [](const auto& m) { EXPECT_EQ(m.iCoin, 0); }},
        {"coins: no overflow at the top",
         [](auto& s, auto& b, auto& l) { s.iCoin = 2147483000, b.iCoin = 0, l.iCoin = 2000; },
         [](const auto& m) { EXPECT_EQ(m.iCoin, 2147483647); }},
        {"supports: server plus bought minus used offline, per kind; new kinds appear",
         [](auto& s, auto& b, auto& l) {
             // The offline change is added to the server's count: 5 + (1 - 2) = 4.
             s.SetSupport(SUPPORT::freeze, 5), b.SetSupport(SUPPORT::freeze, 2),
                 l.SetSupport(SUPPORT::freeze, 1);
             // more_hp has no entry in server or base, which counts as 0 on both: 0 + (3 - 0) = 3.
             l.SetSupport(SUPPORT::more_hp, 3);
             // Equal counts everywhere mean no offline change, so the result is 4 and not a sum of
             // the two sides.
             s.SetSupport(SUPPORT::shield, 4), b.SetSupport(SUPPORT::shield, 4),
                 l.SetSupport(SUPPORT::shield, 4);
         },
         [](const auto& m) {
             EXPECT_EQ(Count(m, SUPPORT::freeze), 4);
             EXPECT_EQ(Count(m, SUPPORT::more_hp), 3);
             EXPECT_EQ(Count(m, SUPPORT::shield), 4);
             EXPECT_EQ(Count(m, SUPPORT::supper_arrow), -1);  // in none of them: still absent
         }},
        {"equipped: the local choice when owned after the merge",
         [](auto& s, auto&, auto& l) {
             // Both weapons are owned once the lists are joined, so the choice between them rests
             // on the local one taking precedence.
             s.SetItemActive(WEAPON::weapon_2, true), s.WEAPON_IN_USE = WEAPON::weapon_2;
             l.SetItemActive(WEAPON::weapon_5, true), l.WEAPON_IN_USE = WEAPON::weapon_5;
         },
         [](const auto& m) { EXPECT_EQ(m.WEAPON_IN_USE, WEAPON::weapon_5); }},
        {"everything else: the server's",
         [](auto& s, auto&, auto& l) { s.iCheckInDay = 12, l.iCheckInDay = 3; },
         [](const auto& m) { EXPECT_EQ(m.iCheckInDay, 12); }},
    };
    for (const MergeCase& c : cases) {
        // Puts the rule's name into each failure message, since the checks run inside lambdas
        // shared by one loop.
        SCOPED_TRACE(c.rule);
        ThePlayerData server, base, local;
        c.arrange(server, base, local);
        // Coins follow server + (local - base): 1000 + (450 - 300) = 1150. The result is kept
        // between 0 and 2147483647, so 50 + (100 - 500) = -350 ends at 0, and 2147483000 + 2000
        // stops at the top instead of wrapping around.
        const ThePlayerData merged = MergeOfflineProgress(server, base, local);
        c.check(merged);
        // Whatever the merge makes is a record the server takes back.
        EXPECT_TRUE(ThePlayerData::FromJson(merged.ToJson()));
    }
}

TEST(RecordMerge, NothingDoneOfflineGivesTheServersRecord) {
    ThePlayerData server;
    server.iCoin = 777;
    server.iCampaint_CurrentLevel = 3;
    server.SetSupport(SUPPORT::freeze, 2);
    ThePlayerData base;
    base.iCoin = 10;
    // base serves as local too, so every difference is zero: 777 + (10 - 10) = 777. Its default
    // level 1 loses to the server's 3, and the freeze entry stays at 2.
    EXPECT_EQ(MergeOfflineProgress(server, base, base), server);
}

TEST(OfflineCache, KeepsOnePlayersEntryAndRefusesOthersAndDamage) {
    nock::testing::TempDir dir;
    const OfflineCache cache(dir.path() / OfflineCache::kFileName);
    EXPECT_FALSE(cache.Load("p1"));  // absent: normal
    OfflineCache::Entry e{"p1", {}, {}};
    e.local.iCoin = 999;
    e.local.SetItemActive(WEAPON::weapon_3, true);
    ASSERT_TRUE(cache.Store(e));
    EXPECT_EQ(cache.Load("p1"), e);
    // The file still holds p1's entry. Asking with another uid gives nothing, so one player's
    // offline progress can't be merged into another's account.
    EXPECT_FALSE(cache.Load("p2"));
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it. The JSON is well formed, and the negative coin count alone makes it refused.
    std::ofstream(cache.file(), std::ios::trunc) << R"({"uid":"p1","base":{},"local":{"iCoin":-5}})";
    EXPECT_FALSE(cache.Load("p1"));  // a record no game could make
    std::ofstream(cache.file(), std::ios::trunc) << "{\"uid\":";
    EXPECT_FALSE(cache.Load("p1"));
}

// With the first argument false the object does nothing: GoOffline declines, BackOnline returns
// the server's record despite the differing live coins, and Changed writes no cache file.
TEST(OfflineProgress, OffUnlessChosenAndThenTheServersRecordIsUsedAsItIs) {
    nock::testing::TempDir dir;
    OfflineProgress off(false, OfflineCache(dir.path() / OfflineCache::kFileName));
    EXPECT_FALSE(off.GoOffline("p1"));
    EXPECT_FALSE(off.Offline());
    ThePlayerData server;
    server.uid = "p1";
    ThePlayerData live = server;
    live.iCoin = 5;
    EXPECT_EQ(off.BackOnline(server, live), server);
    off.Changed(live);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / OfflineCache::kFileName));
}

// Covers a save that reached the server although the game didn't learn of it. A plain merge with
// base 100 and local 250 would add the gain again: 250 + (250 - 100) = 400.
TEST(OfflineProgress, ASaveThatLandedUnconfirmedIsNotCountedTwice) {
    nock::testing::TempDir dir;
    OfflineProgress p(true, OfflineCache(dir.path() / OfflineCache::kFileName));
    ThePlayerData server;
    server.uid = "p1";
    server.iCoin = 100;
    EXPECT_EQ(p.BackOnline(server, server).iCoin, 100);
    ThePlayerData won = server;
    won.iCoin = 250;
    p.Changed(won);  // sent, and the run ended before the answer
    // A second object on the same file plays the next run of the game, so what it knows about the
    // unfinished save comes from the cache.
    OfflineProgress next(true, OfflineCache(dir.path() / OfflineCache::kFileName));
    // The live record passed here is a new one with 200 coins, so 250 can't have come from it.
    EXPECT_EQ(next.BackOnline(won, ThePlayerData{}).iCoin, 250);  // the server has it: no 400
    EXPECT_FALSE(next.MergedSomething());
}

}  // namespace
