// The data manager against the real game server over loopback: first and returning devices,
// saving, secrets, and the faults of the original save flow (saves overtaking each other, saves
// lost when the server is away, the last change of a run lost at quit).
#include <algorithm>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/net/HttpClient.h"
#include "game/core/ReportEnums.h"
#include "game/data/DataFolder.h"
#include "game/data/GameServerLink.h"
#include "game/data/HttpHelper.h"
#include "game/data/LocalAccountProvider.h"
#include "game/data/VuvuriManager.h"
#include "game/data/WendralSdkManager.h"
#include "tests/net/RawServer.h"
#include "tests/server/LiveGame.h"

namespace nock::testing {
namespace {

using nlohmann::json;

// Parsing with exceptions off turns a missing or damaged file into a discarded value, which is no
// object, so both give an empty string, as an absent key does. A value that is not a string would
// still throw in get().
std::string accountField(const TempDir& dir, const char* key) {
    std::ifstream in(dir.path() / LocalAccountProvider::kFileName);
    json j = json::parse(in, nullptr, false);
    return j.is_object() && j.contains(key) ? j[key].get<std::string>() : std::string();
}

// A line counts once however often it holds the text, since the comparison adds 0 or 1.
int countLines(const LogCapture& log, std::string_view text) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.find(text) != std::string::npos;
    return n;
}

// Wraps the local account service to count the SDK calls made through the bridge.
class CountingAccount final : public AccountProvider {
  public:
    explicit CountingAccount(const std::filesystem::path& folder, int* logins)
        : inner_(folder), logins_(logins) {}
    bool isLogin() override { return inner_.isLogin(); }
    void login(LoginAnswer answer) override {
        // Counted before it is passed on, so a login that is never answered counts too.
        ++*logins_;
        inner_.login(std::move(answer));
    }
    void logout() override { inner_.logout(); }
    std::string bearerSecret() const override { return inner_.bearerSecret(); }

  private:
    LocalAccountProvider inner_;
    // The counter belongs to the test, because the wrapper itself is handed over to the game. It
    // must live as long as login() can be called.
    int* logins_;
};

class ClientServerTest : public ::testing::Test {
  protected:
    // Only the server starts here. The game is started by the test or by firstRun(), so files,
    // accounts or another server can be put in place first.
    void SetUp() override { game_.startServer(); }

    // A first run of the device, up to its stored record.
    std::string firstRun() {
        // Three waits follow each other: the login has switched saving on and no save is in
        // flight, the record is in the database, and the HTTP client has nothing pending. Without
        // the last one, a request of this run could still be open when the test stops the server
        // or counts requests. The checks are EXPECT because ASSERT needs a function that returns
        // void.
        game_.startGame();
        EXPECT_TRUE(game_.runUntil([&] { return game_.data().canSave && !game_.data().saveInFlight(); }));
        std::string uid = game_.data().THE_DATA_PLAYER.uid;
        EXPECT_TRUE(game_.runUntil([&] { return !game_.storedRecord(uid).empty(); }));
        EXPECT_TRUE(game_.runUntil([&] { return game_.engine().service<HttpClient>()->pending() == 0; }));
        return uid;
    }

    // The player must already be in the database, as it is after a login, because the optional is
    // dereferenced unchecked.
    int64_t playerId(const std::string& uid) { return game_.database()->findPlayer(uid)->id; }

    // Declared before game_, which is built on it: members are destroyed in reverse, so the folder
    // outlasts the game.
    TempDir dir_;
    LiveGame game_{dir_};
};

TEST_F(ClientServerTest, BrandNewDeviceStoresTheNewRecordAtOnceAndReportsFirstEntryOnce) {
    // Planted so that the check below can show the first run removing it.
    std::ofstream(dir_.path() / TheDataManager::kPlayerDataXml) << "<old/>";
    LogCapture log;
    const std::string uid = firstRun();

    const ThePlayerData& record = game_.data().THE_DATA_PLAYER;
    EXPECT_EQ(uid, accountField(dir_, "id"));
    EXPECT_EQ(uid.size(), 32u);
    EXPECT_EQ(record.iCoin, 200);
    EXPECT_EQ(record.iCampaint_CurrentLevel, 1);
    EXPECT_EQ(record.iNightmare_CurrentLevel, 1);
    // The text is compared as a whole, so the server must keep the record exactly as the client
    // wrote it.
    EXPECT_EQ(game_.storedRecord(uid), record.ToJson());
    EXPECT_EQ(game_.engine().prefs().getInt("firsttime"), 1);
    EXPECT_EQ(game_.engine().prefs().getString("uid"), uid);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / TheDataManager::kPlayerDataXml));
    EXPECT_TRUE(log.contains("loginCallback002=="));
    // The report is separate from the record, so it is waited for and not expected to be there
    // already.
    ASSERT_TRUE(game_.runUntil([&] { return !game_.database()->gameActions(playerId(uid)).empty(); }));

    // A second run of the same device is not a first entry.
    game_.quitGame();
    game_.startGame();
    ASSERT_TRUE(game_.runUntil([&] { return game_.data().canSave; }));
    // A wrong second report would need time to arrive, so some frames pass before the reports are
    // counted.
    game_.runFrames(30);
    const auto actions = game_.database()->gameActions(playerId(uid));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].type, static_cast<int>(GameActionType::FIRST_ENTER_GAME));
    EXPECT_EQ(actions[0].text, "");
}

TEST_F(ClientServerTest, ReportsAskedForBeforeTheLoginWaitForTheUidAndArrive) {
    game_.startGame();
    VuvuriManager& reporter = VuvuriManager::Get(game_.engine());
    // No login has been answered yet, so the uid is passed empty. Both reports are held back,
    // which makes the waiting count 2.
    reporter.submitGameActionType("", GameActionType::SCENE_FAIL, "3");
    reporter.submitAdActionType("", AdActionType::LOOK_AD, "video");
    EXPECT_EQ(reporter.waitingCount(), 2u);
    ASSERT_TRUE(game_.runUntil([&] { return game_.data().canSave; }));
    const std::string uid = game_.data().THE_DATA_PLAYER.uid;
    ASSERT_TRUE(game_.runUntil([&] {
        const auto actions = game_.database()->gameActions(playerId(uid));
        // Searched for by content and not by position, since this first run reports its first
        // entry as well.
        return std::any_of(actions.begin(), actions.end(), [](const auto& a) {
            return a.type == static_cast<int>(GameActionType::SCENE_FAIL) && a.text == "3";
        });
    }));
    EXPECT_EQ(reporter.waitingCount(), 0u);
}

TEST_F(ClientServerTest, ReturningDeviceGetsTheServersRecordWithoutAskingTheAccountForAnId) {
    const std::string uid = firstRun();
    game_.quitGame();
    ThePlayerData stored;
    stored.uid = uid;
    stored.iCoin = 999;
    stored.iCampaint_CurrentLevel = 7;
    stored.SetItemActive(TheEnumManager::WEAPON::weapon_defaul, true);
    const auto db = game_.database();
    // Written straight to the database while the game is closed, so the 999 coins and level 7 can
    // reach the client only through the login answer.
    db->updateGameinfo(playerId(uid), stored.ToJson(), 1);
    // Remembered as a mark: if the client sent the loaded record back, this time would move.
    const int64_t updatedAt = db->findPlayer(uid)->updatedAtMs;

    int sdkLogins = 0;
    // The first run posted updates too, so the count starts again and the 1 expected below belongs
    // to the second run alone.
    game_.updates.posts = 0;
    LogCapture log;
    game_.startGame(std::make_unique<CountingAccount>(dir_.path(), &sdkLogins));
    ASSERT_TRUE(game_.runUntil([&] { return game_.data().canSave; }));

    EXPECT_EQ(sdkLogins, 0);
    EXPECT_EQ(game_.data().THE_DATA_PLAYER, stored);
    EXPECT_EQ(game_.updates.posts, 1);
    EXPECT_TRUE(log.contains("loginCallback003=="));
    // The loaded record is not sent straight back.
    game_.runFrames(30);
    EXPECT_EQ(game_.database()->findPlayer(uid)->updatedAtMs, updatedAt);
}

TEST_F(ClientServerTest, SaveBeforeTheLoginAnswerSendsNothing) {
    const std::string uid = firstRun();
    game_.quitGame();
    const int64_t updatedAt = game_.database()->findPlayer(uid)->updatedAtMs;

    LogCapture log;
    game_.startGame();
    game_.data().THE_DATA_PLAYER.iCoin = 5;
    // Saving is still off, so this call must neither send the record nor leave it waiting for the
    // login. The 5 coins are lost when the answer brings the stored 200 back.
    game_.data().SaveDataPlayer();
    EXPECT_FALSE(game_.data().canSave);
    EXPECT_FALSE(log.contains("SaveDataPlayer=="));
    ASSERT_TRUE(game_.runUntil([&] { return game_.data().canSave; }));
    game_.runFrames(30);
    EXPECT_FALSE(log.contains("updateGameinfo"));
    EXPECT_EQ(game_.database()->findPlayer(uid)->updatedAtMs, updatedAt);
    EXPECT_EQ(game_.data().THE_DATA_PLAYER.iCoin, 200) << "the login answer replaces the record";
}

TEST_F(ClientServerTest, UpdateBodyCarriesTheRecordAsOneJsonStringAndNoSecret) {
    // Opened before the first run, so the search for the secret at the end covers the login's
    // lines as well as the save's.
    LogCapture log;
    const std::string uid = firstRun();
    game_.data().THE_DATA_PLAYER.iCoin = 321;
    game_.data().THE_DATA_PLAYER.uid = uid;
    game_.data().SaveDataPlayer();
    // The coins' field itself: a random uid may hold "321" too.
    ASSERT_TRUE(
        game_.runUntil([&] { return game_.storedRecord(uid).find(R"("iCoin":321)") != std::string::npos; }));

    std::string body;
    for (const auto& line : log.lines()) {
        // The 16 characters cut off are "SaveDataPlayer==" itself. Later matches overwrite earlier
        // ones, so body ends up as the newest save, the one with 321 coins.
        if (line.rfind("SaveDataPlayer==", 0) == 0) body = line.substr(16);
    }
    // ordered_json keeps the keys as they were written. Plain json would sort them and put
    // gameinfo before uid, and the comparison of the order would fail.
    const auto parsed = nlohmann::ordered_json::parse(body);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"uid", "gameinfo"}));
    ASSERT_TRUE(parsed["gameinfo"].is_string());
    EXPECT_EQ(parsed["gameinfo"].get<std::string>(), game_.data().THE_DATA_PLAYER.ToJson());
    // In the raw literal the backslashes are real characters: the record's own quotes must appear
    // escaped inside the outer string.
    EXPECT_NE(body.find(R"(\"iCoin\":321)"), std::string::npos) << "quotes are escaped";
    EXPECT_EQ(game_.storedRecord(uid), game_.data().THE_DATA_PLAYER.ToJson());

    const std::string secret = accountField(dir_, "secret");
    // Asserted first because find() matches an empty string in every line, which would make the
    // loop below fail for the wrong reason.
    ASSERT_EQ(secret.size(), 64u);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(ClientServerTest, AccountSecretFileIsOwnerOnly) {
    firstRun();
    const auto perms = std::filesystem::status(dir_.path() / LocalAccountProvider::kFileName).permissions();
    // The mask leaves just the nine read, write and execute bits, which must come to 0600.
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ClientServerTest, AnotherDevicesSecretCannotReadOrOverwriteTheRecord) {
    const std::string uid = firstRun();
    game_.data().THE_DATA_PLAYER.iCoin = 4321;
    game_.data().SaveDataPlayer();
    ASSERT_TRUE(
        game_.runUntil([&] { return game_.storedRecord(uid).find(R"("iCoin":4321)") != std::string::npos; }));
    game_.quitGame();
    // Taken after the quit, so nothing the first game still sent on its way out can change it
    // later.
    const std::string victimRecord = game_.storedRecord(uid);

    // The thief knows the id (it is no secret) but has its own secret.
    TempDir thiefDir;
    {
        std::ofstream out(thiefDir.path() / LocalAccountProvider::kFileName);
        // The made-up secret has 64 characters like a real one, so it differs from the owner's in
        // value and not in length.
        out << json{{"id", uid}, {"secret", std::string(64, 'a')}}.dump();
    }
    std::filesystem::permissions(thiefDir.path() / LocalAccountProvider::kFileName,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    LogCapture log;
    game_.startGame(std::make_unique<LocalAccountProvider>(thiefDir.path()));
    ASSERT_TRUE(game_.runUntil([&] { return log.contains("loginCallback=="); }));
    EXPECT_FALSE(game_.data().canSave);
    // 200 is what a fresh record holds, while the stored one holds 4321, so the two cannot be
    // confused.
    EXPECT_EQ(game_.data().THE_DATA_PLAYER.iCoin, 200) << "nothing of the victim's record was read";
    EXPECT_TRUE(log.contains("HTTP 401"));

    // Even a client that saves anyway is turned away.
    game_.data().canSave = true;
    // A third value, neither the default 200 nor the stored 4321, so an accepted save would change
    // the record.
    game_.data().THE_DATA_PLAYER.iCoin = 1;
    game_.data().SaveDataPlayer();
    ASSERT_TRUE(game_.runUntil([&] { return log.contains("saveCallBack=="); }));
    EXPECT_EQ(game_.storedRecord(uid), victimRecord);
}

// The server takes a while to store each update (delayMs of the record's coins), on several
// worker threads: updates in flight together would land in any order.
class SlowStorage final : public server::Storage {
  public:
    using Delay = std::function<int(int coins, std::mt19937& random)>;
    SlowStorage(std::unique_ptr<server::Storage> inner, Delay delayMs)
        : inner_(std::move(inner)), delayMs_(std::move(delayMs)) {}

    // The order is that in which updates finished storing, since a value is added after the inner
    // call returns. The list is copied under the lock because worker threads may still be adding
    // to it.
    std::vector<int> coinsInArrivalOrder() {
        std::lock_guard lock(mutex_);
        return coins_;
    }
    int concurrentMax() {
        std::lock_guard lock(mutex_);
        return maxConcurrent_;
    }

    std::optional<server::PlayerRow> findPlayer(const std::string& uid) override {
        return inner_->findPlayer(uid);
    }
    server::PlayerRow findOrCreatePlayer(const std::string& uid, const std::string& hash,
                                         const std::string& ip, int64_t now) override {
        return inner_->findOrCreatePlayer(uid, hash, ip, now);
    }
    // The lock covers the counters and the random engine, which threads may not share unguarded,
    // but neither the sleep nor the inner update. Holding it throughout would put the updates in a
    // queue and hide the very overlap that concurrentMax() reports. The gameinfo must be a JSON
    // object with a whole number in iCoin, or the parsing throws.
    bool updateGameinfo(int64_t id, const std::string& gameinfo, int64_t now) override {
        const int coins = json::parse(gameinfo)["iCoin"].get<int>();
        int delayMs = 0;
        {
            std::lock_guard lock(mutex_);
            // The call counts itself before the maximum is taken: one update alone gives 1, and
            // two that overlap give 2.
            maxConcurrent_ = std::max(maxConcurrent_, ++concurrent_);
            delayMs = delayMs_(coins, random_);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        const bool updated = inner_->updateGameinfo(id, gameinfo, now);
        std::lock_guard lock(mutex_);
        --concurrent_;
        coins_.push_back(coins);
        return updated;
    }
    void addGameAction(int64_t id, int type, const std::string& d, int64_t now) override {
        inner_->addGameAction(id, type, d, now);
    }
    void addAdAction(int64_t id, int type, const std::string& a, int64_t now) override {
        inner_->addAdAction(id, type, a, now);
    }
    std::vector<server::ActionRow> gameActions(int64_t id) override { return inner_->gameActions(id); }
    std::vector<server::ActionRow> adActions(int64_t id) override { return inner_->adActions(id); }
    int64_t playerCount() override { return inner_->playerCount(); }
    bool reachable() override { return inner_->reachable(); }

  private:
    std::unique_ptr<server::Storage> inner_;
    Delay delayMs_;
    std::mutex mutex_;
    // The fixed seed makes the sequence of drawn delays the same in every run.
    std::mt19937 random_{12345};
    std::vector<int> coins_;
    int concurrent_ = 0;
    int maxConcurrent_ = 0;
};

class SlowServerTest : public ClientServerTest {
  protected:
    // Replaces the server from SetUp() and must be called before the game starts. The old server
    // is stopped first, and the new one opens the same database file. The returned reference stays
    // valid only while the new server keeps its storage, so it must not be used after that server
    // is stopped.
    SlowStorage& serveSlowly(SlowStorage::Delay delayMs) {
        game_.stopServer();
        auto slow = std::make_unique<SlowStorage>(server::openStorage("sqlite:" + game_.dbFile().string()),
                                                  std::move(delayMs));
        SlowStorage& probe = *slow;
        // With six threads, updates sent together could really run side by side; a single worker
        // would put them in order by itself.
        game_.startServer(0, std::move(slow), /*threads=*/6);
        return probe;
    }
};

TEST_F(SlowServerTest, SavesInQuickSuccessionCannotRegressTheStoredRecord) {
    // Delays from 0 to 15 ms would let updates overtake each other: one that draws 15 finishes
    // after a later one that draws 0, if both are in flight.
    SlowStorage* probe = &serveSlowly(
        [](int, std::mt19937& random) { return std::uniform_int_distribution<int>(0, 15)(random); });
    const std::string uid = firstRun();

    // Coins rise with every change, over a few frames, as a shop spree would.
    for (int coins = 1000; coins < 1040; ++coins) {
        game_.data().THE_DATA_PLAYER.iCoin = coins;
        game_.data().SaveDataPlayer();
        // Checked right after each save: while one update is on its way, later changes have to
        // wait in the client.
        EXPECT_LE(game_.engine().service<HttpClient>()->pending(), 1u);
        // Frames run after 1000, 1004, 1008 and so on, so four saves pile up between two frames.
        if (coins % 4 == 0) game_.runFrames(1);
    }
    // Both flags are needed, because a change may still be waiting when the update before it has
    // been answered.
    ASSERT_TRUE(game_.runUntil([&] { return !game_.data().saveInFlight() && !game_.data().saveWaiting(); }));

    const auto coins = probe->coinsInArrivalOrder();
    // Values may be missing, since several changes can go out in one update, but none may come
    // after a higher one. The list is not empty: the first run stored its 200 coins.
    EXPECT_TRUE(std::is_sorted(coins.begin(), coins.end()));
    EXPECT_EQ(coins.back(), 1039);
    EXPECT_EQ(probe->concurrentMax(), 1);
    EXPECT_EQ(json::parse(game_.storedRecord(uid))["iCoin"], 1039);
}

TEST_F(ClientServerTest, FailedSaveIsRetriedWithGrowingDelayUntilTheServerIsBack) {
    const std::string uid = firstRun();
    // Kept because the running game goes on using the address it has, so the server must come back
    // on the same port.
    const int port = game_.serverPort();
    game_.stopServer();

    LogCapture log;
    game_.data().THE_DATA_PLAYER.iCoin = 777;
    game_.data().SaveDataPlayer();
    // One failed attempt is not enough for this test: it waits until the delay has grown to at
    // least 4, then checks that two or more attempts were answered and the change is still held.
    ASSERT_TRUE(game_.runUntil([&] { return game_.data().saveRetryDelay() >= 4.0f; }));
    EXPECT_GE(countLines(log, "saveCallBack=="), 2) << "each attempt is answered";
    EXPECT_TRUE(game_.data().saveWaiting());

    game_.startServer(port);
    ASSERT_EQ(game_.serverPort(), port);
    ASSERT_TRUE(
        game_.runUntil([&] { return game_.storedRecord(uid).find(R"("iCoin":777)") != std::string::npos; }));
    EXPECT_EQ(game_.storedRecord(uid), game_.data().THE_DATA_PLAYER.ToJson());
    // The record reaches the database before the answer reaches the client, so the delay can be
    // compared with its first value only once no save is in flight.
    ASSERT_TRUE(game_.runUntil([&] { return !game_.data().saveInFlight(); }));
    EXPECT_EQ(game_.data().saveRetryDelay(), TheDataManager::kFirstSaveRetryDelay);
}

TEST_F(SlowServerTest, QuittingSendsTheLastChangeAfterTheUpdateStillInFlight) {
    // The update in flight at quit is slow to store: the last one must not overtake it.
    serveSlowly([](int coins, std::mt19937&) { return coins == 500 ? 200 : 0; });
    const std::string uid = firstRun();
    game_.data().THE_DATA_PLAYER.iCoin = 500;
    game_.data().SaveDataPlayer();
    ASSERT_TRUE(game_.data().saveInFlight());
    game_.data().THE_DATA_PLAYER.iCoin = 501;  // changed, not yet saved: the quit must carry it
    game_.quitGame();
    // Read without waiting, so quitGame() must return only after both updates are stored.
    EXPECT_EQ(json::parse(game_.storedRecord(uid))["iCoin"], 501);
}

TEST_F(ClientServerTest, QuittingWithTheServerDownGivesUpAfterTwoSeconds) {
    firstRun();
    game_.stopServer();
    // An unsaved change gives the quit something to send.
    game_.data().THE_DATA_PLAYER.iCoin = 600;
    const auto start = std::chrono::steady_clock::now();
    game_.quitGame();
    // Refused connections fail at once; a hang would be the 15 s time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ClientServerTest, ResetStartsOverLikeANewDeviceWithTheSameAccount) {
    const std::string uid = firstRun();
    game_.engine().prefs().setString("Sound", "off");
    std::ofstream(dir_.path() / TheDataManager::kPlayerDataXml) << "<old/>";
    game_.data().ResetGame();
    // Checked before another frame runs: saving is off as soon as ResetGame() returns, and the new
    // login switches it on again.
    EXPECT_FALSE(game_.data().canSave);
    EXPECT_FALSE(game_.engine().prefs().hasKey("Sound"));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / TheDataManager::kPlayerDataXml));
    ASSERT_TRUE(game_.runUntil([&] { return game_.data().canSave; }));
    // The preferences were cleared, yet the same uid returns, because the account outlives the
    // reset.
    EXPECT_EQ(game_.engine().prefs().getString("uid"), uid);
    EXPECT_EQ(game_.engine().prefs().getInt("firsttime"), 1);
}

// Servers that fail the login in every way but the right one.
struct BadLogin {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::string reply;  // raw bytes; empty: accept and close
    // How long the server holds its reply; beyond the client's time-out it makes the request fail.
    std::chrono::milliseconds delay;
    // Null leaves this check out. The cases with a refused record use it too, although their
    // transfer succeeds.
    const char* logged;  // the one error line expected, when the transfer itself fails
};

class ClientBadServerTest : public ::testing::TestWithParam<BadLogin> {};

TEST_P(ClientBadServerTest, LoginFailureIsLoggedOnceAndTheGameCarriesOnWithTheDefaultRecord) {
    const BadLogin& c = GetParam();
    TempDir dir;
    LiveGame game(dir);
    RawServer server(c.reply, c.delay);
    // Must be set before startGame(), as the login goes to this address.
    HttpHelper::baseUrl = server.url("/game");
    LogCapture log;
    game.startGame();
    // Short enough that the case answering after 2000 ms times out quickly.
    httpClient(game.engine()).setTimeout(0.3);
    ASSERT_TRUE(game.runUntil([&] { return log.contains("loginCallback=="); }));
    // The extra frames would bring out a second attempt or a repeated log line.
    game.runFrames(60);

    EXPECT_FALSE(game.data().canSave);
    ThePlayerData expected;
    // The uid is the one field that may differ from a fresh record, so it is copied before the two
    // are compared.
    expected.uid = game.engine().prefs().getString("uid");
    EXPECT_EQ(game.data().THE_DATA_PLAYER, expected);
    EXPECT_EQ(game.updates.posts, 0);
    // Still unset, so a failed login does not use up the device's first entry.
    EXPECT_EQ(game.engine().prefs().getInt("firsttime"), 0);
    EXPECT_EQ(countLines(log, "loginCallback=="), 1);
    if (c.logged) {
        EXPECT_EQ(countLines(log, c.logged), 1) << c.logged;
    }

    // Saving stays off, and the game keeps ticking.
    game.data().SaveDataPlayer();
    EXPECT_FALSE(log.contains("SaveDataPlayer=="));
    game.runFrames(10);
    // One connection for the whole test means that the login was not repeated and the refused save
    // opened none.
    EXPECT_EQ(server.connections(), 1);
}

// gameinfoJson is inserted as it is and must bring its own quotes: R"("")" puts an empty JSON
// string there, while "12" puts the number 12.
std::string loginAnswer(int code, const std::string& gameinfoJson) {
    return R"({"resultCode":)" + std::to_string(code) +
           R"(,"message":"","data":{"uid":1,"name":"","channelId":1,"gameId":1,"status":0,"gameinfo":)" +
           gameinfoJson + R"(,"regIp":""}})";
}

// The cases fail at three depths: in the transfer (an error status, bytes that are not HTTP, a
// closed connection, a time-out), in the answer (no JSON, a resultCode of 500, no data object) and
// in the record it carries. The one with "lots" is well-formed JSON at both levels, so only the
// type of iCoin is wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientBadServerTest,
    ::testing::Values(
        BadLogin{"status500WithBody",
                 RawServer::httpAnswer(500, R"({"error":"db down"})"),
                 {},
                 "HTTP 500\n{\"error\":\"db down\"}"},
        BadLogin{"garbage", "\x16\x03\x01 definitely not http\r\n\r\n", {}, nullptr},
        BadLogin{"closesTheConnection", "", {}, nullptr},
        BadLogin{"tooSlow", RawServer::httpAnswer(200, loginAnswer(200, R"("")")),
                 std::chrono::milliseconds(2000), "Operation timed out"},
        BadLogin{"answerNotJson", RawServer::httpAnswer(200, "<html>hello</html>"), {}, nullptr},
        BadLogin{"resultCodeNot200", RawServer::httpAnswer(200, loginAnswer(500, R"("")")), {}, nullptr},
        BadLogin{
            "noDataObject", RawServer::httpAnswer(200, R"({"resultCode":200,"message":""})"), {}, nullptr},
        BadLogin{"gameinfoNotARecord",
                 RawServer::httpAnswer(200, loginAnswer(200, R"("{\"iCoin\":\"lots\"}")")),
                 {},
                 "loginCallback: the stored record is refused"},
        BadLogin{"gameinfoNotJson",
                 RawServer::httpAnswer(200, loginAnswer(200, R"("{iCoin")")),
                 {},
                 "loginCallback: the stored record is refused"},
        BadLogin{"gameinfoANumber", RawServer::httpAnswer(200, loginAnswer(200, "12")), {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClientServerDown, LoginToAServerThatIsDownIsLoggedOnce) {
    TempDir dir;
    LiveGame game(dir);
    int port = 0;
    {
        // The server takes a port and gives it up at the end of the block, which leaves an address
        // where nobody listens.
        RawServer gone("");
        port = gone.port();
    }
    HttpHelper::baseUrl = "http://127.0.0.1:" + std::to_string(port) + "/game";
    LogCapture log;
    game.startGame();
    ASSERT_TRUE(game.runUntil([&] { return log.contains("loginCallback=="); }));
    game.runFrames(60);
    EXPECT_FALSE(game.data().canSave);
    // Either wording may be logged, so the two counts are added: one line with one of the texts
    // gives 1, and a repeated report gives 2.
    EXPECT_EQ(countLines(log, "Couldn't connect") + countLines(log, "Connection refused"), 1);
}

}  // namespace
}  // namespace nock::testing

namespace nock::testing {
namespace {

TEST_F(ClientServerTest, SecondDataManagerGoesAtOnceAndTheFirstKeepsItsRecord) {
    firstRun();
    TheDataManager* first = &game_.data();
    // This value is never saved, so it exists only in the first manager's memory and would be lost
    // if the record were replaced or loaded again.
    first->THE_DATA_PLAYER.iCoin = 808;
    game_.engine().createObject("TheDataManager")->addComponent<TheDataManager>();
    game_.runFrames(2);
    EXPECT_EQ(TheDataManager::Instance.get(), first);
    EXPECT_EQ(first->THE_DATA_PLAYER.iCoin, 808);
    EXPECT_TRUE(first->canSave);
    // The addresses are compared, not the contents: the shared access point must still lead to the
    // first manager's own record.
    EXPECT_EQ(&PlayerRecordHost::Record(), &first->THE_DATA_PLAYER);
}

TEST(GameServerLink, NoUrlStartsTheEmbeddedServerAndAUrlIsUsedAsGiven) {
    TempDir dir;
    {
        // Kept in its own block so that this link is destroyed before the next one opens with the
        // same folder.
        GameServerLink link;
        ASSERT_TRUE(link.open("", dir.path()));
        EXPECT_TRUE(link.embedded());
        // Searching backwards from position 0 tests the beginning only, as the port after it
        // varies.
        EXPECT_EQ(HttpHelper::baseUrl.rfind("http://127.0.0.1:", 0), 0u);
        EXPECT_EQ(persistentDataPath(), dir.path());
        EXPECT_TRUE(std::filesystem::exists(dir.path() / server::EmbeddedServer::kDatabaseFile));
    }
    GameServerLink link;
    // The given address loses only its trailing slash: ".../game/" is kept as ".../game".
    ASSERT_TRUE(link.open("http://game.example:8082/game/", dir.path()));
    EXPECT_FALSE(link.embedded());
    EXPECT_EQ(HttpHelper::baseUrl, "http://game.example:8082/game");
}

}  // namespace
}  // namespace nock::testing
