// The engine's HTTP client against real loopback servers, good and bad.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "server/HttpServer.h"
#include "tests/net/RawServer.h"

namespace nock::testing {
namespace {

using namespace std::chrono_literals;

// Polls as a game loop would, until done() or a generous real-time guard runs out.
bool pollUntil(HttpClient& client, const std::function<bool()>& done) {
    // The guard only bounds a failing run. Callbacks arrive inside poll, so done() can change only
    // between two looks at the clock, and it is asked once more at the end.
    const auto guard = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < guard) {
        client.poll();
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

// An echoing server that remembers what it was sent, on the server library's HTTP layer.
class EchoServer : private server::HttpHandler {
  public:
    // Port 0 lets the system pick a free port, so tests can run side by side; url() reads the real
    // one back after the bind.
    EchoServer() : http_(*this, limits(), 1) {
        EXPECT_TRUE(http_.bind("127.0.0.1", 0));
        http_.start();
    }
    // The server is stopped here, while the mutex and strings that handle() uses still exist; they
    // are declared after http_ and so are destroyed before it.
    ~EchoServer() override { http_.stop(0ms); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(http_.port()) + path;
    }
    // The getters copy under the lock because handle() may be writing these strings on a server
    // thread.
    std::string lastBody() {
        std::lock_guard lock(mutex_);
        return lastBody_;
    }
    std::string lastAuth() {
        std::lock_guard lock(mutex_);
        return lastAuth_;
    }
    std::string lastType() {
        std::lock_guard lock(mutex_);
        return lastType_;
    }

  private:
    static server::HttpLimits limits() {
        server::HttpLimits l;
        // 1 << 20 bytes is 1 MiB, far above the bodies these tests send.
        l.maxBodyBytes = size_t{1} << 20;
        return l;
    }
    void handle(server::HttpRequest req, std::function<void(server::HttpAnswer)> reply) override {
        if (req.target == "/echo") {
            {
                // The request is recorded before the reply goes out, so a test that has its answer
                // can rely on lastBody() and the others. The inner scope drops the lock before
                // reply is called.
                std::lock_guard lock(mutex_);
                lastBody_ = req.body;
                lastAuth_ = req.authorization;
                lastType_ = req.contentType;
            }
            return reply({200, "echo:" + req.body, "text/plain", 0, {}, false});
        }
        if (req.target == "/fail") return reply({500, R"({"error":"boom"})", "application/json", 0, {}, false});
        if (req.target == "/huge")
            return reply({200, std::string(HttpClient::kMaxAnswerBytes + 1, 'x'), "text/plain", 0, {}, false});
        reply({404, "", "text/plain", 0, {}, false});
    }
    server::HttpAnswer refused(const server::RefusalInfo& info) override {
        return {info.status, "", "text/plain", 0, {}, false};
    }
    void connectionsChanged(int) override {}

    server::HttpServer http_;
    std::mutex mutex_;
    std::string lastBody_, lastAuth_, lastType_;
};

const HttpHeaders kJson = {{"Content-Type", "application/json"}, {"Authorization", "Bearer s3"}};

TEST(HttpClient, PostsBodyAndHeadersAndAnswersOnlyFromPoll) {
    EchoServer server;
    HttpClient client;
    std::optional<HttpResponse> got;
    const std::string body = R"({"uid":"a","gameinfo":"{\"iCoin\":1}"})";
    // A post that was taken returns a non-zero id, the same id that cancel() accepts.
    ASSERT_NE(client.post(server.url("/echo"), body, kJson, [&](const HttpResponse& r) { got = r; }), 0u);
    // Even a quick server cannot answer before the game polls.
    std::this_thread::sleep_for(20ms);
    // The 20 ms give the loopback server time to answer, so an empty result here shows that the
    // callback waits for poll. The request still counts as pending until then.
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(client.pending(), 1u);

    ASSERT_TRUE(pollUntil(client, [&] { return got.has_value(); }));
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "echo:" + body);
    EXPECT_EQ(server.lastBody(), body);
    EXPECT_EQ(server.lastAuth(), "Bearer s3");
    EXPECT_EQ(server.lastType(), "application/json");
    EXPECT_EQ(client.pending(), 0u);
}

// One misbehaving server and what the client must report for it. A status of 0 means that no
// status line could be read; keepsBody marks the cases where the error body must still reach the
// callback.
struct BadCase {
    const char* name;
    std::string reply;  // raw bytes of a misbehaving server; empty: closes without a word
    std::chrono::milliseconds delay;
    long status;
    bool keepsBody;
};

class HttpClientBadServer : public ::testing::TestWithParam<BadCase> {};

TEST_P(HttpClientBadServer, FailsOnceWithAReasonAndNoCrash) {
    const BadCase& c = GetParam();
    RawServer server(c.reply, c.delay);
    HttpClient client;
    // At 0.3 s the tooSlow server, which waits 2000 ms, runs into the timeout, while the cases
    // without a delay have time to finish.
    client.setTimeout(0.3);
    int calls = 0;
    HttpResponse got;
    client.post(server.url("/x"), "{}", kJson, [&](const HttpResponse& r) {
        ++calls;
        got = r;
    });
    ASSERT_TRUE(pollUntil(client, [&] { return calls > 0; }));
    // Extra polls after the first callback would bring out a second one for the same request.
    for (int i = 0; i < 20; ++i) client.poll();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.ok);
    // A status alone does not make an answer ok: cutShort announces 100 bytes and sends 13, so it
    // reports 200 and still fails.
    EXPECT_EQ(got.status, c.status);
    EXPECT_FALSE(got.error.empty());
    if (c.keepsBody) {
        EXPECT_EQ(got.body, R"({"error":"boom"})");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientBadServer,
    ::testing::Values(BadCase{"status500", RawServer::httpAnswer(500, R"({"error":"boom"})"), 0ms, 500, true},
                      BadCase{"status404", RawServer::httpAnswer(404, R"({"error":"boom"})"), 0ms, 404, true},
                      BadCase{"closesAtOnce", "", 0ms, 0, false},
                      BadCase{"garbage", "\x01\x02 not http at all \xff\r\n\r\n", 0ms, 0, false},
                      BadCase{"cutShort", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"resultCode\"",
                              0ms, 200, false},
                      BadCase{"tooSlow", RawServer::httpAnswer(200, "{}"), 2000ms, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpClient, ServerThatIsDownFailsWithoutStatus) {
    int port = 0;
    {
        // Once the listener is closed nothing accepts on that port, so the connection is refused
        // and there is no status to report.
        RawServer gone("");  // take a port and let it go again
        port = gone.port();
    }
    HttpClient client;
    std::optional<HttpResponse> got;
    client.post("http://127.0.0.1:" + std::to_string(port) + "/x", "{}", kJson,
                [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(pollUntil(client, [&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->status, 0);
    EXPECT_FALSE(got->error.empty());
}

TEST(HttpClient, OversizedAnswerIsAnError) {
    EchoServer server;
    HttpClient client;
    std::optional<HttpResponse> got;
    // The body is one byte longer than kMaxAnswerBytes, the smallest answer that must be rejected.
    client.post(server.url("/huge"), "{}", kJson, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(pollUntil(client, [&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok);
    EXPECT_NE(got->error.find("larger"), std::string::npos) << got->error;
}

TEST(HttpClient, TimeoutIsASettingWithAGenerousDefault) {
    HttpClient client;
    EXPECT_DOUBLE_EQ(client.timeout(), 15.0);
    client.setTimeout(2.5);
    EXPECT_DOUBLE_EQ(client.timeout(), 2.5);
}

TEST(HttpClient, CancelledOrDroppedRequestsNeverCallBack) {
    RawServer server(RawServer::httpAnswer(200, "{}"), 100ms);
    // Declared outside the client's scope because the callbacks hold it by reference and it is
    // read after the client is gone.
    int calls = 0;
    {
        HttpClient client;
        const auto id = client.post(server.url("/x"), "{}", kJson, [&](const HttpResponse&) { ++calls; });
        client.post(server.url("/x"), "{}", kJson, [&](const HttpResponse&) { ++calls; });
        client.cancel(id);
        // Cancelling takes the request out of the pending count at once, without a poll; only the
        // second post is left.
        EXPECT_EQ(client.pending(), 1u);
        client.poll();
    }  // the second is dropped with the client
    // Longer than the server's 100 ms delay, so a late answer would have had time to show itself.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(calls, 0);
}

TEST(HttpClient, CallbackMayStartTheNextRequest) {
    EchoServer server;
    HttpClient client;
    std::vector<std::string> bodies;
    // The lambda refers to itself through next, which must therefore outlive the last callback.
    // The answer to "0" makes the size 1 and posts "1", the next posts "2", and the third finds
    // the size at 3 and stops the chain.
    std::function<void(const HttpResponse&)> next = [&](const HttpResponse& r) {
        bodies.push_back(r.body);
        if (bodies.size() < 3) {
            client.post(server.url("/echo"), std::to_string(bodies.size()), kJson, next);
        }
    };
    client.post(server.url("/echo"), "0", kJson, next);
    ASSERT_TRUE(pollUntil(client, [&] { return bodies.size() == 3; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"echo:0", "echo:1", "echo:2"}));
}

TEST(HttpClient, DrainWaitsForTheLastAnswer) {
    EchoServer server;
    HttpClient client;
    bool answered = false;
    client.post(server.url("/echo"), "bye", kJson, [&](const HttpResponse& r) { answered = r.ok; });
    // Nothing polls here, so drain itself must run the callback before it returns true.
    EXPECT_TRUE(client.drain(5.0));
    EXPECT_TRUE(answered);
}

TEST(HttpClient, EngineTickPollsItsClient) {
    EchoServer server;
    Engine engine;
    HttpClient& client = httpClient(engine);
    // Asking twice must give the same client, or requests posted on one would not be polled
    // through the other.
    EXPECT_EQ(&httpClient(engine), &client);
    bool answered = false;
    client.post(server.url("/echo"), "tick", kJson, [&](const HttpResponse& r) { answered = r.ok; });
    const auto guard = std::chrono::steady_clock::now() + 10s;
    while (!answered && std::chrono::steady_clock::now() < guard) {
        // Only the engine is stepped and client.poll() is never called, so an answer proves that
        // the tick does the polling.
        engine.step();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(answered);
}

TEST(HttpClient, OnlyHttpUrlsAreFetched) {
    HttpClient client;
    std::optional<HttpResponse> got;
    client.post("file:///etc/hostname", "", kJson, [&](const HttpResponse& r) { got = r; });
    // The refusal comes through the callback like other failures, so callers need no separate path
    // for it; the empty body shows that nothing of the local file was handed over.
    ASSERT_TRUE(pollUntil(client, [&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok);
    EXPECT_TRUE(got->body.empty());
}

}  // namespace
}  // namespace nock::testing
