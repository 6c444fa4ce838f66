// nock-server under concurrent update load on loopback, side by side with the same durable
// update made by calling the storage directly from as many threads (the same group commit, no
// HTTP), which is the limit the server can approach. The peer comparison is bench_server_peer.
// Each case runs for a fixed time; the counters are saves per second and the p99 latency, and
// the end of the run prints the server-to-direct ratios.
//
//   bench_server_load [--benchmark_filter=...]      (NOCK_BENCH_SECONDS=3: longer rounds)
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/LoadKit.h"
#include "bench/common/RawConnection.h"
#include "game/data/ServerMessages.h"
#include "game/data/ThePlayerData.h"
#include "server/GameServer.h"
#include "tests/server/Loopback.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/TempDir.h"

// Measures durable saves per second and p99 latency twice over, through a spawned nock-server and
// through direct storage calls, and also how honest clients fare while others misbehave. Each case
// gets a database spec, starts a server on it as a child process, logs its clients in one by one
// and only then lets runLoad time the updates. The saves cases leave their medians in a shared
// map, which the table at the end reads once all benchmarks are done. Errors travel back as text
// through a pointer, and an empty text means the round is good.
extern char** environ;

namespace {

using bench::LoadResult;
using bench::median;
using bench::percentile;
using bench::runLoad;

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

enum class Backend { Sqlite, Postgres };

const char* name(Backend b) {
    return b == Backend::Sqlite ? "sqlite" : "postgresql";
}

// Unset gives 1 second. Anything below 0.25 is raised to 0.25, and so is text that is no number,
// since atof turns that into 0.
double loadSeconds() {
    const char* s = std::getenv("NOCK_BENCH_SECONDS");
    return s ? std::max(0.25, std::atof(s)) : 1.0;
}

// A record of a player some hours in: a few items owned, supports stocked.
std::string recordText(const std::string& uid, int coins) {
    ThePlayerData r;
    r.uid = uid;
    // Callers pass the save's running number here, so a client's successive saves carry different
    // records.
    r.iCoin = coins;
    r.iCampaint_CurrentLevel = 23;
    r.iCampaint_HighScore = 4120;
    for (auto w : {TheEnumManager::WEAPON::weapon_defaul, TheEnumManager::WEAPON::weapon_2,
                   TheEnumManager::WEAPON::weapon_3}) {
        r.SetItemActive(w, true);
    }
    r.SetSupport(TheEnumManager::SUPPORT::supper_arrow, 3);
    r.SetSupport(TheEnumManager::SUPPORT::freeze, 2);
    return r.ToJson();
}

// ---- the two databases ------------------------------------------------------------------

struct Databases {
    nock::testing::TempDir dir;
    std::unique_ptr<nock::testing::PostgresCluster> cluster;
    int sqliteRuns = 0;

    // Returns an empty string when PostgreSQL can't be had, and callers must check for that before
    // opening anything.
    std::string spec(Backend b) {
        if (b == Backend::Sqlite) {
            // A fresh file per case, so no case inherits another's WAL.
            return "sqlite:" + (dir.path() / ("load-" + std::to_string(sqliteRuns++) + ".db")).string();
        }
        // Started at the first PostgreSQL case and then kept, so a run filtered down to SQLite
        // never pays for a cluster. Later cases only reset the schema.
        if (!cluster) cluster = std::make_unique<nock::testing::PostgresCluster>(/*durable=*/true);
        if (!cluster->available()) return {};
        cluster->resetSchema();
        return cluster->url();
    }
};

Databases& databases() {
    static Databases d;
    return d;
}

// One kept-alive connection to the server, as a game client holds.
class Client {
  public:
    Client(int port, const std::string& secret) : base_("http://127.0.0.1:" + std::to_string(port)) {
        // The first curl_easy_init also sets up libcurl's global state. Clients are made one after
        // another on the benchmark's thread, before any load thread starts.
        curl_ = curl_easy_init();
        headers_ = curl_slist_append(headers_, "Content-Type: application/json");
        // An empty value removes the header. With it, libcurl may hold back a larger body while it
        // waits for a 100 Continue, and that wait would count as latency.
        headers_ = curl_slist_append(headers_, "Expect:");
        if (!secret.empty())
            headers_ = curl_slist_append(headers_, ("Authorization: Bearer " + secret).c_str());
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(curl_, CURLOPT_TCP_NODELAY, 1L);
        // Keeps libcurl from using signals for its timeouts, which doesn't go together with many
        // threads.
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, 30000L);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collect);
        // libcurl keeps this pointer into the object, so a Client has to stay where it was built;
        // the callers hold theirs by unique_ptr.
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer_);
    }
    ~Client() {
        curl_slist_free_all(headers_);
        curl_easy_cleanup(curl_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The HTTP status, or 0 when no answer came.
    long post(const std::string& path, const std::string& body) {
        // The handle and the answer buffer are reused by each call, so a Client serves one thread
        // at a time. Reusing the handle is also what keeps the connection alive between posts.
        answer_.clear();
        const std::string url = base_ + path;
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        // libcurl doesn't copy the body. That is enough here because the transfer ends before post
        // returns.
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        if (curl_easy_perform(curl_) != CURLE_OK) return 0;
        long status = 0;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

  private:
    static size_t collect(char* data, size_t size, size_t n, void* out) {
        static_cast<std::string*>(out)->append(data, size * n);
        // Any other number than the bytes offered would make libcurl abort the transfer.
        return size * n;
    }
    std::string base_;
    CURL* curl_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string answer_;
};

// ---- nock-server as its own process -------------------------------------------------------

class ServerProcess {
  public:
    ServerProcess(const std::string& db, int threads, const std::vector<std::string>& flags = {}) {
        const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "nock-server";
        // Leaves pid_ at 0, so running() is false and the caller reports the missing program.
        if (!fs::exists(exe)) return;
        port_ = nock::testing::freeLoopbackPort();
        std::vector<std::string> args = {
            exe.string(),           "--listen", "127.0.0.1:" + std::to_string(port_), "--db", db, "--threads",
            std::to_string(threads)};
        args.insert(args.end(), flags.begin(), flags.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of args, so args must not change between here and
        // the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Its log line per refused request would drown the report.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        // The pid isn't defined after a failed spawn, so it is set back to 0 for running() and the
        // destructor.
        if (posix_spawn(&pid_, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&quiet);
        // Ready once it answers.
        Client probe(port_, "");
        for (int i = 0; i < 500 && pid_ > 0; ++i) {
            // Any HTTP status counts as an answer, even an error; only 0 means nobody is listening
            // yet. The pauses add up to 5 s at most. If no answer comes the object still says it
            // is running, and the first login then fails.
            if (probe.post("/healthz", "") != 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~ServerProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        // Waits until the process is really gone, so the next round's direct saves don't share the
        // database with a server that is still shutting down.
        waitpid(pid_, &status, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool running() const { return pid_ > 0; }
    int port() const { return port_; }

  private:
    pid_t pid_ = 0;
    int port_ = 0;
};

// ---- the cases ----------------------------------------------------------------------------

struct Measured {
    double savesPerSecond = 0;
    double p99 = 0;
};

Measured measure(const LoadResult& r) {
    // The number of latencies is the number of calls made: 3000 of them in 1.5 s are 2000 per
    // second. Failed calls would count too, which is why BM_Saves checks for failures first.
    return {static_cast<double>(r.latenciesMs.size()) / r.seconds, percentile(r.latenciesMs, 0.99)};
}

struct Side {
    Measured server, direct;
};
// Only cases that ran to the end get an entry. The key's order is also the table's: SQLite before
// PostgreSQL, then fewer clients before more.
std::map<std::pair<Backend, int>, Side>& results() {
    static std::map<std::pair<Backend, int>, Side> r;
    return r;
}

LoadResult serverLoad(const std::string& db, int clients, std::string* error) {
    // Declared before the connections, so on every return those close first and the server gets
    // its SIGTERM afterwards. It has a thread for each client, and at least 2.
    ServerProcess server(db, std::max(clients, 2));
    if (!server.running()) {
        *error = "nock-server not found next to this program";
        return {};
    }
    std::vector<std::unique_ptr<Client>> conns;
    std::vector<std::string> uids;
    for (int c = 0; c < clients; ++c) {
        auto client = std::make_unique<Client>(server.port(), "secret-" + std::to_string(c));
        const std::string uid = "server-" + std::to_string(c);
        // Logins are done before runLoad starts, so they aren't part of the measured time.
        if (client->post("/game/api/user/login", LoginUserEntity{1, 1, uid}.ToJson()) != 200) {
            *error = "login failed";
            return {};
        }
        conns.push_back(std::move(client));
        uids.push_back(uid);
    }
    return runLoad(clients, loadSeconds(), [&](int w, int n) {
        // The record is built inside the timed call, as on the direct side, so its cost weighs on
        // both.
        const std::string body = UpdateUserEntity{uids[w], recordText(uids[w], n)}.ToJson();
        return conns[w]->post("/game/api/user/updateGameinfo", body) == 200;
    });
}

LoadResult directLoad(nock::server::Storage& storage, int clients) {
    std::vector<int64_t> ids;
    std::vector<std::string> uids;
    for (int c = 0; c < clients; ++c) {
        // The prefix differs from the server side's, so the two sides update different players in
        // the one database.
        uids.push_back("direct-" + std::to_string(c));
        ids.push_back(storage.findOrCreatePlayer(uids.back(), "hash", "", 1).id);
    }
    return runLoad(clients, loadSeconds(), [&](int w, int n) {
        // What the server's workers call for an update, without the HTTP around it.
        return storage.updateGameinfo(ids[w], recordText(uids[w], n), n);
    });
}

// Direct and server rounds alternate, so a disk or a neighbour that slows down for a moment
// hits both sides alike; each side reports its median round.
void BM_Saves(benchmark::State& state, Backend backend) {
    // The heading in printRatios says "median of 3" in plain text and has to change with this.
    constexpr int kRounds = 3;
    const int clients = static_cast<int>(state.range(0));
    const std::string db = databases().spec(backend);
    if (db.empty()) {
        // Only the PostgreSQL branch of spec returns an empty text, and it makes the cluster
        // first, so the pointer is set here.
        state.SkipWithError(("PostgreSQL cluster unavailable: " + databases().cluster->reason()).c_str());
        return;
    }
    for (auto _ : state) {
        auto storage = nock::server::openStorage(db, clients);
        std::vector<double> serverRate, serverP99, directRate, directP99;
        double seconds = 0;
        for (int round = 0; round < kRounds; ++round) {
            const LoadResult direct = directLoad(*storage, clients);
            std::string error;
            const LoadResult server = serverLoad(db, clients, &error);
            // One failed save drops the whole case, since a rate that includes refused saves can't
            // be compared.
            if (!error.empty() || server.failures > 0 || direct.failures > 0) {
                state.SkipWithError(error.empty() ? "some saves failed" : error.c_str());
                return;
            }
            const Measured d = measure(direct), s = measure(server);
            directRate.push_back(d.savesPerSecond);
            directP99.push_back(d.p99);
            serverRate.push_back(s.savesPerSecond);
            serverP99.push_back(s.p99);
            // Only the server's rounds go into the reported time; the direct side shows in the
            // counters alone.
            seconds += server.seconds;
        }
        state.SetIterationTime(seconds);
        Side side{{median(serverRate), median(serverP99)}, {median(directRate), median(directP99)}};
        results()[{backend, clients}] = side;
        state.counters["server_saves_per_s"] = side.server.savesPerSecond;
        state.counters["server_p99_ms"] = side.server.p99;
        state.counters["direct_saves_per_s"] = side.direct.savesPerSecond;
        state.counters["direct_p99_ms"] = side.direct.p99;
        state.counters["ratio"] = side.server.savesPerSecond / side.direct.savesPerSecond;
    }
}

// ---- honest clients under pressure --------------------------------------------------------

enum class Pressure { Flood, Slow };

const char* name(Pressure p) {
    return p == Pressure::Flood ? "flood" : "slow";
}

// Sent in turn by the flood. Among them are JSON cut off after 7 bytes, a length of 100 MiB with
// no body behind it, a header line of 9000 letters, a line that isn't HTTP, and a chunk of 0x20000
// = 131072 bytes without the closing chunk.
std::vector<std::string> badRequests() {
    const std::string login = "POST /game/api/user/login HTTP/1.1\r\nHost: x\r\n";
    const std::string uid(60000, 'u');
    return {
        login + "Content-Length: 7\r\n\r\n{\"uid\":",
        login + "Content-Length: " + std::to_string(uid.size() + 8) + "\r\n\r\n{\"uid\":\"" + uid + "\"}",
        login + "Content-Length: 104857600\r\n\r\n",
        login + std::string(9000, 'h') + "\r\n\r\n",
        "NOT HTTP\r\n\r\n",
        login + "\r\n{}",
        login + "Transfer-Encoding: chunked\r\n\r\n20000\r\n" + std::string(0x20000, 'c'),
    };
}

// The saves of `clients` honest players while one client floods the server with bad requests,
// or while 64 connections dribble their headers a byte at a time beside 64 idle ones.
LoadResult pressuredLoad(const std::string& db, int clients, Pressure pressure, long* misbehaved,
                         std::string* error) {
    // The thread count stays at 8 however many clients there are, so the honest clients and the
    // misbehaving one compete for the same few threads.
    ServerProcess server(db, 8, {"--max-new-ids-per-minute", "0"});
    if (!server.running()) {
        *error = "nock-server not found next to this program";
        return {};
    }
    std::vector<std::unique_ptr<Client>> conns;
    std::vector<std::string> uids;
    for (int c = 0; c < clients; ++c) {
        conns.push_back(std::make_unique<Client>(server.port(), "secret-" + std::to_string(c)));
        uids.push_back("pressed-" + std::to_string(c));
        if (conns.back()->post("/game/api/user/login", LoginUserEntity{1, 1, uids.back()}.ToJson()) != 200) {
            *error = "login failed";
            return {};
        }
    }
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    // Uses stop, sent and server by reference, and a thread destroyed before its join ends the
    // program. So nothing may return between here and the join.
    std::thread bad([&] {
        if (pressure == Pressure::Flood) {
            const auto requests = badRequests();
            auto conn = std::make_unique<RawConnection>(server.port());
            for (size_t i = 0; !stop; ++i) {
                // drain waits for an answer, for a close or for one second, so the flood is one
                // request at a time. A failed send or a closed connection leads to a new
                // connection, which keeps the flood going.
                const bool alive = conn->send(requests[i % requests.size()]) && conn->drain();
                ++sent;
                if (!alive) conn = std::make_unique<RawConnection>(server.port());
            }
            return;
        }
        // The idle ones send nothing. Holding them here keeps them open until the thread ends.
        std::vector<std::unique_ptr<RawConnection>> idle, slow;
        for (int i = 0; i < 64; ++i) {
            idle.push_back(std::make_unique<RawConnection>(server.port()));
            slow.push_back(std::make_unique<RawConnection>(server.port()));
            slow.back()->send("POST /game/api/user/login HTTP/1.1\r\n");
        }
        while (!stop) {
            // Adds 1 for a byte sent and 0 for a connection the server has closed, which isn't
            // opened again. With 64 connections and a pause of 100 ms that is at most 640 bytes
            // per second.
            for (auto& c : slow) sent += c->send("X");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    LoadResult result = runLoad(clients, loadSeconds(), [&](int w, int n) {
        return conns[w]->post("/game/api/user/updateGameinfo",
                              UpdateUserEntity{uids[w], recordText(uids[w], n)}.ToJson()) == 200;
    });
    // Must be set before the join, or the loop would never end. After the join the count in sent
    // no longer moves.
    stop = true;
    bad.join();
    *misbehaved = sent;
    return result;
}

void BM_Pressure(benchmark::State& state, Pressure pressure) {
    const int clients = static_cast<int>(state.range(0));
    const std::string db = databases().spec(Backend::Sqlite);
    for (auto _ : state) {
        long misbehaved = 0;
        std::string error;
        const LoadResult r = pressuredLoad(db, clients, pressure, &misbehaved, &error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(r.seconds);
        const double total = static_cast<double>(r.latenciesMs.size());
        state.counters["honest_saves_per_s"] = total / r.seconds;
        state.counters["honest_p99_ms"] = percentile(r.latenciesMs, 0.99);
        // Failed saves don't stop this case as they do in BM_Saves; they are the result. 10
        // failures in 1000 calls give 0.99, and no calls at all give 0.
        state.counters["honest_success"] = total > 0 ? (total - r.failures) / total : 0;
        state.counters[pressure == Pressure::Flood ? "bad_requests_per_s" : "slow_bytes_per_s"] =
            static_cast<double>(misbehaved) / r.seconds;
    }
}

// A case times its own rounds, so both groups are registered with one iteration and manual time;
// otherwise the library would repeat them until it was satisfied with the duration.
void registerAll() {
    for (Pressure p : {Pressure::Flood, Pressure::Slow}) {
        const std::string label = std::string("pressure/") + name(p);
        benchmark::RegisterBenchmark(label.c_str(), BM_Pressure, p)
            ->ArgName("clients")
            ->Arg(64)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
    for (Backend b : {Backend::Sqlite, Backend::Postgres}) {
        const std::string label = std::string("saves/") + name(b);
        benchmark::RegisterBenchmark(label.c_str(), BM_Saves, b)
            ->ArgName("clients")
            ->Arg(1)
            ->Arg(8)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
}

void printRatios() {
    std::printf(
        "\nnock-server against the direct durable update (same backend, same clients, median of 3):\n");
    std::printf("%-11s %7s %14s %14s %7s %12s %12s\n", "backend", "clients", "server saves/s",
                "direct saves/s", "ratio", "server p99", "direct p99");
    // Skipped or filtered cases have no row, so a run of the pressure cases alone prints just the
    // headings.
    for (const auto& [k, side] : results()) {
        std::printf("%-11s %7d %14.0f %14.0f %7.2f %9.2f ms %9.2f ms\n", name(k.first), k.second,
                    side.server.savesPerSecond, side.direct.savesPerSecond,
                    side.server.savesPerSecond / side.direct.savesPerSecond, side.server.p99,
                    side.direct.p99);
    }
    std::printf("(data in %s)\n", databases().dir.path().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // The cases exist only once this has run, so it has to come before RunSpecifiedBenchmarks.
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
