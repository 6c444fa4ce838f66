// The whole game plays through network faults between it and a real game server: the server
// down, errors, garbage, cut answers, stalls and resets, at the start or in the middle of a run.
// Whatever happens, the game never crashes, no tick waits on the network, and once the server
// is back the server holds exactly the game's record.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "game/data/OfflineProgress.h"
#include "game/data/TheDataManager.h"
#include "server/EmbeddedServer.h"
#include "tests/faults/FaultProxy.h"
#include "tests/faults/HeadlessGame.h"
#include "tests/server/TempDir.h"

namespace nock::testing {
namespace {

using nlohmann::json;

// A tick that waited on a request would take the request's time: 10 s for a stall, the 15 s
// time-out for silence. The poll itself takes microseconds; the bound leaves room for a
// loaded machine.
constexpr double kPollBoundMs = 250.0;
constexpr double kSpeed = 8.0;          // game seconds per wall second during the run
constexpr double kGuardSeconds = 90.0;  // a stall, then the retry delays that grew meanwhile

struct FaultCase {
    const char* name;
    Fault fault;
    int from;   // battles played when the fault starts (0: before the game starts)
    int until;  // battles played when the server is back (0: only after the run, kAfterRun later)
    int battles;
    bool offline = false;  // the player chose offline progress in the settings
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

// The game sits at the last popup this long with the server still away: the run's last saves
// must wait for it and then land.
constexpr double kAfterRun = 2.0;

const FaultCase kCases[] = {
    {"DownAtStart", Fault::Down, 0, 1, 2},
    {"Error500AtStart", Fault::Error500, 0, 1, 2},
    {"GarbageAtStart", Fault::Garbage, 0, 1, 2},
    {"TruncatedAtStart", Fault::Truncate, 0, 1, 2},
    {"StallAtStart", Fault::Stall, 0, 1, 2},
    {"ResetAtStart", Fault::Reset, 0, 1, 2},
    // With offline progress chosen, the battles played without the server reach it later.
    {"DownAtStartOffline", Fault::Down, 0, 1, 2, true},
    {"Error500AtStartOffline", Fault::Error500, 0, 1, 2, true},
    {"ResetAtStartOffline", Fault::Reset, 0, 1, 2, true},
    {"DownForTwoBattles", Fault::Down, 1, 3, 4},
    {"DownToTheEnd", Fault::Down, 1, 0, 3},
    {"Error500ToTheEnd", Fault::Error500, 1, 0, 3},
    {"GarbageToTheEnd", Fault::Garbage, 1, 0, 3},
    {"TruncatedToTheEnd", Fault::Truncate, 1, 0, 3},
    {"StallToTheEnd", Fault::Stall, 1, 0, 3},
    {"ResetToTheEnd", Fault::Reset, 1, 0, 3},
};

class ClientFault : public ::testing::TestWithParam<FaultCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start((dir_.path() / "server").string())) << server_.error();
        proxy_ = std::make_unique<FaultProxy>(server_.port());
        ASSERT_GT(proxy_->port(), 0);
    }
    void TearDown() override {
        proxy_.reset();
        server_.stop();
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(proxy_->port()) + "/game"; }

    // The server's copy of the player's record, as JSON (null when it holds none).
    json stored(const std::string& uid) {
        const auto row = server_.server()->storage().findPlayer(uid);
        return row && !row->gameinfo.empty() ? json::parse(row->gameinfo) : json();
    }

    GameRunOptions options(int battles) {
        GameRunOptions o;
        o.dataDir = dir_.path() / "game";
        o.serverUrl = url();
        o.battles = battles;
        o.speed = kSpeed;
        return o;
    }

    // One run to its end; expects no tick held by the network and, when the login went
    // through, the server's record equal to the game's before and after quitting.
    void playAndCompare(HeadlessGame& game, int battles, const std::function<void()>& afterBattles = {},
                        bool waitForLogin = false) {
        if (afterBattles) {
            EXPECT_TRUE(game.play(kGuardSeconds, false));
            afterBattles();
        }
        EXPECT_TRUE(game.play(kGuardSeconds))
            << game.battlesPlayed() << " of " << battles << " battles; save idle: " << game.saveIdle();
        EXPECT_EQ(game.battlesPlayed(), battles);
        if (waitForLogin) {
            // The login is asked again in the background; its answer merges what was played.
            EXPECT_TRUE(game.runUntil([&] { return game.data()->canSave && game.saveIdle(); }, kGuardSeconds))
                << "the login never went through once the server was back";
        }
        EXPECT_LT(game.longestPollMs(), kPollBoundMs);
        std::printf("longest poll %.2f ms, longest tick %.2f ms\n", game.longestPollMs(),
                    game.longestTickMs());
        const std::string uid = game.uid();
        ASSERT_FALSE(uid.empty());
        if (game.data()->canSave) {
            EXPECT_EQ(stored(uid), json::parse(game.record()));
        }
        const bool loggedIn = game.data()->canSave;
        const json last = json::parse(game.record());
        game.quit();
        if (loggedIn) {
            EXPECT_EQ(stored(uid), last) << "after the last save at quit";
        }
        uid_ = uid;
    }

    TempDir dir_;
    server::EmbeddedServer server_;
    std::unique_ptr<FaultProxy> proxy_;
    std::string uid_;
};

TEST_P(ClientFault, TheServerEndsWithTheGamesRecord) {
    const FaultCase& c = GetParam();
    if (c.from == 0) proxy_->set(c.fault);
    GameRunOptions o = options(c.battles);
    if (c.offline) o.intPrefs.emplace_back(OfflineProgress::kPrefKey, 1);
    // A server that is down sees nothing; the save waiting to be sent again shows the fault met.
    bool saveHeldBack = false;
    const auto serverBack = [&] {
        const TheDataManager* data = TheDataManager::Instance.get();
        saveHeldBack = data && (data->saveWaiting() || data->saveInFlight());
        proxy_->set(Fault::None);
    };
    o.afterBattle = [&](int played) {
        if (played == c.from) proxy_->set(c.fault);
        if (played == c.until) serverBack();
    };
    bool loggedIn = false;
    {
        HeadlessGame game(o);
        std::function<void()> afterRun;
        if (c.until == 0) {
            afterRun = [&] {
                game.idle(kAfterRun);
                serverBack();
            };
        }
        playAndCompare(game, c.battles, afterRun, c.offline);
        loggedIn = !stored(uid_).is_null();
    }
    if (c.fault == Fault::Down) {
        EXPECT_TRUE(c.from == 0 || saveHeldBack) << "no save met the fault";
    } else {
        EXPECT_GT(proxy_->faulted(), 0) << "the fault was never met";
    }
    if (c.from > 0 || c.fault == Fault::Stall || c.offline) {
        EXPECT_TRUE(loggedIn) << "the login was healthy (or only slow)";
        return;
    }
    // The login itself failed: the run played the default record and stored nothing, as a
    // player without a server does. The next start, with the server back, logs in and saves.
    EXPECT_FALSE(loggedIn) << "a run that never logged in stored nothing";
    HeadlessGame again(options(1));
    playAndCompare(again, 1);
    EXPECT_FALSE(stored(uid_).is_null());
}

INSTANTIATE_TEST_SUITE_P(Faults, ClientFault, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace nock::testing
