// The HTTP layer over loopback: routes under the base path, the size limit, JSON on every error,
// and the embedded server the game starts.
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "server/EmbeddedServer.h"
#include "tests/server/Backends.h"

namespace nock::testing {
namespace {

using nlohmann::json;

const httplib::Headers kAuth = {{"Authorization", "Bearer device-secret"}};

class GameServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(embedded_.start(dir_.path().string())) << embedded_.error();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", embedded_.port());
        client_->set_keep_alive(true);  // as the game's client does
    }

    httplib::Result post(const std::string& path, const std::string& body,
                         const httplib::Headers& headers = kAuth) {
        return client_->Post(path.c_str(), headers, body, "application/json");
    }

    void login() {
        auto r = post("/game/api/user/login", R"({"channelId":1,"gameId":1,"uid":"device-a"})");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body;
    }

    std::string storedRecord() { return embedded_.server()->storage().findPlayer("device-a")->gameinfo; }

    TempDir dir_;
    server::EmbeddedServer embedded_;
    std::unique_ptr<httplib::Client> client_;
};

// An update body of exactly n bytes carrying a valid record.
std::string updateOfSize(size_t n) {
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
        EXPECT_TRUE(json::parse(r->body, nullptr, false).is_object()) << r->body;
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
    }
    auto get = client_->Get("/game/api/user/login");
    ASSERT_TRUE(get);
    EXPECT_GE(get->status, 400);
}

TEST_F(GameServerTest, SecretTravelsOnlyInTheHeader) {
    login();
    // The same body with another player's secret cannot overwrite the record.
    auto r = post("/game/api/user/updateGameinfo", R"({"uid":"device-a","gameinfo":"{\"iCoin\":1}"})",
                  {{"Authorization", "Bearer someone-else"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 401);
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
    httplib::Client again("127.0.0.1", embedded_.port());
    auto r = again.Post("/game/api/user/login", kAuth, R"({"channelId":1,"gameId":1,"uid":"device-a"})",
                        "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(json::parse(r->body)["data"]["gameinfo"], R"({"iCoin":777})");
}

TEST_F(GameServerTest, StopReturnsPromptlyWhileAClientHoldsAKeptAliveConnection) {
    login();  // the client keeps its connection open
    const auto start = std::chrono::steady_clock::now();
    embedded_.stop();
    const auto took = std::chrono::steady_clock::now() - start;
    // The embedded server gives idle connections one second; a hang would be many.
    EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(EmbeddedServerStart, FolderThatCannotBeCreatedIsReported) {
    TempDir dir;
    const auto blocker = dir.path() / "file";
    std::ofstream(blocker) << "x";
    server::EmbeddedServer embedded;
    EXPECT_FALSE(embedded.start((blocker / "sub").string()));
    EXPECT_FALSE(embedded.error().empty());
    EXPECT_FALSE(embedded.running());
}

TEST(BasePath, OnlyPlainPathsAreAccepted) {
    for (const char* ok : {"", "/game", "/a/b-c_d"}) EXPECT_TRUE(server::validBasePath(ok)) << ok;
    for (const char* bad : {"game", "/game/", "/ga.me", "/(.*)", "/a b"}) {
        EXPECT_FALSE(server::validBasePath(bad)) << bad;
    }
}

}  // namespace
}  // namespace nock::testing
