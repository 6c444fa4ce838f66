// nock-server as a process: it stops cleanly on SIGTERM, keeps honest clients served and its
// memory flat under a flood of bad requests, and loses no answered save to SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "server/Storage.h"
#include "tests/server/HttpProbe.h"
#include "tests/server/RequestBodies.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TempDir.h"

namespace nock::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

int storedCoins(server::Storage& db, const std::string& uid) {
    const auto row = db.findPlayer(uid);
    if (!row || row->gameinfo.empty()) return -1;
    return json::parse(row->gameinfo)["iCoin"].get<int>();
}

class ServerProcessTest : public ::testing::Test {
  protected:
    std::string db() const { return "sqlite:" + (dir_.path() / "process.db").string(); }
    std::filesystem::path logFile() const { return dir_.path() / "server.log"; }
    std::unique_ptr<ServerProcess> launch(const std::vector<std::string>& flags = {}) {
        auto p = std::make_unique<ServerProcess>(db(), flags, logFile());
        if (!p->ready())
            ADD_FAILURE() << "nock-server did not start (is it built beside the tests?)\n" << p->logTail();
        return p;
    }
    TempDir dir_;
};

// SIGTERM: waiting connections close, a request already under way is finished and answered, and
// the process exits 0.
TEST_F(ServerProcessTest, SigtermFinishesTheRequestUnderWayAndExits) {
    auto server = launch();
    ASSERT_TRUE(server->ready());
    HttpProbe idle(server->port());
    ASSERT_EQ(idle.exchange(postRequest(kLogin, loginBody("term"), bearer("secret")))->status, 200);

    HttpProbe busy(server->port());
    const std::string request = postRequest(kUpdate, updateBody("term", 321), bearer("secret"));
    const size_t half = request.find("\r\n\r\n") + 10;
    ASSERT_TRUE(busy.send(request.substr(0, half)));
    std::this_thread::sleep_for(200ms);  // the server has read the header by now
    server->signal(SIGTERM);
    EXPECT_TRUE(idle.closedWithin(5s));
    ASSERT_TRUE(busy.send(request.substr(half)));
    const auto r = busy.read();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->header("connection"), "close");
    EXPECT_EQ(server->waitExit(15), 0);
    auto storage = server::openStorage(db());
    EXPECT_EQ(storedCoins(*storage, "term"), 321);
}

// One client sends bad requests as fast as it can while 64 honest clients save their records:
// the honest ones are served (at least 99.9 % of their requests) and the server's memory stays
// under twice what it was before the flood. NOCK_FLOOD_SECONDS=30 for the long run.
TEST_F(ServerProcessTest, HonestClientsAreServedThroughAFloodOfBadRequests) {
    const char* env = std::getenv("NOCK_FLOOD_SECONDS");
    const double seconds = env ? std::max(1.0, std::atof(env)) : 3.0;
    // Each honest client reports an action every 40 requests: some hundred a minute, past the
    // per-player action limit in any run longer than a few seconds.
    auto server = launch({"--max-new-ids-per-minute", "0", "--max-actions-per-minute", "0"});
    ASSERT_TRUE(server->ready());
    constexpr int kHonest = 64;
    std::atomic<bool> stop{false};
    std::atomic<long> honestOk{0}, honestFailed{0}, flooded{0};

    auto honest = [&](int c, std::atomic<bool>& done) {
        const std::string uid = "honest-" + std::to_string(c);
        const std::string auth = bearer("secret-" + uid);
        auto probe = std::make_unique<HttpProbe>(server->port());
        for (int n = 0; !done; ++n) {
            const std::string req =
                n == 0        ? postRequest(kLogin, loginBody(uid), auth)
                : n % 40 == 0 ? postRequest("/game/api/game/add",
                                            json{{"uid", uid}, {"type", 5}, {"details", "x"}}.dump(), auth)
                              : postRequest(kUpdate, updateBody(uid, n), auth);
            const auto r = probe->exchange(req);
            if (r && r->status == 200) {
                ++honestOk;
            } else {
                ++honestFailed;
                probe = std::make_unique<HttpProbe>(server->port());
            }
        }
    };
    // Warm up: every honest client logs in and saves for a moment; that is the baseline.
    {
        std::atomic<bool> done{false};
        std::vector<std::thread> warm;
        for (int c = 0; c < kHonest; ++c) warm.emplace_back(honest, c, std::ref(done));
        std::this_thread::sleep_for(1s);
        done = true;
        for (auto& t : warm) t.join();
    }
    const long baselineKiB = server->residentKiB();
    ASSERT_GT(baselineKiB, 0);
    honestOk = 0;
    honestFailed = 0;

    const std::vector<std::string> bad = {
        postRequest(kLogin, "{\"uid\":", bearer("x")),
        postRequest(kLogin, loginBody(std::string(60000, 'u')), bearer("x")),
        postRequest(kLogin, loginBody("honest-1") + std::string(1, '\0') + "garbage", bearer("x")),
        postRequest(kUpdate, updateBody("honest-1", 666), bearer("not-the-secret")),
        "POST " + kLogin + " HTTP/1.1\r\nContent-Length: 104857600\r\n\r\n",
        "POST " + kLogin + " HTTP/1.1\r\n" + std::string(9000, 'h') + "\r\n\r\n",
        "NOT HTTP AT ALL\r\n\r\n",
        "POST " + kLogin + " HTTP/1.1\r\nHost: x\r\n\r\n{}",
        "POST " + kUpdate + " HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n20000\r\n" +
            std::string(0x20000, 'c'),
    };
    // The flooding client keeps four connections busy, each sending the next bad request the
    // moment the last one is answered.
    std::vector<std::thread> flood;
    for (int f = 0; f < 4; ++f) {
        flood.emplace_back([&, f] {
            auto probe = std::make_unique<HttpProbe>(server->port());
            for (size_t i = static_cast<size_t>(f); !stop; ++i) {
                const auto r = probe->exchange(bad[i % bad.size()]);
                ++flooded;
                if (!r || r->header("connection") == "close")
                    probe = std::make_unique<HttpProbe>(server->port());
            }
        });
    }
    std::vector<std::thread> clients;
    for (int c = 0; c < kHonest; ++c) clients.emplace_back(honest, c, std::ref(stop));
    long peakKiB = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        peakKiB = std::max(peakKiB, server->residentKiB());
        std::this_thread::sleep_for(50ms);
    }
    stop = true;
    for (auto& t : flood) t.join();
    for (auto& t : clients) t.join();

    const long total = honestOk + honestFailed;
    RecordProperty("honest_requests", std::to_string(total));
    RecordProperty("bad_requests", std::to_string(flooded.load()));
    ASSERT_GT(total, kHonest);
    EXPECT_GT(flooded, static_cast<long>(bad.size()));
    std::printf("flood: %ld bad requests, %ld honest (%ld failed), memory %ld KiB before, %ld KiB at most\n",
                flooded.load(), total, honestFailed.load(), baselineKiB, peakKiB);
    EXPECT_GE(static_cast<double>(honestOk) / static_cast<double>(total), 0.999)
        << honestFailed << " of " << total << " honest requests failed";
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine, so the server's size says nothing here.
    (void)peakKiB;
#else
    EXPECT_LT(peakKiB, 2 * baselineKiB) << "baseline " << baselineKiB << " KiB";
#endif
    auto storage = server::openStorage(db());
    EXPECT_NE(storedCoins(*storage, "honest-1"), 666);
}

std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// Ten times: clients save concurrently and the server is killed at a random moment. Every save
// that was answered 200 is there after the restart (or the one sent after it, if that landed
// before the kill), and the database passes its integrity check.
TEST_F(ServerProcessTest, AnsweredSavesSurviveSigkill) {
    constexpr int kClients = 8;
    std::mt19937 random(20261224);
    std::vector<int> acked(kClients, 0);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto server = launch({"--max-new-ids-per-minute", "0"});
        ASSERT_TRUE(server->ready());
        std::vector<int> sent(kClients, 0);
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                const std::string uid = "saver-" + std::to_string(c);
                HttpProbe probe(server->port());
                auto r = probe.exchange(postRequest(kLogin, loginBody(uid), bearer("secret-" + uid)));
                if (!r || r->status != 200) return;
                for (int n = acked[c] + 1;; ++n) {
                    sent[c] = n;
                    r = probe.exchange(postRequest(kUpdate, updateBody(uid, n), bearer("secret-" + uid)));
                    if (!r || r->status != 200) return;
                    acked[c] = n;
                }
            });
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution(50, 400)(random)));
        server->signal(SIGKILL);
        for (auto& t : clients) t.join();
        server.reset();

        EXPECT_EQ(integrityCheck(dir_.path() / "process.db"), "ok");
        auto storage = server::openStorage(db());
        for (int c = 0; c < kClients; ++c) {
            const int stored = storedCoins(*storage, "saver-" + std::to_string(c));
            if (acked[c] == 0 && stored == -1) continue;  // nothing answered, nothing required
            EXPECT_TRUE(stored == acked[c] || stored == sent[c])
                << "client " << c << ": stored " << stored << ", answered " << acked[c] << ", sent "
                << sent[c];
            acked[c] = std::max(acked[c], stored);
        }
    }
}

}  // namespace
}  // namespace nock::testing
