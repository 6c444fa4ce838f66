// nock-server on PostgreSQL under crashes, with 200 accounts saving at once: the server killed
// with SIGKILL at random moments and started again on the same database, and the database
// server itself crashed (pg_ctl stop -m immediate) and started again. Every save answered 200
// is there afterwards, and the server serves again within seconds of its database coming back.
// NOCK_PG_KILLS and NOCK_PG_CRASHES raise the rounds for the long run.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "tests/server/PostgresCluster.h"
#include "tests/server/SaveLedger.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TempDir.h"

namespace nock::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kAccounts = 200;
constexpr int kThreads = 16;
// Seconds from the database's restart to the first save answered again. The pool finds its
// dead connections on their next use; this is a bound, not a goal.
constexpr double kServesAgainSeconds = 10.0;

int rounds(const char* env, int normal) {
    const char* value = std::getenv(env);
    return value ? std::max(1, std::atoi(value)) : normal;
}

class PostgresKill : public ::testing::Test {
  protected:
    void start(bool durable) {
        cluster_ = std::make_unique<PostgresCluster>(durable);
        if (cluster_->userMissing()) GTEST_SKIP() << "PostgreSQL skipped: " << cluster_->reason();
        ASSERT_TRUE(cluster_->available()) << cluster_->reason();
    }
    std::unique_ptr<ServerProcess> launch() {
        auto p =
            std::make_unique<ServerProcess>(cluster_->url(), kNoWriteBudgets, dir_.path() / "server.log");
        if (!p->ready()) ADD_FAILURE() << "nock-server did not start on PostgreSQL:\n" << p->logTail();
        return p;
    }
    // Waits until `n` more saves have been answered, or a while.
    static void waitForAnswers(const SaveLedger& ledger, long n) {
        const long target = ledger.answered() + n;
        const auto guard = Clock::now() + 30s;
        while (ledger.answered() < target && Clock::now() < guard) std::this_thread::sleep_for(5ms);
    }

    TempDir dir_;
    std::unique_ptr<PostgresCluster> cluster_;
};

TEST_F(PostgresKill, AnsweredSavesSurviveSigkillOfTheServer) {
    start(false);  // the database stays up: its own durability is not what is tried here
    const int kills = rounds("NOCK_PG_KILLS", 10);
    std::mt19937 random(20261224);
    SaveLedger ledger(kAccounts, kThreads);
    long answeredBefore = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        auto server = launch();
        ASSERT_TRUE(server->ready());
        const int port = server->port();
        ledger.start([port] { return port; }, false);
        // After the logins, somewhere among the saves.
        waitForAnswers(ledger, kAccounts + std::uniform_int_distribution(0, 2000)(random));
        server->signal(SIGKILL);
        ledger.stop();
        server.reset();
        auto db = server::openStorage(cluster_->url(), 1);
        EXPECT_EQ(ledger.check(*db), "");
    }
    answeredBefore = ledger.answered();
    std::printf("postgres sigkill: %d kills, %ld saves answered, %ld failed at the kills\n", kills,
                answeredBefore, ledger.failed());
    EXPECT_GT(answeredBefore, static_cast<long>(kills) * kAccounts);
}

TEST_F(PostgresKill, AnsweredSavesSurviveACrashOfTheDatabase) {
    start(true);  // a crash must not lose a commit: the database writes its log as it should
    const int crashes = rounds("NOCK_PG_CRASHES", 2);
    std::mt19937 random(20261225);
    auto server = launch();
    ASSERT_TRUE(server->ready());
    const int port = server->port();
    SaveLedger ledger(kAccounts, kThreads);
    double slowest = 0.0;
    for (int round = 0; round < crashes; ++round) {
        SCOPED_TRACE("crash " + std::to_string(round + 1));
        ledger.start([port] { return port; }, true);
        waitForAnswers(ledger, kAccounts + std::uniform_int_distribution(0, 2000)(random));
        ASSERT_TRUE(cluster_->crash());
        std::this_thread::sleep_for(200ms);  // the server meets the dead database
        ledger.stop();
        ASSERT_TRUE(cluster_->restart());
        {
            auto db = server::openStorage(cluster_->url(), 1);
            EXPECT_EQ(ledger.check(*db), "");
        }
        // The same server process, not restarted, takes saves again.
        const auto back = Clock::now();
        const long before = ledger.answered();
        ledger.start([port] { return port; }, true);
        while (ledger.answered() == before && Clock::now() - back < 30s) std::this_thread::sleep_for(5ms);
        const double took = std::chrono::duration<double>(Clock::now() - back).count();
        slowest = std::max(slowest, took);
        EXPECT_LT(took, kServesAgainSeconds) << "the server did not serve again after the database came back";
        ledger.stop();
    }
    auto db = server::openStorage(cluster_->url(), 1);
    EXPECT_EQ(ledger.check(*db), "");
    std::printf(
        "postgres crash: %d crashes, %ld saves answered, %ld failed, serving again after %.2f s at most\n",
        crashes, ledger.answered(), ledger.failed(), slowest);
}

}  // namespace
}  // namespace nock::testing
