// nock-server side by side with the peer (bench/peer: the same endpoints written the ordinary way
// in Node), both on SQLite files in one folder on disk, durable on every answered save. Each round
// runs both sides one after the other (the first side alternating), and each figure is the median
// of its rounds.
//
//   bench_server_peer --peer DIR [--data DIR] [--repeats 5] [--seconds 2] [--idle-repeats 3]
//                     [--idle-seconds 20]
// DIR holds server.js and its installed node_modules. Prints one "ROW<TAB>..." line per figure
// (what bench/run-all puts in its table) and the same as plain text.
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/LoadKit.h"
#include "bench/common/RawConnection.h"
#include "game/data/ServerMessages.h"
#include "game/data/ThePlayerData.h"
#include "tests/common/ResidentMemory.h"
#include "tests/server/Loopback.h"

// Process hands this to posix_spawnp, so a spawned server gets the same environment as the
// benchmark.
extern char** environ;

namespace {

using bench::LoadResult;
using bench::median;
using bench::percentile;
using bench::runLoad;

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// ---- settings -----------------------------------------------------------------------------

struct Settings {
    // Stays empty when --peer is not given; main then prints the usage line and returns 2.
    std::string peerDir;
    fs::path data;
    int repeats = 5;
    double seconds = 2;
    int idleRepeats = 3;
    // parse keeps this at 2 or more, so a game client whose first save is put off by up to 1999 ms
    // still makes one within the run.
    double idleSeconds = 20;
    // Also the divisor for the memory per connection, which is why parse never lets it fall below
    // 1.
    int idleConnections = 1000;
    int gameClients = 64;
};

// Arguments are read in pairs of flag and value: an unknown flag is skipped together with its
// value, and a last flag without a value is not looked at. Text that is no number reads as 0 and
// is then lifted to the minimum, so "--repeats x" gives 1 round.
Settings parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--peer")
            s.peerDir = v;
        else if (k == "--data")
            s.data = v;
        else if (k == "--repeats")
            s.repeats = std::max(1, std::atoi(v.c_str()));
        else if (k == "--seconds")
            s.seconds = std::max(0.25, std::atof(v.c_str()));
        else if (k == "--idle-repeats")
            s.idleRepeats = std::max(1, std::atoi(v.c_str()));
        else if (k == "--idle-seconds")
            s.idleSeconds = std::max(2.0, std::atof(v.c_str()));
        else if (k == "--idle-connections")
            s.idleConnections = std::max(1, std::atoi(v.c_str()));
    }
    // mkdtemp writes the folder's real name over the X's, so the pattern has to be a writable
    // array and not a pointer to a literal.
    if (s.data.empty()) {
        char pattern[] = "/tmp/nock-bench-XXXXXX";
        s.data = mkdtemp(pattern);
    }
    fs::create_directories(s.data);
    return s;
}

// The record of a player some weeks in (about 1.4 KB): most items owned, every support stocked.
std::string recordText(const std::string& uid, int coins) {
    using E = TheEnumManager;
    ThePlayerData r;
    r.uid = uid;
    // The callers vary this value from save to save, so successive records of a player differ in
    // content while keeping about the same size.
    r.iCoin = coins;
    r.iCampaint_CurrentLevel = 23;
    r.iCampaint_HighScore = 4120;
    r.iNightmare_CurrentLevel = 7;
    for (int i = 0; i <= 9; ++i) r.SetItemActive(static_cast<E::WEAPON>(i), true);
    for (int i = 1; i <= 6; ++i) r.SetItemActive(static_cast<E::SHIELD>(i), true);
    for (int i = 1; i <= 6; ++i) r.SetItemActive(static_cast<E::HAT>(i), true);
    for (int i = 1; i <= 5; ++i) r.SetItemActive(static_cast<E::ARMOR>(i), true);
    // Stocks run from 3 for support 0 up to 6 for support 3.
    for (int i = 0; i <= 3; ++i) r.SetSupport(static_cast<E::SUPPORT>(i), 3 + i);
    return r.ToJson();
}

// Reads the status file Linux keeps under /proc for a running process, so the pid must belong to a
// server that is still up.
long rssKiB(pid_t pid) {
    return nock::testing::residentKiBFrom("/proc/" + std::to_string(pid) + "/status");
}

// ---- the two servers ----------------------------------------------------------------------

// One kept-alive connection, as a game client holds.
class Client {
  public:
    Client(int port, const std::string& secret) : base_("http://127.0.0.1:" + std::to_string(port)) {
        curl_ = curl_easy_init();
        headers_ = curl_slist_append(headers_, "Content-Type: application/json");
        // A header name with nothing after the colon tells libcurl to leave that header out.
        // Otherwise it may send "Expect: 100-continue" with a larger body and wait for the
        // go-ahead, which would be counted as server latency.
        headers_ = curl_slist_append(headers_, "Expect:");
        headers_ = curl_slist_append(headers_, ("Authorization: Bearer " + secret).c_str());
        // libcurl keeps the pointer and makes no copy of the list, so headers_ is freed only in
        // the destructor, after the last request.
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(curl_, CURLOPT_TCP_NODELAY, 1L);
        // Clients run on several threads at once, so libcurl must not use signals for its
        // timeouts.
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        // A request that hangs ends after 30 s as a failure (status 0) and does not hold up its
        // thread for good.
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, 30000L);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collect);
        // The handle now points into this object, so a Client must stay at one address: copying is
        // deleted and the lists hold clients through unique_ptr.
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer_);
    }
    ~Client() {
        curl_slist_free_all(headers_);
        curl_easy_cleanup(curl_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The HTTP status, or 0 when no answer came.
    long request(const std::string& path, const std::string* body) {
        answer_.clear();
        const std::string url = base_ + path;
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        // libcurl reads the body straight from the caller's string, which therefore has to live
        // until curl_easy_perform returns. The size is passed separately, so the length does not
        // depend on a terminating zero.
        if (body) {
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body->data());
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        } else {
            // Options stay set between requests on a handle, so this switches it back to GET after
            // an earlier POST.
            curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
        }
        // Refused connections and timeouts both end here as 0, which fails the callers' comparison
        // with 200 like any other bad status.
        if (curl_easy_perform(curl_) != CURLE_OK) return 0;
        long status = 0;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }
    long post(const std::string& path, const std::string& body) { return request(path, &body); }
    const std::string& answer() const { return answer_; }

  private:
    // Static because libcurl calls it as a plain C function. One answer may arrive in several
    // pieces, hence the append; returning a count other than the one received would make libcurl
    // abort the transfer.
    static size_t collect(char* data, size_t size, size_t n, void* out) {
        static_cast<std::string*>(out)->append(data, size * n);
        return size * n;
    }
    std::string base_;
    CURL* curl_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string answer_;
};

// Ties a child process to a scope: the constructor starts it, the destructor asks it to stop and
// waits until it is gone.
class Process {
  public:
    explicit Process(std::vector<std::string> args) {
        // The pointers refer to the strings in args, taken by value so that they are writable and
        // outlive the spawn call. The list must end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        // Only the child's stderr is silenced; its stdout remains the one this program prints its
        // rows to.
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        // A pid of 0 marks that nothing was started. The destructor must skip it, since kill with
        // pid 0 would signal this program's whole process group.
        if (posix_spawnp(&pid_, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&quiet);
    }
    ~Process() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        // Waiting for the exit means the server has let go of its database and memory before the
        // next one is started.
        waitpid(pid_, &status, 0);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = 0;
};

enum class Side { Nock, Peer };
// main also builds database file names from this text when it removes old files, so it has to
// agree with the "nock-server.db" and "peer.db" spelled out there.
const char* name(Side s) {
    return s == Side::Nock ? "nock-server" : "peer";
}

// Owns the running server: when this goes out of scope, the process is stopped.
struct Server {
    int port = 0;
    std::unique_ptr<Process> process;
};

// Starts one side on a free port and returns once /healthz answers 200, so the caller can send
// load at once. After 1000 tries with 10 ms pauses, 10 s or more, it gives up and ends the whole
// benchmark.
Server startServer(Side side, const Settings& s, const std::string& db,
                   const std::vector<std::string>& flags) {
    Server server;
    server.port = nock::testing::freeLoopbackPort();
    std::vector<std::string> args;
    if (side == Side::Nock) {
        // The nock-server binary is looked for beside this benchmark's own executable, whatever
        // the current folder is.
        const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "nock-server";
        args = {exe.string(),
                "--listen",
                "127.0.0.1:" + std::to_string(server.port),
                "--db",
                "sqlite:" + db,
                "--max-new-ids-per-minute",
                "0",
                "--max-actions-per-minute",
                "0"};
    } else {
        args = {"node",   (fs::path(s.peerDir) / "server.js").string(),
                "--port", std::to_string(server.port),
                "--db",   db};
    }
    args.insert(args.end(), flags.begin(), flags.end());
    server.process = std::make_unique<Process>(args);
    // While the server is not yet listening, the connection is refused and request gives 0, which
    // just leads to the next try.
    Client probe(server.port, "probe");
    for (int i = 0; i < 1000; ++i) {
        if (probe.request("/healthz", nullptr) == 200) return server;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::fprintf(stderr, "%s did not start\n", name(side));
    std::exit(1);
}

// ---- load ---------------------------------------------------------------------------------

std::vector<std::unique_ptr<Client>> loggedIn(int port, const std::string& prefix, int n,
                                              std::vector<std::string>& uids) {
    // Gives back n logged-in clients and fills uids to match, so uids[c] is the player of
    // clients[c]: the prefix "saver-8-" with n = 8 makes "saver-8-0" to "saver-8-7". A failed
    // login ends the run, because later figures would measure refused saves.
    std::vector<std::unique_ptr<Client>> clients;
    uids.clear();
    for (int c = 0; c < n; ++c) {
        uids.push_back(prefix + std::to_string(c));
        clients.push_back(std::make_unique<Client>(port, "secret-" + uids.back()));
        if (clients.back()->post("/game/api/user/login", LoginUserEntity{1, 1, uids.back()}.ToJson()) !=
            200) {
            std::fprintf(stderr, "login failed on port %d\n", port);
            std::exit(1);
        }
    }
    return clients;
}

// Logins are done before runLoad starts and stay out of the figures. The ids hold the client count
// but not the round, so each round saves over the same players.
LoadResult saves(int port, int clients, double seconds, int round) {
    std::vector<std::string> uids;
    auto conns = loggedIn(port, "saver-" + std::to_string(clients) + "-", clients, uids);
    // Worker w uses only connection w, as a curl handle must not be used by two threads at once.
    return runLoad(clients, seconds, [&](int w, int n) {
        // The coin count makes the saves differ: round 2, request 17 stores 200017.
        const std::string body = UpdateUserEntity{uids[w], recordText(uids[w], round * 100000 + n)}.ToJson();
        return conns[w]->post("/game/api/user/updateGameinfo", body) == 200;
    });
}

// First logins: every request names an id never seen before, so each one is a durable insert.
LoadResult firstLogins(int port, int clients, double seconds, int round) {
    // These clients have sent nothing yet, so each one opens its connection with its first request
    // under load.
    std::vector<std::unique_ptr<Client>> conns;
    for (int c = 0; c < clients; ++c) conns.push_back(std::make_unique<Client>(port, "secret"));
    // Round and client count keep ids apart between calls: "new-2-8-3-15" is round 2, 8 clients,
    // worker 3, request 15.
    const std::string prefix = "new-" + std::to_string(round) + "-" + std::to_string(clients) + "-";
    return runLoad(clients, seconds, [&](int w, int n) {
        const std::string uid = prefix + std::to_string(w) + "-" + std::to_string(n);
        return conns[w]->post("/game/api/user/login", LoginUserEntity{1, 1, uid}.ToJson()) == 200;
    });
}

// What an idle connection asks once, and again at the end to show it is still served.
const std::string kHealthRequest = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";

// idleBeside fills this by position, so the order of the fields matters.
struct IdleResult {
    double p50 = 0, p99 = 0;
    int saves = 0;
    int failures = 0;       // saves that failed and idle connections no longer served
    double kibPerIdle = 0;  // the server's resident memory for each idle connection
};

// `idle` connections stay open beside game-like clients that save every two seconds.
IdleResult idleBeside(int port, pid_t pid, const Settings& s, int round) {
    std::vector<std::string> uids;
    auto conns = loggedIn(port, "game-" + std::to_string(round) + "-", s.gameClients, uids);
    // One save for each game client before the baseline, so that memory the server takes for their
    // first saves is not charged to the idle connections.
    for (int c = 0; c < s.gameClients; ++c) {
        conns[c]->post("/game/api/user/updateGameinfo",
                       UpdateUserEntity{uids[c], recordText(uids[c], 0)}.ToJson());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Read with the game clients already connected, so the later difference covers the idle
    // connections alone.
    const long before = rssKiB(pid);
    std::vector<std::unique_ptr<RawConnection>> idle;
    int failures = 0;
    // All connections are opened and have sent their request before the first answer is read, so
    // the server holds them all together.
    for (int i = 0; i < s.idleConnections; ++i) {
        idle.push_back(std::make_unique<RawConnection>(port));
        idle.back()->send(kHealthRequest);
    }
    for (auto& c : idle) failures += c->answered(5000) ? 0 : 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Taken after the answers, when the server has accepted the connections and served each of
    // them once.
    const long after = rssKiB(pid);

    std::mutex mutex;
    std::vector<double> latencies;
    std::vector<std::thread> threads;
    for (int c = 0; c < s.gameClients; ++c) {
        threads.emplace_back([&, c] {
            // The seed depends only on round and client (round 1, client 5 gives 1005), so both
            // sides get the same start offsets in a round. Offsets of 0 to 1999 ms spread the
            // saves over the two-second period.
            std::mt19937 random(static_cast<unsigned>(round * 1000 + c));
            auto next =
                Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<>(0, 1999)(random));
            const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(s.idleSeconds));
            // The schedule advances by fixed steps and not from the end of the last save, so a
            // slow answer does not thin out the load. With 20 s and an offset of 500 ms the saves
            // fall at 0.5, 2.5 and so on to 18.5 s, 10 in all. Counting starts at 1 because the
            // save before the baseline used 0.
            for (int n = 1; next < end; ++n, next += std::chrono::seconds(2)) {
                std::this_thread::sleep_until(next);
                // The clock starts at the actual send, so time spent behind schedule is not part
                // of the latency.
                const auto t0 = Clock::now();
                const bool ok =
                    conns[c]->post("/game/api/user/updateGameinfo",
                                   UpdateUserEntity{uids[c], recordText(uids[c], n)}.ToJson()) == 200;
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                // Guards latencies and failures, which all threads share. It is taken after the
                // time was measured, so waiting for the lock does not count.
                std::lock_guard lock(mutex);
                latencies.push_back(ms);
                // A failed save adds to the failures, yet its time still goes into the
                // percentiles.
                failures += ok ? 0 : 1;
            }
        });
    }
    for (auto& t : threads) t.join();
    // Asks again on the same connections; a failed send or a missing answer counts as one failure.
    // A connection that also missed its first answer is thus counted twice.
    for (auto& c : idle) failures += c->send(kHealthRequest) && c->answered(5000) ? 0 : 1;
    // The cast keeps fractions in the division: growth of 32500 KiB over 1000 connections gives
    // 32.5.
    return IdleResult{percentile(latencies, 0.5), percentile(latencies, 0.99),
                      static_cast<int>(latencies.size()), failures,
                      static_cast<double>(after - before) / s.idleConnections};
}

// ---- the table ----------------------------------------------------------------------------

struct Figures {
    // One entry per round in each list, while failures adds up over all rounds.
    std::vector<double> rate, p50, p99;
    int failures = 0;
};

// Cells are separated by tabs, so no text passed in may contain one.
void row(const std::string& what, const std::string& nock, const std::string& peer, const std::string& ratio,
         const std::string& target) {
    std::printf("ROW\t%s\t%s\t%s\t%s\t%s\n", what.c_str(), nock.c_str(), peer.c_str(), ratio.c_str(),
                target.c_str());
}

// The format must take exactly one double; a result longer than 63 characters is cut.
std::string fmt(const char* f, double v) {
    char text[64];
    std::snprintf(text, sizeof text, f, v);
    return text;
}

std::string verdict(bool met) {
    return met ? "met" : "NOT met";
}

}  // namespace

int main(int argc, char** argv) {
    const Settings s = parse(argc, argv);
    if (s.peerDir.empty()) {
        std::fprintf(stderr, "usage: bench_server_peer --peer DIR (see bench/run-all)\n");
        return 2;
    }
    // Raises the open-file limit to the highest allowed, since every connection takes a
    // descriptor. It has to come before the servers are started, as they inherit it.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    // Called while there is still a single thread, before the first Client exists.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::printf("# databases in %s; record of %zu bytes\n", s.data.c_str(), recordText("saver-0", 1).size());

    const std::vector<int> levels = {1, 8, 64};
    std::map<std::tuple<std::string, int, Side>, Figures> figures;
    // With a reused --data folder the "new-" ids of an earlier run would already exist, and first
    // logins would no longer be inserts. Removing a file that is not there does nothing.
    for (Side side : {Side::Nock, Side::Peer}) fs::remove(s.data / (std::string(name(side)) + ".db"));
    {
        // Both servers stay up through all rounds, but load goes to one at a time. The enclosing
        // block stops them before the idle measurement begins.
        Server nock = startServer(Side::Nock, s, (s.data / "nock-server.db").string(), {});
        Server peer = startServer(Side::Peer, s, (s.data / "peer.db").string(), {});
        // Until the write-ahead log has reached its steady size a flush also writes the file's
        // new length; both sides get there before anything is measured.
        for (int port : {nock.port, peer.port}) saves(port, 8, 3, -1);
        for (int round = 0; round < s.repeats; ++round) {
            for (int clients : levels) {
                for (const std::string kind : {"saves", "first logins"}) {
                    for (int i = 0; i < 2; ++i) {
                        // Even rounds run Nock first and odd rounds Peer: in round 1 with i = 0
                        // the test is true == false, which picks Peer.
                        const Side side = (i == 0) == (round % 2 == 0) ? Side::Nock : Side::Peer;
                        const int port = side == Side::Nock ? nock.port : peer.port;
                        const LoadResult r = kind == "saves" ? saves(port, clients, s.seconds, round)
                                                             : firstLogins(port, clients, s.seconds, round);
                        Figures& f = figures[{kind, clients, side}];
                        f.rate.push_back(r.perSecond());
                        f.p50.push_back(percentile(r.latenciesMs, 0.5));
                        f.p99.push_back(percentile(r.latenciesMs, 0.99));
                        f.failures += r.failures;
                    }
                }
            }
        }
    }
    for (const std::string kind : {"saves", "first logins"}) {
        for (int clients : levels) {
            const Figures& n = figures[{kind, clients, Side::Nock}];
            const Figures& p = figures[{kind, clients, Side::Peer}];
            // Ratio of the two medians, not the median of per-round ratios. Above 1 means
            // nock-server handles more requests; for p99 below, under 1 means it is the quicker
            // one.
            const double rate = median(n.rate) / median(p.rate);
            const double p99 = median(n.p99) / median(p.p99);
            const std::string label = kind + "/s @" + std::to_string(clients);
            std::string target = "-";
            // Only saves with 8 or more clients have a target. The verdict uses the unrounded
            // ratio, so 2.996 prints as 3.00x and is still NOT met.
            if (kind == "saves" && clients >= 8) target = ">=3x: " + verdict(rate >= 3);
            row(label, fmt("%.0f", median(n.rate)), fmt("%.0f", median(p.rate)), fmt("%.2fx", rate), target);
            target = kind == "saves" && clients >= 8 ? "<=0.5x: " + verdict(p99 <= 0.5) : "-";
            row("  p50 / p99 ms @" + std::to_string(clients),
                fmt("%.2f", median(n.p50)) + " / " + fmt("%.2f", median(n.p99)),
                fmt("%.2f", median(p.p50)) + " / " + fmt("%.2f", median(p.p99)), fmt("%.2fx p99", p99),
                target);
            // The row appears only if either side had a failure.
            if (n.failures + p.failures > 0) {
                row("  failed requests @" + std::to_string(clients), std::to_string(n.failures),
                    std::to_string(p.failures), "-", "-");
            }
        }
    }

    std::map<Side, std::vector<IdleResult>> idle;
    for (int round = 0; round < s.idleRepeats; ++round) {
        for (int i = 0; i < 2; ++i) {
            const Side side = (i == 0) == (round % 2 == 0) ? Side::Nock : Side::Peer;
            const std::string db = (s.data / ("idle-" + std::string(name(side)) + ".db")).string();
            // Each turn gets a new process, stopped at the end of the loop body, so memory is read
            // from a fresh server with the other side not running. The 4096 leaves room for the
            // default 1000 idle and 64 game connections.
            Server server = startServer(
                side, s, db,
                side == Side::Nock
                    ? std::vector<std::string>{"--max-connections", "4096", "--idle-timeout", "300"}
                    : std::vector<std::string>{});
            idle[side].push_back(idleBeside(server.port, server.process->pid(), s, round));
        }
    }
    // field is a pointer to a member of IdleResult; the cast lets integer fields share the same
    // median.
    auto med = [&](Side side, auto field) {
        std::vector<double> v;
        for (const auto& r : idle[side]) v.push_back(static_cast<double>(r.*field));
        return median(v);
    };
    const std::string idleLabel = std::to_string(s.idleConnections) + " idle + " +
                                  std::to_string(s.gameClients) + " clients (save/2 s)";
    const double nockP99 = med(Side::Nock, &IdleResult::p99);
    row(idleLabel + ": save p50 / p99 ms",
        fmt("%.2f", med(Side::Nock, &IdleResult::p50)) + " / " + fmt("%.2f", nockP99),
        fmt("%.2f", med(Side::Peer, &IdleResult::p50)) + " / " +
            fmt("%.2f", med(Side::Peer, &IdleResult::p99)),
        "-", "p99<=50 ms: " + verdict(nockP99 <= 50));
    // Summed and not reduced to a median, so one failure in a single round is enough to miss the
    // target.
    int nockFailed = 0, peerFailed = 0;
    for (const auto& r : idle[Side::Nock]) nockFailed += r.failures;
    for (const auto& r : idle[Side::Peer]) peerFailed += r.failures;
    row("  failed requests (all rounds)", std::to_string(nockFailed), std::to_string(peerFailed), "-",
        "none: " + verdict(nockFailed == 0));
    const double kib = med(Side::Nock, &IdleResult::kibPerIdle);
    row("  server memory per idle connection KiB", fmt("%.1f", kib),
        fmt("%.1f", med(Side::Peer, &IdleResult::kibPerIdle)), "-", "<=64 KiB: " + verdict(kib <= 64));
    curl_global_cleanup();
    // A missed target shows only in the printed rows; the exit code is 0 either way.
    return 0;
}
