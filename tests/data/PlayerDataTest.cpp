/*
 * Checks the saved player record: the JSON text it writes and reads back, and the setters for
 * scores, levels, owned items and supports. Each test gets a fresh fixture holding a default
 * record and a counter subscribed to the global OnHighScore event, so it can see both the stored
 * value and whether the event was posted. Reading goes through FromJson, whose result is an
 * optional that is empty for refused text, and accepted records are compared whole with ==. The
 * event lists outlive a test, so the fixture clears them before and after.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/core/TheEventManager.h"
#include "game/data/ThePlayerData.h"

namespace {

using MODE = TheEnumManager::GAME_MODE;
using WEAPON = TheEnumManager::WEAPON;
using SHIELD = TheEnumManager::SHIELD;
using HAT = TheEnumManager::HAT;
using ARMOR = TheEnumManager::ARMOR;
using SUPPORT = TheEnumManager::SUPPORT;

struct HighScoreCounter {
    int posts = 0;
    void Handle() { ++posts; }
};

class PlayerDataTest : public ::testing::Test {
  protected:
    // ClearAll has to come before add: in the other order it would drop the handler just
    // registered and posts would stay 0.
    void SetUp() override {
        TheEventManager::ClearAll();
        TheEventManager::OnHighScore.add(&counter, &HighScoreCounter::Handle);
    }
    // The event holds a pointer to counter, which is destroyed with the fixture right after this,
    // so a handler left behind would be called on a dead object by a later test.
    void TearDown() override { TheEventManager::ClearAll(); }
    HighScoreCounter counter;
    ThePlayerData record;
};

// The comparison is on the exact text, so a changed default (200 coins, level 1, iCurrentDay -1)
// fails here just as a changed key order does.
TEST_F(PlayerDataTest, NewRecordTextHasEveryKeyInOrder) {
    EXPECT_EQ(
        record.ToJson(),
        R"({"eGAME_MODE":0,"bFirstGame":false,"uid":"","iCampaint_CurrentLevel":1,)"
        R"("iNightmare_CurrentLevel":1,"iCampaint_HighScore":0,"iNightmare_HighScore":0,"iCoin":200,)"
        R"("LIST_WEAPON_ACTIVED":[],"LIST_SHIELD_ACTIVED":[],"LIST_HAT_ACTIVED":[],"LIST_ARMOR_ACTIVED":[],)"
        R"("WEAPON_IN_USE":0,"SHIELD_IN_USE":0,"HAT_N_USE":0,"CURRENT_ARMOR":0,"LIST_SUPPORT":[],)"
        R"("iCurrentDay":-1,"iCheckInDay":0,"iCheckInMonth":0,"iCheckInYear":0})");
}

TEST_F(PlayerDataTest, ListEntriesAndEnumerationsAreWrittenAsIntegersInEntryOrder) {
    record.eGAME_MODE = MODE::nightmare;
    record.SetItemActive(WEAPON::fireball_boss, true);
    // Setting an item to false still writes an entry for it, so the list tells "listed but
    // inactive" from "not listed".
    record.SetItemActive(HAT::hat_5, false);
    record.SetSupport(SUPPORT::shield, 7);
    const auto json = record.ToJsonObject();
    EXPECT_EQ(json["eGAME_MODE"], 1);
    // dump() gives text, so the order of the two keys inside an entry is checked as well, the kind
    // before its value.
    EXPECT_EQ(json["LIST_WEAPON_ACTIVED"].dump(), R"([{"_weapon":24,"IsActived":true}])");
    EXPECT_EQ(json["LIST_HAT_ACTIVED"].dump(), R"([{"_hat":5,"IsActived":false}])");
    EXPECT_EQ(json["LIST_SUPPORT"].dump(), R"([{"_support":3,"iValue":7}])");
}

// Every field gets a value other than its default. A field forgotten by the writer or the reader
// would come back as the default and break the final comparison.
TEST_F(PlayerDataTest, RoundTripKeepsEveryField) {
    record.eGAME_MODE = MODE::nightmare;
    record.bFirstGame = true;
    record.uid = "acc-\"42\"\n\xe5\xbc\x93";  // quotes, control and CJK characters survive
    record.iCampaint_CurrentLevel = 37;
    record.iNightmare_CurrentLevel = 12;
    record.iCampaint_HighScore = 2147483647;
    record.iNightmare_HighScore = 880;
    record.iCoin = 2147483647;
    record.SetItemActive(WEAPON::weapon_7, true);
    record.SetItemActive(SHIELD::shield_3, true);
    record.SetItemActive(HAT::hat_8, false);
    record.SetItemActive(ARMOR::armor_6, true);
    record.WEAPON_IN_USE = WEAPON::weapon_7;
    record.SHIELD_IN_USE = SHIELD::shield_3;
    // hat_8 is in use although its entry above is inactive: reading doesn't require an equipped
    // item to be owned.
    record.HAT_N_USE = HAT::hat_8;
    record.CURRENT_ARMOR = ARMOR::armor_6;
    record.SetSupport(SUPPORT::freeze, 3);
    record.SetSupport(SUPPORT::supper_arrow, 0);
    record.iCurrentDay = 4;
    record.iCheckInDay = 31;
    record.iCheckInMonth = 12;
    record.iCheckInYear = 2024;
    const auto back = ThePlayerData::FromJson(record.ToJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, record);
}

// Unknown keys are skipped both at the top level and inside a list entry, keys may come in any
// order, and null for uid or a list reads like a missing key.
TEST_F(PlayerDataTest, ReadingMatchesByNameIgnoresUnknownKeysAndKeepsDefaults) {
    const auto back = ThePlayerData::FromJson(
        R"({"iCoin":55,"future_field":{"x":[1,2]},"HAT_N_USE":3,"eGAME_MODE":1,"uid":null,)"
        R"("LIST_SUPPORT":[{"iValue":4,"_support":2,"note":"x"}],"LIST_HAT_ACTIVED":null})");
    ASSERT_TRUE(back.has_value());
    ThePlayerData expected;
    expected.iCoin = 55;
    expected.HAT_N_USE = HAT::hat_3;
    expected.eGAME_MODE = MODE::nightmare;
    expected.LIST_SUPPORT = {{SUPPORT::more_hp, 4}};
    EXPECT_EQ(*back, expected);
}

TEST_F(PlayerDataTest, MissingSupportListReadsAsEmptyAndEmptyObjectAsNewRecord) {
    const auto empty = ThePlayerData::FromJson("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, ThePlayerData{});
    EXPECT_TRUE(empty->LIST_SUPPORT.empty());
    // An entry with no keys is still an entry: it is kept with the default kind and IsActived
    // false.
    const auto entry = ThePlayerData::FromJson(R"({"LIST_WEAPON_ACTIVED":[{}]})");
    ASSERT_TRUE(entry.has_value());
    ASSERT_EQ(entry->LIST_WEAPON_ACTIVED.size(), 1u);
    EXPECT_EQ(entry->LIST_WEAPON_ACTIVED[0], (ThePlayerData::WeaponActived{WEAPON::weapon_defaul, false}));
}

TEST_F(PlayerDataTest, NumbersAtTheEdgesOf32BitsAreAccepted) {
    const auto back = ThePlayerData::FromJson(R"({"iCoin":2147483647,"iCurrentDay":-2147483648})");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->iCoin, 2147483647);
    // Written as a subtraction because 2147483648 doesn't fit in an int, so -2147483648 would be
    // the negation of a wider type.
    EXPECT_EQ(back->iCurrentDay, -2147483647 - 1);
}

TEST_F(PlayerDataTest, BadTextIsRefusedAsAWholeNamingTheFault) {
    struct Case {
        const char* text;
        const char* fault;  // part of the error message
    };
    // Several numbers sit just past a limit: 2147483648 is one above the largest 32-bit int, mode
    // 2 follows nightmare (1), and weapon 25 follows fireball_boss (24). 18446744073709551615
    // would turn into -1 if it were simply narrowed to an int. List faults carry a zero-based
    // index, so the second support is LIST_SUPPORT[1].
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"iCoin\":5", "not valid JSON"},
        {"[1,2]", "not a JSON object"},
        {"\"record\"", "not a JSON object"},
        {"null", "not a JSON object"},
        {R"({"iCoin":"500"})", "iCoin"},
        {R"({"iCoin":12.5})", "iCoin"},
        {R"({"iCoin":2147483648})", "iCoin"},
        {R"({"iCoin":-2147483649})", "iCoin"},
        {R"({"iCoin":18446744073709551615})", "iCoin"},
        {R"({"iCoin":1e300})", "iCoin"},
        {R"({"bFirstGame":1})", "bFirstGame"},
        {R"({"uid":17})", "uid"},
        {R"({"eGAME_MODE":2})", "eGAME_MODE"},
        {R"({"WEAPON_IN_USE":25})", "WEAPON_IN_USE"},
        {R"({"SHIELD_IN_USE":-1})", "SHIELD_IN_USE"},
        {R"({"CURRENT_ARMOR":7})", "CURRENT_ARMOR"},
        {R"({"LIST_SUPPORT":{}})", "LIST_SUPPORT"},
        {R"({"LIST_SUPPORT":[3]})", "LIST_SUPPORT[0]"},
        {R"({"LIST_SUPPORT":[{"_support":1,"iValue":2},{"iValue":"many"}]})", "LIST_SUPPORT[1].iValue"},
        {R"({"LIST_WEAPON_ACTIVED":[{"_weapon":3,"IsActived":"yes"}]})", "LIST_WEAPON_ACTIVED[0].IsActived"},
        {R"({"LIST_ARMOR_ACTIVED":[{"_armor":9}]})", "LIST_ARMOR_ACTIVED[0]._armor"},
    };
    for (const Case& c : cases) {
        // A new string for each row, so a message left by an earlier row can't satisfy the search
        // below.
        std::string error;
        EXPECT_FALSE(ThePlayerData::FromJson(c.text, &error).has_value()) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " -> " << error;
    }
}

TEST_F(PlayerDataTest, HighScoreKeepsOnlyAHigherValueOfTheModeBeingPlayed) {
    record.iCampaint_HighScore = 500;
    // An equal score is not a new best: neither 500 nor 20 changes the stored 500 or posts the
    // event.
    record.SetHIGH_SCORE(500);
    record.SetHIGH_SCORE(20);
    EXPECT_EQ(record.iCampaint_HighScore, 500);
    EXPECT_EQ(counter.posts, 0);

    record.eGAME_MODE = MODE::nightmare;
    EXPECT_EQ(record.HIGH_SCORE(), 0);
    // Nightmare has its own best of 0, so 300 is stored and posted once even though the campaign's
    // best is 500.
    record.SetHIGH_SCORE(300);
    EXPECT_EQ(record.iNightmare_HighScore, 300);
    EXPECT_EQ(record.iCampaint_HighScore, 500);
    EXPECT_EQ(record.HIGH_SCORE(), 300);
    EXPECT_EQ(counter.posts, 1);
}

TEST_F(PlayerDataTest, CurrentLevelFollowsTheModeAndUnlockUsesTheHigherCounter) {
    // A new record is in campaign mode, so the 9 goes to the campaign counter and nightmare stays
    // at 1.
    record.SetCURRENT_LEVEL(9);
    record.eGAME_MODE = MODE::nightmare;
    EXPECT_EQ(record.CURRENT_LEVEL(), 1);
    record.SetCURRENT_LEVEL(-3);  // no bounds
    EXPECT_EQ(record.iNightmare_CurrentLevel, -3);
    EXPECT_EQ(record.iCampaint_CurrentLevel, 9);
    EXPECT_EQ(record.CURRENT_LEVEL_TO_UNLOCK_ITEM(), 9);
    record.iNightmare_CurrentLevel = 30;
    EXPECT_EQ(record.CURRENT_LEVEL_TO_UNLOCK_ITEM(), 30);
    EXPECT_EQ(ThePlayerData{}.CURRENT_LEVEL_TO_UNLOCK_ITEM(), 1);
}

TEST_F(PlayerDataTest, SetItemActiveUpdatesTheListedEntryInsteadOfAppending) {
    EXPECT_FALSE(record.IsItemActived(SHIELD::shield_2));  // absent list
    EXPECT_FALSE(record.IsItemActived(SHIELD::none));
    record.SetItemActive(SHIELD::shield_2, false);
    EXPECT_FALSE(record.IsItemActived(SHIELD::shield_2));
    record.SetItemActive(SHIELD::shield_2, true);
    record.SetItemActive(SHIELD::shield_4, true);
    EXPECT_EQ(record.LIST_SHIELD_ACTIVED.size(), 2u);
    EXPECT_TRUE(record.IsItemActived(SHIELD::shield_2));
    EXPECT_FALSE(record.IsItemActived(HAT::hat_2)) << "lists of other kinds are separate";
    // Switching an item off keeps its entry with a false flag, so the size stays 2.
    record.SetItemActive(SHIELD::shield_2, false);
    EXPECT_EQ(record.LIST_SHIELD_ACTIVED.size(), 2u);
    EXPECT_FALSE(record.IsItemActived(SHIELD::shield_2));
    EXPECT_TRUE(record.IsItemActived(SHIELD::shield_4));
}

TEST_F(PlayerDataTest, SupportsAreSetInPlaceOrAppended) {
    EXPECT_EQ(record.GetSupport(SUPPORT::freeze), nullptr);
    record.SetSupport(SUPPORT::freeze, 2);
    record.SetSupport(SUPPORT::more_hp, 1);
    record.SetSupport(SUPPORT::freeze, 5);
    ASSERT_EQ(record.LIST_SUPPORT.size(), 2u);
    // ASSERT stops the test on null, which the two dereferences below rely on. GetSupport gives
    // null for a kind with no entry, unlike a kind held with value 0.
    ASSERT_NE(record.GetSupport(SUPPORT::freeze), nullptr);
    EXPECT_EQ(record.GetSupport(SUPPORT::freeze)->iValue, 5);
    EXPECT_EQ(record.GetSupport(SUPPORT::more_hp)->iValue, 1);
}

}  // namespace
