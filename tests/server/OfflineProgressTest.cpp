// Offline-first progress end to end: the server goes away, the player plays on and earns, the
// game is even restarted meanwhile, and when the server is back it holds the merged record.
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"
#include "game/data/OfflineProgress.h"
#include "tests/server/LiveGame.h"

namespace nock::testing {
namespace {

using nlohmann::json;
using SUPPORT = TheEnumManager::SUPPORT;
using WEAPON = TheEnumManager::WEAPON;

class OfflineProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(game_.prefsFile()) << json{{OfflineProgress::kPrefKey, 1}}.dump();
        game_.startServer();
    }

    std::string FirstRun() {
        game_.startGame();
        EXPECT_TRUE(game_.runUntil([&] { return game_.data().canSave && !game_.data().saveInFlight(); }));
        std::string uid = game_.data().THE_DATA_PLAYER.uid;
        EXPECT_TRUE(game_.runUntil([&] { return !game_.storedRecord(uid).empty(); }));
        EXPECT_TRUE(game_.runUntil([&] { return game_.engine().service<HttpClient>()->pending() == 0; }));
        return uid;
    }

    TempDir dir_;
    LiveGame game_{dir_};
};

TEST_F(OfflineProgressTest, ServerDownPlayAndEarnServerBackTheServerHoldsTheMergedRecord) {
    const std::string uid = FirstRun();
    const int port = game_.serverPort();
    game_.quitGame();
    game_.stopServer();

    // Meanwhile another device of the player's went on: the server's record moved too.
    {
        auto db = game_.database();
        ThePlayerData other = *ThePlayerData::FromJson(game_.storedRecord(uid));
        other.iCoin = 1000;
        other.iCampaint_CurrentLevel = 7;
        ASSERT_TRUE(db->updateGameinfo(db->findPlayer(uid)->id, other.ToJson(), 0));
    }

    game_.startGame();
    ASSERT_TRUE(game_.runUntil([&] { return game_.data().IsOffline(); }));
    EXPECT_TRUE(game_.data().bLoginAnswered);  // battles may start
    ThePlayerData& r = game_.data().THE_DATA_PLAYER;
    EXPECT_EQ(r.uid, uid);
    r.AddCoins(300);
    r.AdvanceLevel();
    r.SetItemActive(WEAPON::weapon_3, true);
    r.SetSupport(SUPPORT::freeze, 2);
    game_.data().SaveDataPlayer();

    // A restart while still offline plays on with the device's record.
    game_.quitGame();
    game_.startGame();
    ASSERT_TRUE(game_.runUntil([&] { return game_.data().IsOffline(); }));
    EXPECT_EQ(game_.data().THE_DATA_PLAYER.iCoin, 500);
    EXPECT_EQ(game_.data().THE_DATA_PLAYER.iCampaint_CurrentLevel, 2);
    game_.data().THE_DATA_PLAYER.AddCoins(-100);  // spent offline
    game_.data().SaveDataPlayer();

    game_.startServer(port);
    ASSERT_EQ(game_.serverPort(), port);
    ASSERT_TRUE(
        game_.runUntil([&] { return !game_.data().IsOffline() && !game_.data().saveInFlight(); }, 60.0));
    ASSERT_TRUE(game_.runUntil([&] { return json::parse(game_.storedRecord(uid))["iCoin"] == 1200; }));
    const ThePlayerData stored = *ThePlayerData::FromJson(game_.storedRecord(uid));
    EXPECT_EQ(stored.iCoin, 1000 + 400 - 200);            // the server's plus the offline change
    EXPECT_EQ(stored.iCampaint_CurrentLevel, 7);          // the higher
    EXPECT_TRUE(stored.IsItemActived(WEAPON::weapon_3));  // the union
    ASSERT_TRUE(stored.GetSupport(SUPPORT::freeze));
    EXPECT_EQ(stored.GetSupport(SUPPORT::freeze)->iValue, 2);
    EXPECT_EQ(game_.data().THE_DATA_PLAYER, stored);

    // The merge happens once: a later run takes the server's record as it is.
    game_.quitGame();
    game_.startGame();
    ASSERT_TRUE(game_.runUntil([&] { return game_.data().canSave; }));
    EXPECT_EQ(game_.data().THE_DATA_PLAYER.iCoin, 1200);
}

TEST_F(OfflineProgressTest, WithTheSettingOffAnUnreachableServerLeavesTheDefaultRecordAsBefore) {
    std::ofstream(game_.prefsFile(), std::ios::trunc) << "{}";
    const std::string uid = FirstRun();
    game_.data().THE_DATA_PLAYER.iCoin = 900;
    game_.data().SaveDataPlayer();
    ASSERT_TRUE(game_.runUntil([&] { return json::parse(game_.storedRecord(uid))["iCoin"] == 900; }));
    game_.quitGame();
    game_.stopServer();
    game_.startGame();
    ASSERT_TRUE(game_.runUntil([&] { return game_.data().bLoginAnswered; }));
    EXPECT_FALSE(game_.data().IsOffline());
    EXPECT_EQ(game_.data().THE_DATA_PLAYER.iCoin, 200);
    EXPECT_FALSE(game_.data().canSave);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / OfflineCache::kFileName));
}

}  // namespace
}  // namespace nock::testing
