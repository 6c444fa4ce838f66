#pragma once
// The HTTP face of the game server: the four POST endpoints under a base path, served by
// cpp-httplib's worker pool. Used by nock-server and, on loopback, inside the game itself.

#include <memory>
#include <string>
#include <thread>

#include "server/GameService.h"
#include "server/Storage.h"

namespace httplib {
class Server;
}

namespace nock::server {

constexpr size_t kMaxBodyBytes = size_t{64} << 10;

struct ServerOptions {
    std::string basePath = "/game";
    int threads = 8;
    // Idle keep-alive connections hold a worker; stopping waits for them at most this long.
    int keepAliveSeconds = 5;
};

class GameServer {
  public:
    GameServer(std::unique_ptr<Storage> storage, ServerOptions options = {});
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds host:port (port 0 picks a free one); false when the address cannot be bound.
    bool bind(const std::string& host, int port);
    int port() const { return port_; }
    // Serves on the calling thread until stop().
    bool serve();
    // bind() and serve() on a thread of the server's own.
    bool start(const std::string& host, int port);
    // Stops serving and waits for the workers; safe to call twice.
    void stop();

    Storage& storage() { return *storage_; }

  private:
    void route(const std::string& path,
               Reply (GameServer::*op)(const std::string&, const std::string&, const std::string&));
    Reply login(const std::string& body, const std::string& auth, const std::string& addr);
    Reply update(const std::string& body, const std::string& auth, const std::string& addr);
    Reply gameAction(const std::string& body, const std::string& auth, const std::string& addr);
    Reply adAction(const std::string& body, const std::string& auth, const std::string& addr);

    std::unique_ptr<Storage> storage_;
    GameService service_;
    ServerOptions options_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = -1;
};

// True for "" or a path like "/game" or "/a/b-c_d": safe to use inside a route pattern.
bool validBasePath(const std::string& path);

}  // namespace nock::server
