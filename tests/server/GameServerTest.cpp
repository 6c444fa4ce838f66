// The HTTP layer over loopback: routes under the base path, the size limit, JSON on every error,
// and the embedded server the game starts.
#include <chrono>
#include <nlohmann/json.hpp>

#include "server/EmbeddedServer.h"
#include "tests/server/Backends.h"
#include "tests/server/HttpProbe.h"
#include "tests/server/RequestBodies.h"

namespace nock::testing {
namespace {

using nlohmann::json;

class GameServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The port is known only once the server runs, so the client comes second. If the start
        // fails, ASSERT leaves SetUp() and client_ stays null.
        ASSERT_TRUE(embedded_.start(dir_.path().string())) << embedded_.error();
        client_ = std::make_unique<HttpProbe>(embedded_.port());  // one kept-alive connection, as the game's
    }

    // The same secret goes along unless a test passes other headers, so the requests of one test
    // count as one player's.
    std::optional<ProbeAnswer> post(const std::string& path, const std::string& body,
                                    const std::string& headers = kAuthLine) {
        return client_->exchange(postRequest(path, body, headers));
    }

    // Has to come before an update, since it creates the player and ties it to the secret sent
    // along. A failed ASSERT ends only this helper, not the test that called it.
    void login() {
        auto r = post("/game/api/user/login", R"({"channelId":1,"gameId":1,"uid":"device-a"})");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body;
    }

    // Reads the storage directly, past the HTTP layer. The player must exist, so call login()
    // first.
    std::string storedRecord() { return embedded_.server()->storage().findPlayer("device-a")->gameinfo; }

    // Comes first so that it is destroyed last: the server's database lies in this folder.
    TempDir dir_;
    server::EmbeddedServer embedded_;
    std::unique_ptr<HttpProbe> client_;
};

// An update body of exactly n bytes carrying a valid record.
std::string updateOfSize(size_t n) {
    // The backslashes in both raw literals are real bytes and count towards the size. The head has
    // 41 bytes and the tail 5, so n = 100 takes 54 letters of padding. n must be at least 46, or
    // the unsigned subtraction wraps around.
    const std::string head = R"({"uid":"device-a","gameinfo":"{\"pad\":\")";
    const std::string tail = R"(\"}"})";
    return head + std::string(n - head.size() - tail.size(), 'p') + tail;
}

TEST_F(GameServerTest, EmbeddedServerListensOnLoopbackWithItsFileInTheDataFolder) {
    EXPECT_GT(embedded_.port(), 0);
    EXPECT_EQ(embedded_.baseUrl(), "http://127.0.0.1:" + std::to_string(embedded_.port()) + "/game");
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / server::EmbeddedServer::kDatabaseFile));
}

TEST_F(GameServerTest, BodyOfExactlyTheLimitIsServedAndOneByteMoreIsRefused) {
    login();
    auto fits = post("/game/api/user/updateGameinfo", updateOfSize(server::kMaxBodyBytes));
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->status, 200) << fits->body;
    // Kept so that the refused body, which differs by one letter of padding, can be shown to have
    // changed nothing.
    const std::string stored = storedRecord();

    auto over = post("/game/api/user/updateGameinfo", updateOfSize(server::kMaxBodyBytes + 1));
    ASSERT_TRUE(over);
    EXPECT_EQ(over->status, 413);
    EXPECT_EQ(json::parse(over->body)["resultCode"], 413);
    EXPECT_EQ(storedRecord(), stored);
}

TEST_F(GameServerTest, EndpointsLiveOnlyUnderTheBasePathAndAnswerJson) {
    struct Case {
        std::string path;
        int status;
    };
    // The match is exact: the login route without its base path or with a slash added gives 404,
    // like an unknown name.
    const std::vector<Case> cases = {
        {"/api/user/login", 404},
        {"/game/api/user/login/", 404},
        {"/game/api/user/logout", 404},
        {"/game/api/user/login", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = post(c.path, R"({"channelId":1,"gameId":1,"uid":"device-a"})");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        // Parsing does not throw here; a body that is not JSON becomes a discarded value and fails
        // the check with its text shown.
        EXPECT_TRUE(json::parse(r->body, nullptr, false).is_object()) << r->body;
        EXPECT_EQ(r->header("content-type"), "application/json");
    }
    auto get = client_->exchange(getRequest("/game/api/user/login"));
    ASSERT_TRUE(get);
    // The path exists but not for GET, hence 405 and not 404.
    EXPECT_EQ(get->status, 405);
}

TEST_F(GameServerTest, SecretTravelsOnlyInTheHeader) {
    login();
    // The same body with another player's secret cannot overwrite the record.
    auto r = post("/game/api/user/updateGameinfo", R"({"uid":"device-a","gameinfo":"{\"iCoin\":1}"})",
                  bearer("someone-else"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 401);
    // The login created the player without a record, so an empty one shows that the refused update
    // left no trace.
    EXPECT_EQ(storedRecord(), "");
}

TEST_F(GameServerTest, RestartInTheSameFolderKeepsTheRecord) {
    login();
    ASSERT_EQ(
        post("/game/api/user/updateGameinfo", R"({"uid":"device-a","gameinfo":"{\"iCoin\":777}"})")->status,
        200);
    embedded_.stop();
    EXPECT_FALSE(embedded_.running());
    ASSERT_TRUE(embedded_.start(dir_.path().string())) << embedded_.error();
    // The old connection ended with the stopped server, and the restarted one may have another
    // port, so a new client is needed.
    HttpProbe again(embedded_.port());
    auto r = again.exchange(
        postRequest("/game/api/user/login", R"({"channelId":1,"gameId":1,"uid":"device-a"})", kAuthLine));
    ASSERT_TRUE(r);
    // The record comes back as a string inside the answer, so it is compared as text.
    EXPECT_EQ(json::parse(r->body)["data"]["gameinfo"], R"({"iCoin":777})");
}

TEST_F(GameServerTest, StopReturnsPromptlyWhileAClientHoldsAKeptAliveConnection) {
    login();  // the client keeps its connection open
    const auto start = std::chrono::steady_clock::now();
    embedded_.stop();
    const auto took = std::chrono::steady_clock::now() - start;
    // An idle connection is closed at once; a hang would wait for its 30 s idle time-out.
    EXPECT_LT(took, std::chrono::seconds(3));
    // Seen from the client's side: the server has really closed the connection and not just
    // stopped answering.
    EXPECT_TRUE(client_->closedWithin(std::chrono::seconds(1)));
}

TEST(EmbeddedServerStart, FolderThatCannotBeCreatedIsReported) {
    TempDir dir;
    // A plain file stands where the parent folder should be, so creating "sub" fails whatever
    // rights the user has.
    const auto blocker = dir.path() / "file";
    std::ofstream(blocker) << "x";
    server::EmbeddedServer embedded;
    EXPECT_FALSE(embedded.start((blocker / "sub").string()));
    EXPECT_FALSE(embedded.error().empty());
    EXPECT_FALSE(embedded.running());
}

TEST(BasePath, OnlyPlainPathsAreAccepted) {
    for (const char* ok : {"", "/game", "/a/b-c_d"}) EXPECT_TRUE(server::validBasePath(ok)) << ok;
    // The refused paths lack the leading slash, end in a slash, or hold a dot, pattern characters
    // or a space.
    for (const char* bad : {"game", "/game/", "/ga.me", "/(.*)", "/a b"}) {
        EXPECT_FALSE(server::validBasePath(bad)) << bad;
    }
}

}  // namespace
}  // namespace nock::testing
