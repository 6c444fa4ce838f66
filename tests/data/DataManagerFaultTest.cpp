// The data manager against a scripted server: the account is the one truth for the player's id,
// a save is sent again only when sending again can help, and the login answer's edge values.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/core/TheEventManager.h"
#include "game/data/DataFolder.h"
#include "game/data/HttpHelper.h"
#include "game/data/LocalAccountProvider.h"
#include "game/data/TheDataManager.h"
#include "tests/net/ScriptedServer.h"
#include "tests/server/TempDir.h"

namespace nock::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kLogin = "/api/user/login";
constexpr const char* kUpdate = "/api/user/updateGameinfo";
// A status of the scripted server that answers 200 and breaks off inside the body.
constexpr int kCutShort = -200;

int countLines(const LogCapture& log, std::string_view text) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.find(text) != std::string::npos;
    return n;
}

class DataManagerFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setPersistentDataPath(dir_.path());
        TheEventManager::ClearAll();
        server_ =
            std::make_unique<ScriptedServer>([this](const ScriptedServer::Request& r) { return reply(r); });
        HttpHelper::baseUrl = server_->url("/game");
    }
    void TearDown() override {
        engine_.reset();
        server_.reset();
        TheEventManager::ClearAll();
    }

    // The `gameinfo` value of every login answer, as JSON text.
    void setStoredRecord(std::string gameinfoJson) {
        std::lock_guard lock(mutex_);
        gameinfoJson_ = std::move(gameinfoJson);
    }

    std::string reply(const ScriptedServer::Request& r) {
        if (r.path.ends_with(kLogin)) {
            std::lock_guard lock(mutex_);
            return ScriptedServer::answer(
                200, R"({"resultCode":200,"message":"","data":{"uid":1,"gameinfo":)" + gameinfoJson_ + "}}");
        }
        if (!r.path.ends_with(kUpdate)) return ScriptedServer::answer(200, R"({"resultCode":200})");
        const int status = updateStatus_;
        if (status == 0) return {};  // hang up without an answer
        if (status == kCutShort)     // a 200 that breaks off inside its body
            return "HTTP/1.1 200 X\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"resultCo";
        if (status == 200)
            storedCoins_ = json::parse(json::parse(r.body)["gameinfo"].get<std::string>())["iCoin"];
        return ScriptedServer::answer(status, R"({"resultCode":)" + std::to_string(status) + "}");
    }

    void startGame() {
        engine_.reset();
        EngineConfig config;
        config.seed = 7;
        config.prefsFile = dir_.path() / "prefs.json";
        engine_ = std::make_unique<Engine>(config);
        engine_->createObject("TheDataManager")->addComponent<TheDataManager>();
    }
    // Ticks (each a 60th of a second of the virtual clock) until done() holds or the guard ends.
    bool runUntil(const std::function<bool()>& done, double guardSeconds = 10.0) {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::duration<double>(guardSeconds);
        while (!done() && std::chrono::steady_clock::now() < guard) {
            engine_->step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine_->step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    bool loggedIn() {
        return runUntil([&] { return data().canSave && !data().saveInFlight(); });
    }
    TheDataManager& data() { return *TheDataManager::Instance.get(); }
    std::string prefsUid() { return engine_->prefs().getString("uid"); }
    std::string accountId() {
        LocalAccountProvider account(dir_.path());
        return account.isLogin() ? account.accountId() : std::string();
    }
    std::string lastLoginUid() {
        std::string uid;
        for (const auto& r : server_->requests())
            if (r.path.ends_with(kLogin)) uid = json::parse(r.body)["uid"];
        return uid;
    }
    // The coins of the last update the server stored, or -1.
    int lastStoredCoins() const { return storedCoins_; }
    // A first run of the device, up to its stored record; the run then ends.
    std::string firstRun() {
        startGame();
        EXPECT_TRUE(loggedIn());
        std::string uid = data().THE_DATA_PLAYER.uid;
        engine_.reset();
        return uid;
    }

    TempDir dir_;
    std::unique_ptr<ScriptedServer> server_;
    std::unique_ptr<Engine> engine_;
    std::atomic<int> updateStatus_{200};
    std::atomic<int> storedCoins_{-1};
    std::mutex mutex_;
    std::string gameinfoJson_ = R"("")";
};

// One flipped digit of the preference once logged the device in as a new, empty player for good.
TEST_F(DataManagerFaultTest, PreferenceThatDiffersFromTheAccountIsRewrittenAndSaidOnce) {
    const std::string uid = firstRun();
    {
        Preferences prefs(dir_.path() / "prefs.json");
        std::string wrong = uid;
        wrong[5] = wrong[5] == '0' ? '1' : '0';
        prefs.setString("uid", wrong);
        prefs.save();
    }
    LogCapture log;
    startGame();
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(lastLoginUid(), uid);
    EXPECT_EQ(data().THE_DATA_PLAYER.uid, uid);
    EXPECT_EQ(prefsUid(), uid);
    EXPECT_EQ(countLines(log, "the account's id is used and the preference rewritten"), 1);
    EXPECT_FALSE(data().TakeFreshStartNotice());

    engine_.reset();
    LogCapture again;
    startGame();
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(lastLoginUid(), uid);
    EXPECT_FALSE(again.contains("preference rewritten"));
}

// The account file lost but the preferences kept: the new account's id must replace the old one,
// or every later login would carry an id whose secret this device no longer has.
TEST_F(DataManagerFaultTest, AccountLostWithEveryCopyStartsAfreshOnceAndKeepsTheNewId) {
    const std::string old = firstRun();
    fs::remove(dir_.path() / LocalAccountProvider::kFileName);
    fs::remove(dir_.path() / LocalAccountProvider::kCopyName);
    startGame();
    ASSERT_TRUE(loggedIn());
    const std::string fresh = data().THE_DATA_PLAYER.uid;
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh, accountId());
    EXPECT_EQ(prefsUid(), fresh);
    EXPECT_EQ(lastLoginUid(), fresh);
    EXPECT_EQ(data().TakeFreshStartNotice(), std::string(TheDataManager::kFreshStartText));
    EXPECT_FALSE(data().TakeFreshStartNotice()) << "told once";

    engine_.reset();
    startGame();
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(lastLoginUid(), fresh);
    EXPECT_FALSE(data().TakeFreshStartNotice());
}

TEST_F(DataManagerFaultTest, AccountFileLostOrDamagedComesBackFromTheCopyWithoutANotice) {
    const std::string uid = firstRun();
    for (const char* damage : {"", "{\"id\":", "garbage"}) {
        SCOPED_TRACE(damage);
        fs::remove(dir_.path() / (std::string(LocalAccountProvider::kFileName) + ".damaged"));
        std::ofstream(dir_.path() / LocalAccountProvider::kFileName, std::ios::trunc) << damage;
        LogCapture log;
        startGame();
        ASSERT_TRUE(loggedIn());
        EXPECT_EQ(lastLoginUid(), uid);
        EXPECT_EQ(prefsUid(), uid);
        EXPECT_TRUE(log.contains("restored from the second copy"));
        EXPECT_FALSE(data().TakeFreshStartNotice());
        engine_.reset();
    }
}

// Both account files deleted while the game runs: the next save writes them back from the
// account in hand, so the next run is the same player and nobody is told to start afresh.
TEST_F(DataManagerFaultTest, AccountFilesDeletedMidRunAreWrittenBackAtTheNextSave) {
    startGame();
    ASSERT_TRUE(loggedIn());
    const std::string uid = data().THE_DATA_PLAYER.uid;
    fs::remove(dir_.path() / LocalAccountProvider::kFileName);
    fs::remove(dir_.path() / LocalAccountProvider::kCopyName);
    data().THE_DATA_PLAYER.iCoin = 250;
    data().SaveDataPlayer();
    EXPECT_EQ(accountId(), uid);
    engine_.reset();

    startGame();
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(lastLoginUid(), uid);
    EXPECT_FALSE(data().TakeFreshStartNotice());
}

// 400, 401 and 413 would be refused again: once retried for ever, with every later save held
// behind them.
TEST_F(DataManagerFaultTest, SaveRefusedForGoodIsLoggedOnceAndDropped) {
    for (int status : {400, 401, 413}) {
        SCOPED_TRACE(status);
        startGame();
        ASSERT_TRUE(loggedIn());
        const int before = server_->count(kUpdate);
        updateStatus_ = status;
        LogCapture log;
        data().THE_DATA_PLAYER.iCoin = 300;
        data().SaveDataPlayer();
        runFrames(5 * 60);  // five seconds: a retry would have gone out after one
        EXPECT_EQ(server_->count(kUpdate), before + 1);
        EXPECT_EQ(countLines(log, "refused the record with HTTP " + std::to_string(status)), 1);
        EXPECT_FALSE(data().saveWaiting());
        EXPECT_FALSE(data().saveInFlight());

        updateStatus_ = 200;
        data().THE_DATA_PLAYER.iCoin = 301;
        data().SaveDataPlayer();
        ASSERT_TRUE(runUntil([&] { return lastStoredCoins() == 301; }));
        engine_.reset();
    }
}

// No answer, an answer cut short, time-outs, 429 and 5xx can succeed later: sent again until they
// do, and the saves after the recovery go out as usual.
TEST_F(DataManagerFaultTest, SaveThatCanSucceedLaterIsSentAgainAndLaterSavesStillGo) {
    for (int status : {0, kCutShort, 408, 429, 500, 503}) {
        SCOPED_TRACE(status);
        startGame();
        ASSERT_TRUE(loggedIn());
        const int before = server_->count(kUpdate);
        updateStatus_ = status;
        data().THE_DATA_PLAYER.iCoin = 400;
        data().SaveDataPlayer();
        ASSERT_TRUE(runUntil([&] { return server_->count(kUpdate) >= before + 2; }));
        EXPECT_TRUE(data().saveWaiting() || data().saveInFlight());

        updateStatus_ = 200;
        ASSERT_TRUE(runUntil([&] { return lastStoredCoins() == 400 && !data().saveInFlight(); }));
        EXPECT_FALSE(data().saveWaiting());
        // A save after the recovered failure: it must not wait behind a retry that already went.
        data().THE_DATA_PLAYER.iCoin = 401;
        data().SaveDataPlayer();
        ASSERT_TRUE(runUntil([&] { return lastStoredCoins() == 401; }, 3.0));
        engine_.reset();
    }
}

TEST_F(DataManagerFaultTest, LoginAnswerEdgeValues) {
    struct Case {
        const char* name;
        std::string gameinfoJson;
        bool loggedIn;
        int coins;  // of the live record afterwards
    };
    const Case cases[] = {
        {"null is no record yet", "null", true, 200},
        {"empty is no record yet", R"("")", true, 200},
        {"coins at the very top", R"("{\"iCoin\":2147483647}")", true, 2147483647},
        {"level 0", R"("{\"iCoin\":5,\"iCampaint_CurrentLevel\":0}")", false, 200},
        {"lowest level", R"("{\"iCoin\":5,\"iNightmare_CurrentLevel\":-2147483648}")", false, 200},
        {"negative coins", R"("{\"iCoin\":-1}")", false, 200},
        {"another player's uid", R"("{\"iCoin\":9,\"uid\":\"someone-else\"}")", true, 9},
        {"no uid", R"("{\"iCoin\":8,\"uid\":\"\"}")", true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStoredRecord(c.gameinfoJson);
        const int updatesBefore = server_->count(kUpdate);
        LogCapture log;
        startGame();
        ASSERT_TRUE(runUntil([&] { return log.contains("loginCallback=="); }));
        EXPECT_EQ(data().canSave, c.loggedIn);
        EXPECT_EQ(data().THE_DATA_PLAYER.iCoin, c.coins);
        EXPECT_EQ(data().THE_DATA_PLAYER.uid, accountId()) << "the account saves, whatever the record says";
        if (c.loggedIn && c.coins == 200) {
            EXPECT_TRUE(runUntil([&] { return server_->count(kUpdate) > updatesBefore; }))
                << "the new record is stored";
        }
        engine_.reset();
    }
}

}  // namespace
}  // namespace nock::testing
