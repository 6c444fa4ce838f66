// A server that stops gives its port back at once, however quickly the stop follows the start:
// the listening socket is closed, and nothing of the server stays behind.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/GameServer.h"
#include "tests/server/TempDir.h"

namespace nock::testing {
namespace {

// Whether a new listener can take the port (no SO_REUSEADDR: a socket still listening on it
// refuses the bind).
bool portFree(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

TEST(ServerStop, TheListeningSocketIsClosedRightAfterStop) {
    TempDir dir;
    for (int round = 0; round < 50; ++round) {
        int port = 0;
        {
            server::GameServer server(server::openStorage("sqlite:" + (dir.path() / "stop.db").string(), 1));
            ASSERT_TRUE(server.start("127.0.0.1", 0));
            port = server.port();
            server.stop();
        }
        ASSERT_TRUE(portFree(port)) << "round " << round << ": port " << port
                                    << " still taken after the stop";
    }
}

}  // namespace
}  // namespace nock::testing
