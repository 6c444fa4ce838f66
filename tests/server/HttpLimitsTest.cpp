// The HTTP layer against hostile and careless clients: header and body limits, time-outs, the
// connection cap, and honest clients that go on being served beside slow and idle ones.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/GameServer.h"
#include "tests/server/HttpProbe.h"
#include "tests/server/RequestBodies.h"
#include "tests/server/TempDir.h"

namespace nock::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Runs a real GameServer on a loopback port over a SQLite file in a temporary directory and talks
// to it through raw sockets, so that broken, slow and endless requests can be sent byte for byte.
// A test calls start() first, changing options where it needs to, then opens HttpProbe connections
// to port(). Results are judged from the answers, from whether the connection closes, and from the
// server's metrics, storage and log. The log lines arrive through a callback and are kept under a
// mutex.
class HttpLimitsTest : public ::testing::Test {
  protected:
    // Short time-outs, so a test that waits for one waits a moment only.
    void start(const std::function<void(server::ServerOptions&)>& tweak = {}) {
        server::ServerOptions options;
        options.threads = 4;
        options.ioThreads = 2;
        options.http.headerTimeout = 300ms;
        options.http.bodyTimeout = 300ms;
        options.http.idleTimeout = 300ms;
        options.stopGrace = 1s;
        // The callback may run on a server thread while the test reads the lines, so this and
        // log() take the same mutex, and log() hands out a copy.
        options.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        };
        // Runs after the defaults above, so a test can override any of them, and before the server
        // is built, which is when the options are passed in.
        if (tweak) tweak(options);
        server_ = std::make_unique<server::GameServer>(
            server::openStorage("sqlite:" + (dir_.path() / "http.db").string()), options);
        // Port 0 lets the system pick a free port, so tests can run side by side; port() tells
        // which one it was.
        ASSERT_TRUE(server_->start("127.0.0.1", 0));
    }
    int port() const { return server_->port(); }

    // Logs uid in on a connection of its own; true on 200.
    bool login(const std::string& uid) {
        HttpProbe probe(port());
        // Each uid gets a secret of its own, "secret-" and the uid, which a later request for the
        // same player has to repeat.
        const auto r = probe.exchange(postRequest(kLogin, loginBody(uid), bearer("secret-" + uid)));
        return r && r->status == 200;
    }
    std::vector<std::string> log() {
        std::lock_guard lock(logMutex_);
        return log_;
    }

    // Declared before server_, so the directory outlives the server that has its database open
    // there.
    TempDir dir_;
    std::unique_ptr<server::GameServer> server_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

// The stream closes the socket the moment a deadline passes and the server counts it just
// after, so a client may see the close first: wait a moment for the count.
bool eventually(const std::function<bool()>& done) {
    // Up to 500 waits of 10 ms, about five seconds in all. It ends at once when the condition
    // holds, so only a failing test takes that long.
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(10ms);
    return done();
}

// headerLines(2, 1) gives "X-F0: v\r\nX-F1: v\r\n". The blank line that ends a header is left to
// the caller, who can add more fields first.
std::string headerLines(int count, size_t valueBytes = 8) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "X-F" + std::to_string(i) + ": " + std::string(valueBytes, 'v') + "\r\n";
    return lines;
}

// Each refused request gets its status, the connection closes, and nothing is stored.
TEST_F(HttpLimitsTest, HeaderAndLengthLimitsAnswerAndClose) {
    start();
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const std::string body = loginBody("limits");
    const std::string head = "POST " + kLogin + " HTTP/1.1\r\nHost: x\r\n" + bearer("secret");
    // The first case has 99 filler fields plus Authorization and Content-Length, which makes 101.
    // The 9 KiB field is refused for its size, with only three fields in the header. The 100 MiB
    // length comes with no body at all, so its 413 has to be given on the header alone.
    const std::vector<Case> cases = {
        {"101 fields",
         "POST " + kLogin + " HTTP/1.1\r\n" + headerLines(99) + bearer("s") +
             "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
         431},
        {"1000 fields", head + headerLines(1000) + "Content-Length: 2\r\n\r\n{}", 431},
        {"one field of 9 KiB", head + "X-Big: " + std::string(std::size_t{9} * 1024, 'b') + "\r\n\r\n", 431},
        {"a length of 100 MiB", head + "Content-Length: 104857600\r\n\r\n", 413},
        {"no length, no chunks", head + "\r\n" + body, 411},
        {"not HTTP", "HELLO THERE\r\n\r\n", 400},
        {"bad chunk size", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new connection for each case, since the server is expected to close the one it
        // refused.
        HttpProbe probe(port());
        probe.send(c.request);
        const auto r = probe.read(5s);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(json::parse(r->body)["resultCode"], c.status);
        EXPECT_EQ(r->header("connection"), "close");
        EXPECT_TRUE(probe.closedWithin(5s));
    }
    // 100 fields is within the limit (98 + Authorization + Content-Length).
    HttpProbe probe(port());
    const auto ok = probe.exchange("POST " + kLogin + " HTTP/1.1\r\n" + headerLines(98) + bearer("s") +
                                   "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(server_->storage().playerCount(), 1);
}

// Sends `piece` until the server answers; the bytes sent by then.
size_t sendUntilAnswered(HttpProbe& probe, const std::string& piece, size_t maxBytes) {
    // Stops at an answer, a failed send or the maximum. The total counts bytes handed to the
    // socket, which can be more than the server has read.
    size_t sent = 0;
    while (sent < maxBytes && !probe.readable() && probe.send(piece)) sent += piece.size();
    return sent;
}

// Endless headers and an endless chunked body are cut off at the limit, not read to their end.
TEST_F(HttpLimitsTest, EndlessHeadersAndChunkedBodiesStopAtTheLimit) {
    start();
    constexpr size_t k100MiB = size_t{100} << 20;
    {
        HttpProbe probe(port());
        probe.send("POST " + kLogin + " HTTP/1.1\r\nHost: x\r\n");
        const size_t sent = sendUntilAnswered(probe, "X-Pad: " + std::string(1024, 'p') + "\r\n", 10 << 20);
        const auto r = probe.read(5s);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 431);
        // Staying below the maximum shows that the server ended the loop, not the test running out
        // of data to send.
        EXPECT_LT(sent, size_t{10} << 20);
    }
    {
        HttpProbe probe(port());
        probe.send("POST " + kUpdate + " HTTP/1.1\r\nHost: x\r\n" + bearer("s") +
                   "Transfer-Encoding: chunked\r\n\r\n");
        // Chunk sizes are hexadecimal: 10000 stands for 65536 bytes, the same as 0x10000.
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'c') + "\r\n";
        const size_t sent = sendUntilAnswered(probe, chunk, k100MiB);
        const auto r = probe.read(5s);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 413);
        // Bytes that wait in socket buffers are counted as sent, so this bound has to be wider
        // than the limit the server applies.
        EXPECT_LT(sent, size_t{16} << 20) << "the server read far past the limit";
        EXPECT_TRUE(probe.closedWithin(5s));
    }
    // Each padding line is 1033 bytes, and the refusal must be counted under the size of the
    // header, not the number of its fields. That holds only while the size limit is reached before
    // the field limit.
    EXPECT_EQ(server_->metrics().refusals("header_size"), 1u);
    EXPECT_EQ(server_->metrics().refusals("body_size"), 1u);
}

TEST_F(HttpLimitsTest, ChunkedAndContinuedBodiesWithinTheLimitAreServed) {
    start();
    const std::string body = loginBody("chunky");
    HttpProbe probe(port());
    std::string chunked = "POST " + kLogin + " HTTP/1.1\r\nHost: x\r\n" + bearer("secret") +
                          "Transfer-Encoding: chunked\r\n\r\n";
    // Cuts the body into pieces of 7 bytes, the last one possibly shorter, each with its size in
    // hexadecimal in front. Many small chunks make the server join the body up again.
    for (size_t i = 0; i < body.size(); i += 7) {
        const std::string part = body.substr(i, 7);
        char size[8];
        std::snprintf(size, sizeof size, "%zx", part.size());
        chunked += std::string(size) + "\r\n" + part + "\r\n";
    }
    // A chunk of size zero ends the body; without it the server would go on waiting for more.
    chunked += "0\r\n\r\n";
    auto r = probe.exchange(chunked);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
    // A client that asks before sending its body is told to go on, on the same connection.
    r = probe.exchange(postRequest(kLogin, body, bearer("secret") + "Expect: 100-continue\r\n"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
}

TEST_F(HttpLimitsTest, SlowAndIdleConnectionsAreClosedAtTheirDeadlines) {
    start();
    struct Case {
        const char* name;
        std::string sent;
        const char* limit;  // counted as refused by this limit; idle closes are not refusals
    };
    const std::string request = postRequest(kLogin, loginBody("slow"), bearer("s"));
    // The second case keeps the four bytes that end the header and five bytes of the body. The
    // header is then complete and only the body falls short of its Content-Length.
    const std::vector<Case> cases = {
        {"header never ends", "POST " + kLogin + " HTTP/1.1\r\nHost: x\r\n", "header_timeout"},
        {"body never ends", request.substr(0, request.find("\r\n\r\n") + 9), "body_timeout"},
        {"idle after connecting", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpProbe probe(port());
        probe.send(c.sent);
        EXPECT_TRUE(probe.closedWithin(5s));
        if (c.limit) {
            EXPECT_TRUE(eventually([&] { return server_->metrics().refusals(c.limit) == 1; })) << c.limit;
        }
    }
    // A byte at a time keeps a connection busy but not alive: the header has one deadline.
    HttpProbe dribbler(port());
    const std::string dribbled = postRequest(kLogin, loginBody("dribble"), bearer("s"));
    // Waiting up to 50 ms before each byte sets the pace, so the 300 ms header deadline passes
    // after a handful of bytes. A closed connection also counts as readable, which ends the loop.
    for (size_t i = 0; i < dribbled.size() && !dribbler.readable(50ms); ++i) {
        if (!dribbler.send(dribbled.substr(i, 1))) break;
    }
    // A time-out closes the connection without sending an answer first.
    EXPECT_FALSE(dribbler.read(1s));
    EXPECT_TRUE(dribbler.closedWithin(5s));
    // Two, because the first case above was already counted under the same limit.
    EXPECT_TRUE(eventually([&] { return server_->metrics().refusals("header_timeout") == 2; }));
    EXPECT_FALSE(server_->storage().findPlayer("dribble"));
}

TEST_F(HttpLimitsTest, OneConnectionServesManyRequestsAndPipelinedOnesInOrder) {
    // The usual 300 ms could close the connection during a pause on a busy machine, and this test
    // needs one connection to last throughout.
    start([](server::ServerOptions& o) { o.http.idleTimeout = 10s; });
    HttpProbe probe(port());
    ASSERT_TRUE(probe.exchange(postRequest(kLogin, loginBody("many"), bearer("secret"))));
    for (int i = 0; i < 200; ++i) {
        const auto r = probe.exchange(postRequest(kUpdate, updateBody("many", i), bearer("secret")));
        ASSERT_TRUE(r) << i;
        ASSERT_EQ(r->status, 200) << i;
    }
    // Three requests in a single send, the middle one with broken JSON. Its 400 must arrive in
    // second place and must not close the connection, or the third save would be lost.
    probe.send(postRequest(kUpdate, updateBody("many", 1000), bearer("secret")) +
               postRequest(kUpdate, "{", bearer("secret")) +
               postRequest(kUpdate, updateBody("many", 1002), bearer("secret")));
    for (int expected : {200, 400, 200}) {
        const auto r = probe.read();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, expected);
    }
    // The coin count comes from the last request, so the third save took effect after the first.
    EXPECT_EQ(server_->storage().findPlayer("many")->gameinfo, R"({"iCoin":1002})");
}

// 64 connections that dribble their headers and 64 that sit idle between requests take nothing
// from 32 honest clients: every one of their saves is served.
TEST_F(HttpLimitsTest, SlowAndIdleConnectionsDoNotStarveHonestClients) {
    // The long time-outs keep the slow and idle connections open for the whole test; with 300 ms
    // they would be closed early and weigh on nobody. All 32 clients log in with new ids from one
    // loopback address, so the limit on new ids is set to 0, with which every login is expected to
    // pass.
    start([](server::ServerOptions& o) {
        o.http.headerTimeout = 30s;
        o.http.idleTimeout = 30s;
        o.service.newIdsPerAddressPerMinute = 0;
    });
    std::vector<std::unique_ptr<HttpProbe>> idle, slow;
    for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<HttpProbe>(port()));
        // A completed request shows that the server has taken this connection up, so from here on
        // it really is idle between requests.
        ASSERT_TRUE(idle.back()->exchange(getRequest("/healthz")));
        slow.push_back(std::make_unique<HttpProbe>(port()));
        slow.back()->send("POST " + kLogin + " HTTP/1.1\r\n");
    }
    std::atomic<bool> done{false};
    // Adds one byte to the unfinished header of every slow connection about ten times a second. No
    // line end is ever sent, so none of these headers is completed.
    std::thread dribble([&] {
        while (!done) {
            for (auto& s : slow) s->send("X");
            std::this_thread::sleep_for(100ms);
        }
    });
    constexpr int kClients = 32, kSaves = 20;
    std::atomic<int> ok{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // The number c is captured by value, because the loop changes it while the threads run.
        clients.emplace_back([&, c] {
            const std::string uid = "honest-" + std::to_string(c);
            HttpProbe probe(port());
            auto r = probe.exchange(postRequest(kLogin, loginBody(uid), bearer("secret-" + uid)));
            // A failed login gives up without a check of its own; its 20 missing saves make the
            // total at the end come out short.
            if (!r || r->status != 200) return;
            for (int n = 0; n < kSaves; ++n) {
                r = probe.exchange(postRequest(kUpdate, updateBody(uid, n), bearer("secret-" + uid)));
                if (r && r->status == 200) ++ok;
            }
        });
    }
    for (auto& t : clients) t.join();
    // Set only after all clients are done, so the dribbling goes on beside every save.
    done = true;
    dribble.join();
    // 32 clients with 20 saves each make 640.
    EXPECT_EQ(ok, kClients * kSaves);
}

TEST_F(HttpLimitsTest, ConnectionsPastTheCapAreAnswered503AndRoomComesBack) {
    start([](server::ServerOptions& o) {
        o.http.maxConnections = 4;
        o.http.idleTimeout = 10s;
    });
    std::vector<std::unique_ptr<HttpProbe>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<HttpProbe>(port()));
        // Connecting alone could leave a socket waiting to be accepted. A completed request makes
        // sure that all four places are taken before the fifth client arrives.
        ASSERT_TRUE(held.back()->exchange(getRequest("/healthz")));
    }
    // Sends nothing: the 503 has to come for the connection itself, not for a request.
    HttpProbe extra(port());
    const auto r = extra.read(5s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 503);
    EXPECT_EQ(r->header("retry-after"), "1");
    EXPECT_TRUE(extra.closedWithin(5s));
    EXPECT_EQ(server_->metrics().refusals("connections"), 1u);

    // Destroying the probe closes its socket, which frees one of the four places.
    held.pop_back();
    // The server notices the close on its own time; a new connection is served once it has.
    bool served = false;
    // An attempt made too early may be turned away, so it tries up to 100 times, 20 ms apart.
    for (int attempt = 0; attempt < 100 && !served; ++attempt) {
        HttpProbe again(port());
        const auto a = again.exchange(getRequest("/healthz"));
        served = a && a->status == 200;
        if (!served) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(served);
    for (auto& h : held)
        EXPECT_EQ(h->exchange(getRequest("/healthz"))->status, 200) << "held ones still served";
}

TEST_F(HttpLimitsTest, TooManyActionsAnswer429WithRetryAfter) {
    start([](server::ServerOptions& o) { o.service.actionsPerPlayerPerMinute = 2; });
    HttpProbe probe(port());
    ASSERT_EQ(probe.exchange(postRequest(kLogin, loginBody("busy"), bearer("secret")))->status, 200);
    const std::string action = json{{"uid", "busy"}, {"type", 5}, {"details", "x"}}.dump();
    // With two actions allowed per minute, the third is the first to be refused.
    for (int expected : {200, 200, 429}) {
        const auto r = probe.exchange(postRequest("/game/api/game/add", action, bearer("secret")));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, expected);
        if (expected == 429) {
            EXPECT_GT(std::stoi(r->header("retry-after")), 0);
        }
    }
    EXPECT_EQ(server_->metrics().refusals("actions"), 1u);
}

// A Storage whose database is gone.
class UnreachableStorage final : public server::Storage {
  public:
    std::optional<server::PlayerRow> findPlayer(const std::string&) override { throw down(); }
    server::PlayerRow findOrCreatePlayer(const std::string&, const std::string&, const std::string&,
                                         int64_t) override {
        throw down();
    }
    bool updateGameinfo(int64_t, const std::string&, int64_t) override { throw down(); }
    void addGameAction(int64_t, int, const std::string&, int64_t) override { throw down(); }
    void addAdAction(int64_t, int, const std::string&, int64_t) override { throw down(); }
    std::vector<server::ActionRow> gameActions(int64_t) override { throw down(); }
    std::vector<server::ActionRow> adActions(int64_t) override { throw down(); }
    int64_t playerCount() override { throw down(); }
    // Reports the outage as false where the other methods throw, so a health check gets a plain
    // answer.
    bool reachable() override { return false; }

  private:
    // Returns the error and leaves the throw to the callers, so the compiler sees that they end
    // there and need no return value.
    static server::StorageError down() { return server::StorageError("database unreachable"); }
};

TEST_F(HttpLimitsTest, HealthFollowsTheDatabase) {
    start();
    HttpProbe probe(port());
    auto r = probe.exchange(getRequest("/healthz"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);

    // A second server next to the one of the fixture, with default options and a storage that
    // always fails.
    server::GameServer down(std::make_unique<UnreachableStorage>(), {});
    ASSERT_TRUE(down.start("127.0.0.1", 0));
    HttpProbe other(down.port());
    r = other.exchange(getRequest("/healthz"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 503);
    r = other.exchange(postRequest(kLogin, loginBody("x"), bearer("s")));
    ASSERT_TRUE(r);
    // The StorageError thrown during the login must reach the client as an answer and not as a
    // dropped connection.
    EXPECT_EQ(r->status, 500);
}

TEST_F(HttpLimitsTest, MetricsCountRequestsRefusalsAndConnections) {
    start();
    ASSERT_TRUE(login("m1"));
    HttpProbe bad(port());
    // Refused while the header is read, so it appears among the refusals but not in the count of
    // three timed requests below.
    bad.send("POST " + kLogin + " HTTP/1.1\r\n" + headerLines(200) + "\r\n");
    ASSERT_TRUE(bad.read());
    HttpProbe probe(port());
    ASSERT_EQ(probe.exchange(postRequest(kLogin, "{", bearer("s")))->status, 400);
    const auto r = probe.exchange(getRequest("/metrics"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->header("content-type"), "text/plain; version=0.0.4");
    // The line end after each number is part of the match, so a count of 10 is not taken for 1.
    for (const char* line : {
             "nock_requests_total{endpoint=\"login\",status=\"200\"} 1\n",
             "nock_requests_total{endpoint=\"login\",status=\"400\"} 1\n",
             "nock_refusals_total{limit=\"header_fields\"} 1\n",
             "nock_request_duration_seconds_count 3\n",  // the two logins and this request
             "# TYPE nock_request_duration_seconds histogram\n",
             "# TYPE nock_open_connections gauge\n",
         }) {
        EXPECT_NE(r->body.find(line), std::string::npos) << line << "\n" << r->body;
    }
    // Only the name is checked, since the value depends on which closed connections the server has
    // already noticed.
    EXPECT_NE(r->body.find("nock_open_connections "), std::string::npos);
}

// One JSON line per refused or failed request, naming what happened and never the secret or body.
TEST_F(HttpLimitsTest, RefusedAndFailedRequestsAreLoggedWithoutSecretsOrBodies) {
    start();
    ASSERT_TRUE(login("owner"));
    const std::string secret = bearer("top-secret-value");
    HttpProbe probe(port());
    // login() bound "secret-owner" to this player, so the other secret gives 401. The coin count
    // 424242 serves as a marker to look for in the log.
    ASSERT_EQ(probe.exchange(postRequest(kUpdate, updateBody("owner", 424242), secret))->status, 401);
    ASSERT_EQ(probe.exchange(postRequest(kLogin, R"({"marker-in-body":)", secret))->status, 400);
    HttpProbe big(port());
    big.send("POST " + kLogin + " HTTP/1.1\r\n" + secret + "Content-Length: 999999999\r\n\r\n");
    ASSERT_EQ(big.read()->status, 413);

    // Read right after the last answer with no wait, so the server has to log a refusal before the
    // client sees it. Three lines for four requests also show that the successful login is not
    // logged.
    const auto lines = log();
    ASSERT_EQ(lines.size(), 3u);
    std::vector<int> statuses;
    for (const auto& line : lines) {
        const auto j = json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        statuses.push_back(j["status"]);
        EXPECT_TRUE(j.contains("time") && j.contains("event") && j.contains("remote") && j.contains("path"));
        for (const char* leak : {"top-secret", "424242", "marker-in-body", "Bearer"}) {
            EXPECT_EQ(line.find(leak), std::string::npos) << line;
        }
    }
    EXPECT_EQ(statuses, (std::vector<int>{401, 400, 413}));
    EXPECT_EQ(json::parse(lines[2])["limit"], "body_size");
}

}  // namespace
}  // namespace nock::testing
