// nock-server --web: the web build's files from the API's own address, the API untouched.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "server/GameServer.h"
#include "tests/server/HttpProbe.h"
#include "tests/server/TempDir.h"

namespace nock::testing {
namespace {

// Starts a whole game server with a web folder and asks it for pages over real connections. SetUp
// writes one page into the folder and one file beside it, which must never be served. Most
// requests go through exchange and its HTTP probe; the HEAD test uses rawExchange, which keeps the
// bytes as they arrive, since a body that should not be there must not be hidden by a parser.
class WebSiteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.path() / "site");
        std::ofstream(dir_.path() / "site" / "index.html") << "<!doctype html><title>Nock</title>";
        std::ofstream(dir_.path() / "secret.txt") << "outside the site";
        server::ServerOptions options;
        options.threads = 2;
        options.webRoot = dir_.path() / "site";
        server_ = std::make_unique<server::GameServer>(
            server::openStorage("sqlite:" + (dir_.path() / "web.db").string()), options);
        // Port 0 lets the system choose a free port, which the tests then read from
        // server_->port().
        ASSERT_TRUE(server_->start("127.0.0.1", 0));
    }

    std::optional<ProbeAnswer> exchange(const std::string& request) {
        HttpProbe probe(server_->port());
        return probe.exchange(request);
    }

    // Declared before the server, so the server and its database are gone when the folder is
    // removed.
    TempDir dir_;
    std::unique_ptr<server::GameServer> server_;
};

TEST_F(WebSiteTest, ThePageComesFromTheSiteFolderAndTheApiStaysTheApi) {
    auto page = exchange(getRequest("/"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // rfind from position 0 is a test for a prefix, so a charset may follow the type.
    EXPECT_EQ(page->header("content-type").rfind("text/html", 0), 0u);
    EXPECT_EQ(page->body, "<!doctype html><title>Nock</title>");

    auto api = exchange(getRequest("/game/api/user/login"));
    ASSERT_TRUE(api);
    EXPECT_EQ(api->status, 405) << "a GET on an endpoint is still refused, not looked up as a file";
    auto missing = exchange(getRequest("/game/nothing.html"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

// What one connection receives within `wait` after sending `request`.
std::string rawExchange(int port, const std::string& request, std::chrono::milliseconds wait) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string got;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        char buf[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            // Waits at most 20 ms at a time, so that the deadline is looked at again even when
            // nothing arrives.
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return got;
}

TEST_F(WebSiteTest, HeadStatesTheLengthAndSendsNoBody) {
    // Must be the same text that SetUp writes, as its 34 characters give the expected
    // Content-Length.
    const std::string page = "<!doctype html><title>Nock</title>";
    const std::string answer =
        rawExchange(server_->port(), "HEAD /index.html HTTP/1.1\r\nHost: x\r\n\r\n", std::chrono::milliseconds(300));
    ASSERT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    const std::size_t end = answer.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos);
    // The blank line that ends the head is 4 bytes long, so the answer has to stop right after it.
    EXPECT_EQ(answer.size(), end + 4) << "no body after the head";
    EXPECT_NE(answer.find("Content-Length: " + std::to_string(page.size()) + "\r\n"), std::string::npos) << answer;
}

TEST_F(WebSiteTest, NothingOutsideTheFolderIsReachable) {
    for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt"}) {
        auto answer = exchange(getRequest(path));
        ASSERT_TRUE(answer) << path;
        // The refusals need not share a status: StaticSiteTest expects 404 for the first two forms
        // and 400 for the encoded slash.
        EXPECT_NE(answer->status, 200) << path;
        EXPECT_EQ(answer->body.find("outside the site"), std::string::npos) << path;
    }
}

}  // namespace
}  // namespace nock::testing
