// The statistics endpoints over loopback: stored beside the record (which they never touch),
// read back whole, refused when malformed or sent with another player's secret.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/EmbeddedServer.h"
#include "server/GameServer.h"
#include "tests/server/HttpProbe.h"
#include "tests/server/RequestBodies.h"
#include "tests/server/TempDir.h"

namespace nock::testing {
namespace {

using nlohmann::json;

// Runs an embedded server on a temporary folder and talks to it over HTTP. SetUp logs in device-a
// and gives it a game record, so each test starts with a known player who has no statistics. The
// tests then post updates and read them back through storedStats, which shows both what was stored
// and what a refused update left alone.
class StatsEndpointTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(embedded_.start(dir_.path().string())) << embedded_.error();
        client_ = std::make_unique<HttpProbe>(embedded_.port());
        auto r = post("/game/api/user/login", R"({"channelId":1,"gameId":1,"uid":"device-a"})");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200);
        // The record is JSON carried inside a JSON string, hence the escaped quotes; the server
        // stores the inner text {"iCoin":5}.
        r = post("/game/api/user/updateGameinfo", R"({"uid":"device-a","gameinfo":"{\"iCoin\":5}"})");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200);
    }
    std::optional<ProbeAnswer> post(const std::string& path, const std::string& body,
                                    const std::string& headers = kAuthLine) {
        return client_->exchange(postRequest(path, body, headers));
    }
    // Returns the text exactly as the server hands it back, without parsing the inner JSON, so the
    // tests can compare it character for character. A player without statistics gives an empty
    // string.
    std::string storedStats() {
        auto r = post("/game/api/user/stats", R"({"uid":"device-a"})");
        EXPECT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
        return json::parse(r->body)["data"]["stats"].get<std::string>();
    }

    // Declared first so that it is destroyed last: the client and the server go before the folder
    // is removed.
    TempDir dir_;
    server::EmbeddedServer embedded_;
    std::unique_ptr<HttpProbe> client_;
};

TEST_F(StatsEndpointTest, StoredBesideTheRecordAndReadBackWhole) {
    EXPECT_EQ(storedStats(), "");  // none yet
    const std::string stats = R"({"weapons":{"0":{"shots":4,"hits":3}}})";
    auto r = post("/game/api/user/updateStats", json{{"uid", "device-a"}, {"stats", stats}}.dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(storedStats(), stats);
    // Looks into the storage directly, as the game record must be the one SetUp stored.
    EXPECT_EQ(embedded_.server()->storage().findPlayer("device-a")->gameinfo, R"({"iCoin":5})");
    r = post("/game/api/user/updateStats", json{{"uid", "device-a"}, {"stats", "{}"}}.dump());
    EXPECT_EQ(storedStats(), "{}");  // replaced, not appended
}

TEST_F(StatsEndpointTest, MalformedOrForeignUpdatesStoreNothing) {
    const std::string good = json{{"uid", "device-a"}, {"stats", "{\"recent\":[]}"}}.dump();
    // Stored before the bad updates, so that the check at the end has something they could have
    // damaged.
    ASSERT_EQ(post("/game/api/user/updateStats", good)->status, 200);
    struct Case {
        const char* name;
        std::string body;
        std::string auth;
        int status;
    };
    // The stats must be a string whose text parses to a JSON object, so "{" and "[1]" both fail,
    // and 17000 letters exceed the size limit. "another secret" reuses the good body, so only the
    // secret can be the cause of its 401. An unknown player gets 401 too, not 404.
    const Case cases[] = {
        {"stats not a string", R"({"uid":"device-a","stats":{}})", kAuthLine, 400},
        {"stats not JSON", json{{"uid", "device-a"}, {"stats", "{"}}.dump(), kAuthLine, 400},
        {"stats not an object", json{{"uid", "device-a"}, {"stats", "[1]"}}.dump(), kAuthLine, 400},
        {"stats too large",
         json{{"uid", "device-a"}, {"stats", "{\"p\":\"" + std::string(17000, 'x') + "\"}"}}.dump(),
         kAuthLine, 400},
        {"another secret", good, bearer("someone-else"), 401},
        {"unknown player", json{{"uid", "device-b"}, {"stats", "{}"}}.dump(), kAuthLine, 401},
    };
    for (const Case& c : cases) {
        auto r = post("/game/api/user/updateStats", c.body, c.auth);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->status, c.status) << c.name << ": " << r->body;
    }
    EXPECT_EQ(storedStats(), "{\"recent\":[]}");
    // Reading needs the player's own secret just as writing does.
    EXPECT_EQ(post("/game/api/user/stats", R"({"uid":"device-a"})", bearer("someone-else"))->status, 401);
}

}  // namespace
}  // namespace nock::testing
