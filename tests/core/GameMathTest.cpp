/*
 * Checks the game's rule functions, from unlock levels and coin rewards to enemy counts and
 * rounding, mostly with rows of inputs chosen on both sides of a limit. Where a rule depends on
 * chance, some tests pass the draw in and others use a seeded generator, so that a failure repeats
 * exactly. Overloads without a level read the current player record, which a FakeRecordHost in the
 * test supplies. Two statics outlive a call: PlayerRecordHost::isTest, which has to be put back,
 * and GameMath::_randArcherShot.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/core/GameMath.h"
#include "game/data/PlayerRecordHost.h"
#include "tests/common/FakeRecordHost.h"

namespace {

using MODE = TheEnumManager::GAME_MODE;
using SPEED = TheEnumManager::SPEED;

struct UnlockRow {
    int i;
    int weapon, hat, shield, armor;  // -1: no such item
};

// The published unlock table; hat 5 at 53 only comes out with single-precision steps.
const UnlockRow kUnlockTable[] = {
    {0, 0, 8, 8, 8},       {1, 5, 9, 10, 12},     {2, 8, 15, 16, 24},   {3, 12, 24, 26, 44},
    {4, 17, 36, 40, 72},   {5, 25, 53, 58, 108},  {6, 33, 72, 80, 152}, {7, 44, 96, 106, -1},
    {8, 56, 123, 136, -1}, {9, 69, -1, -1, -1},   {10, 85, -1, -1, -1}, {11, 101, -1, -1, -1},
    {12, 120, -1, -1, -1}, {13, 140, -1, -1, -1},
};

TEST(GameMathUnlock, MatchesTheTable) {
    for (const UnlockRow& row : kUnlockTable) {
        EXPECT_EQ(GameMath::GetLevelToUnlockWeapon(row.i), row.weapon) << "weapon " << row.i;
        if (row.hat >= 0) {
            EXPECT_EQ(GameMath::GetLevelToUnlockHat(row.i), row.hat) << "hat " << row.i;
        }
        if (row.shield >= 0) {
            EXPECT_EQ(GameMath::GetLevelToUnlockShield(row.i), row.shield) << "shield " << row.i;
        }
        if (row.armor >= 0) {
            EXPECT_EQ(GameMath::GetLevelToUnlockArmor(row.i), row.armor) << "armor " << row.i;
        }
    }
}

TEST(GameMathUnlock, TestSwitchMakesEverythingForSale) {
    PlayerRecordHost::isTest = true;
    // The last item of each kind is used because it normally needs a high level: 140, 123, 136 and
    // 152. Results are collected while the switch is on and compared once it is off, so other
    // tests do not see it.
    const int levels[] = {GameMath::GetLevelToUnlockWeapon(13), GameMath::GetLevelToUnlockHat(8),
                          GameMath::GetLevelToUnlockShield(8), GameMath::GetLevelToUnlockArmor(6)};
    PlayerRecordHost::isTest = false;
    for (int level : levels) EXPECT_EQ(level, 0);
}

TEST(GameMathGiftcoin, DivisorByLevelAndFloorOfTen) {
    struct Case {
        int score, level, coins;
    };
    // The rows fit a score divided by 140 up to level 10, 150 up to 20, 160 up to 50 and 190
    // beyond, cut to a whole number and raised to at least 10. So 3000 at level 21 is 18.75 and
    // pays 18, while 1000 at level 51 is 5.26 and pays 10.
    const Case cases[] = {
        {0, 1, 10},     {0, 90, 10},    {-5000, 5, 10}, {1540, 10, 11}, {1540, 11, 10},       {1000, 51, 10},
        {1554, 10, 11}, {1555, 0, 11},  {1650, 11, 11}, {3000, 20, 20}, {3000, 21, 18},       {3200, 50, 20},
        {3200, 51, 16}, {1540, -3, 11}, {1400, 10, 10}, {1554, 11, 10}, {1000000, 100, 5263},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameMath::CalcGiftcoin(c.score, c.level), c.coins) << c.score << " at level " << c.level;
    }
}

TEST(GameMathGiftcoin, ReadsTheCurrentLevelOfTheModeBeingPlayed) {
    FakeRecordHost host;
    host.record.iCampaint_CurrentLevel = 10;
    host.record.iNightmare_CurrentLevel = 11;
    // Relies on a fresh record being in campain mode. The score is chosen so that levels 10 and 11
    // pay differently, which shows whose level was read.
    EXPECT_EQ(GameMath::CalcGiftcoin(1540), 11);
    host.record.eGAME_MODE = MODE::nightmare;
    EXPECT_EQ(GameMath::CalcGiftcoin(1540), 10);
}

TEST(GameMathMagic, ShotsByLevelAndDraw) {
    struct Case {
        int level, r, shots;
    };
    const Case cases[] = {
        {9, 0, 1},   {9, 100, 1},  {-1, 100, 1}, {10, 70, 1}, {10, 71, 2}, {10, 89, 2},
        {10, 90, 3}, {30, 100, 3}, {31, 50, 1},  {31, 51, 2}, {31, 79, 2}, {31, 80, 3},
        {50, 80, 3}, {51, 50, 1},  {51, 51, 2},  {51, 69, 2}, {51, 70, 3}, {999, 100, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameMath::NumberShotOfMagicForDraw(c.level, c.r), c.shots) << c.level << "/" << c.r;
    }
}

TEST(GameMathMagic, BossAlwaysThreeAndNonBossDrawsEvenWhenIrrelevant) {
    // Generators with the same seed give the same sequence, so comparing their next numbers shows
    // whether the call took a draw. One draw more or less would shift the later random results of
    // a seeded game.
    nock::Random used(7), fresh(7);
    EXPECT_EQ(GameMath::GetNumberShotOfMagic(true, 1, used), 3);
    EXPECT_EQ(used.nextU64(), fresh.nextU64()) << "a boss volley takes no draw";
    nock::Random drawn(7), ref(7);
    EXPECT_EQ(GameMath::GetNumberShotOfMagic(false, 9, drawn), 1);
    ref.range(0, 101);
    EXPECT_EQ(drawn.nextU64(), ref.nextU64()) << "a level-9 volley still takes its draw";
}

TEST(GameMathMagic, SeededDistributionAtLevelTen) {
    nock::Random random(1234);
    std::map<int, int> counts;
    // 200 times the 101 possible draws, so about 14200, 3800 and 2200 volleys are expected, with a
    // tolerance of 303 either way.
    const int n = 20200;
    for (int k = 0; k < n; ++k) ++counts[GameMath::GetNumberShotOfMagic(false, 10, random)];
    // 71, 19 and 11 of 101 outcomes.
    EXPECT_NEAR(counts[1] / double(n), 71.0 / 101, 0.015);
    EXPECT_NEAR(counts[2] / double(n), 19.0 / 101, 0.015);
    EXPECT_NEAR(counts[3] / double(n), 11.0 / 101, 0.015);
}

TEST(GameMathArcher, ThresholdsPerMode) {
    struct Case {
        MODE mode;
        int r;
        bool aims;
    };
    const Case cases[] = {
        {MODE::campain, 0, true},         {MODE::campain, 10, true},    {MODE::campain, 11, false},
        {MODE::nightmare, 15, true},      {MODE::nightmare, 16, false}, {MODE::campain, 100, false},
        {static_cast<MODE>(7), 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameMath::HitCharacterForDraw(c.mode, c.r), c.aims) << toInt(c.mode) << "/" << c.r;
    }
}

TEST(GameMathArcher, StoresTheDrawAndHitsElevenOrSixteenOf101) {
    nock::Random random(99);
    int campain = 0, nightmare = 0;
    const int n = 30300;
    for (int k = 0; k < n; ++k) {
        const bool aims = GameMath::ConfigHitCharacterOfArcherShot(MODE::campain, random);
        // The stored draw is overwritten by the next call, so it has to be checked before the
        // nightmare shot below replaces it.
        ASSERT_EQ(aims, GameMath::_randArcherShot <= 10);
        ASSERT_GE(GameMath::_randArcherShot, 0);
        ASSERT_LE(GameMath::_randArcherShot, 100);
        campain += aims;
        nightmare += GameMath::ConfigHitCharacterOfArcherShot(MODE::nightmare, random);
    }
    EXPECT_NEAR(campain / double(n), 11.0 / 101, 0.01);
    EXPECT_NEAR(nightmare / double(n), 16.0 / 101, 0.01);
}

TEST(GameMathEnemies, CountByLevel) {
    struct Case {
        int level, enemies;
    };
    // Levels 20 to 24 and from 100 on are absent because their count is drawn; the next test
    // covers them.
    const Case cases[] = {
        {-4, 2},  {0, 2},   {2, 2},   {3, 3},   {7, 3},   {8, 5},   {9, 5},   {10, 10}, {14, 10},
        {15, 15}, {19, 15}, {25, 20}, {29, 20}, {30, 25}, {39, 25}, {40, 30}, {44, 30}, {45, 35},
        {49, 35}, {50, 40}, {59, 40}, {60, 45}, {69, 45}, {70, 50}, {79, 50}, {80, 60}, {99, 60},
    };
    nock::Random random(3);
    for (const Case& c : cases)
        EXPECT_EQ(GameMath::GetNumberEnemyEachLevel(c.level, random), c.enemies) << c.level;
}

TEST(GameMathEnemies, LevelsTwentyToTwentyFourAndFromHundredDrawSixtyToSeventyNine) {
    nock::Random random(5);
    for (int level : {20, 24, 100, 5000}) {
        std::set<int> seen;
        // Each of the 20 values should come up about 100 times, so the set fills completely.
        // Smallest 60, largest 79 and size 20 together leave no gap.
        for (int k = 0; k < 2000; ++k) seen.insert(GameMath::GetNumberEnemyEachLevel(level, random));
        EXPECT_EQ(*seen.begin(), 60) << level;
        EXPECT_EQ(*seen.rbegin(), 79) << level;
        EXPECT_EQ(seen.size(), 20u) << level;
    }
}

TEST(GameMathBoss, EveryFifthLevelFromFive) {
    // 0 and -5 divide by five as well, so the level must also be above zero.
    const std::pair<int, bool> cases[] = {{0, false}, {-5, false}, {1, false},  {4, false},
                                          {5, true},  {10, true},  {100, true}, {101, false}};
    for (auto [level, boss] : cases) EXPECT_EQ(GameMath::IsBossLevel(level), boss) << level;
}

TEST(GameMathBoss, ReadsTheLiveRecord) {
    FakeRecordHost host;
    host.record.iCampaint_CurrentLevel = 15;
    EXPECT_TRUE(GameMath::IsBossLevel());
    host.record.iCampaint_CurrentLevel = 16;
    EXPECT_FALSE(GameMath::IsBossLevel());
}

TEST(GameMathSpeed, ValuesPerClassAndOneOutsideTheEnumeration) {
    EXPECT_EQ(GameMath::GetSpeed(SPEED::slow), 0.8f);
    EXPECT_EQ(GameMath::GetSpeed(SPEED::medium), 2.0f);
    EXPECT_EQ(GameMath::GetSpeed(SPEED::fast), 3.5f);
    EXPECT_EQ(GameMath::GetSpeed(static_cast<SPEED>(3)), 1.0f);
    EXPECT_EQ(GameMath::GetSpeed(static_cast<SPEED>(-1)), 1.0f);
}

TEST(GameMathTrunc, TowardZeroAndSaturating) {
    EXPECT_EQ(GameMath::TruncToInt(2.99f), 2);
    EXPECT_EQ(GameMath::TruncToInt(-2.99f), -2);
    // A plain cast of a float this large to int is undefined in C++, so the function must clamp to
    // the ends of the int range. The lowest int is written as a subtraction because 2147483648
    // itself does not fit.
    EXPECT_EQ(GameMath::TruncToInt(1e20f), 2147483647);
    EXPECT_EQ(GameMath::TruncToInt(-1e20f), -2147483647 - 1);
}

}  // namespace
