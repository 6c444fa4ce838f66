// Two nock-server processes on one PostgreSQL database, with clients that switch between them on
// every request: every save lands, every login sees the newest record whichever process took
// the save, and a secret bound through one process is the one the other enforces.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/server/HttpProbe.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/RequestBodies.h"
#include "tests/server/SaveLedger.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TempDir.h"

namespace nock::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

class ScaleOut : public ::testing::Test {
  protected:
    void SetUp() override {
        if (cluster_.userMissing()) GTEST_SKIP() << "PostgreSQL skipped: " << cluster_.reason();
        ASSERT_TRUE(cluster_.available()) << cluster_.reason();
        for (int i = 0; i < 2; ++i) {
            servers_[i] = std::make_unique<ServerProcess>(
                cluster_.url(), kNoWriteBudgets, dir_.path() / ("server-" + std::to_string(i) + ".log"));
            ASSERT_TRUE(servers_[i]->ready()) << "nock-server " << i << " did not start on PostgreSQL:\n"
                                              << servers_[i]->logTail();
        }
    }
    int port(int i) const { return servers_[i % 2]->port(); }

    // One request on a fresh connection to server i.
    std::optional<ProbeAnswer> ask(int i, const std::string& request) {
        HttpProbe probe(port(i));
        return probe.exchange(request);
    }
    int status(int i, const std::string& request) {
        const auto r = ask(i, request);
        return r ? r->status : 0;
    }
    // The coins in the record a login through server i hands back; -1 without a record.
    int loginCoins(int i, const std::string& uid, const std::string& secret) {
        const auto r = ask(i, postRequest(kLogin, loginBody(uid), bearer(secret)));
        if (!r || r->status != 200) return -2;
        const std::string gameinfo = json::parse(r->body)["data"]["gameinfo"];
        return gameinfo.empty() ? -1 : json::parse(gameinfo)["iCoin"].get<int>();
    }

    TempDir dir_;
    PostgresCluster cluster_;
    std::unique_ptr<ServerProcess> servers_[2];
};

// Sixteen clients, 200 accounts, every request to the other process than the last one.
TEST_F(ScaleOut, EverySaveLandsWhicheverProcessTookIt) {
    SaveLedger ledger(200, 16);
    ledger.start(
        [this] {
            thread_local int turn = 0;  // each client alternates
            return port(turn++);
        },
        false);
    std::this_thread::sleep_for(2s);
    ledger.stop();
    std::printf("scale-out: %ld saves answered across two processes, %ld failed\n", ledger.answered(),
                ledger.failed());
    EXPECT_EQ(ledger.failed(), 0);
    EXPECT_GT(ledger.answered(), 400);
    auto db = server::openStorage(cluster_.url(), 1);
    EXPECT_EQ(ledger.check(*db), "");
}

TEST_F(ScaleOut, EveryLoginSeesTheNewestRecord) {
    for (int a = 0; a < 20; ++a) {
        const std::string uid = "newest-" + std::to_string(a);
        const std::string secret = "secret-" + uid;
        ASSERT_EQ(loginCoins(a, uid, secret), -1) << uid;
        for (int n = 1; n <= 10; ++n) {
            // Saved through one process, read back through the other.
            ASSERT_EQ(status(a + n, postRequest(kUpdate, updateBody(uid, n), bearer(secret))), 200);
            EXPECT_EQ(loginCoins(a + n + 1, uid, secret), n) << uid << " save " << n;
        }
    }
}

TEST_F(ScaleOut, ASecretBoundThroughOneProcessIsEnforcedByTheOther) {
    const std::string uid = "bound";
    ASSERT_EQ(status(0, postRequest(kLogin, loginBody(uid), bearer("the-secret"))), 200);
    ASSERT_EQ(status(0, postRequest(kUpdate, updateBody(uid, 7), bearer("the-secret"))), 200);
    EXPECT_EQ(status(1, postRequest(kLogin, loginBody(uid), bearer("a-guess"))), 401);
    EXPECT_EQ(status(1, postRequest(kUpdate, updateBody(uid, 666), bearer("a-guess"))), 401);
    EXPECT_EQ(loginCoins(1, uid, "the-secret"), 7) << "the guess changed nothing";

    // First logins of one id racing through both processes with different secrets: one
    // binding wins, and both processes enforce that one.
    for (int r = 0; r < 20; ++r) {
        const std::string racer = "racer-" + std::to_string(r);
        std::atomic<int> first{0}, second{0};
        std::thread a([&] { first = status(0, postRequest(kLogin, loginBody(racer), bearer("first"))); });
        std::thread b([&] { second = status(1, postRequest(kLogin, loginBody(racer), bearer("second"))); });
        a.join();
        b.join();
        ASSERT_EQ((first == 200) + (second == 200), 1) << racer << ": " << first << " and " << second;
        const std::string winner = first == 200 ? "first" : "second";
        const std::string loser = first == 200 ? "second" : "first";
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(status(i, postRequest(kLogin, loginBody(racer), bearer(winner))), 200) << racer;
            EXPECT_EQ(status(i, postRequest(kUpdate, updateBody(racer, 1), bearer(loser))), 401) << racer;
        }
    }
}

}  // namespace
}  // namespace nock::testing
