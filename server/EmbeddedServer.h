#pragma once
// The game server as the game runs it when no server URL is set: in-process, on a free loopback
// port, with its SQLite file in the player's data folder.

#include <memory>
#include <string>

#include "server/GameServer.h"

namespace nock::server {

class EmbeddedServer {
  public:
    static constexpr const char* kDatabaseFile = "nock-server.db";

    EmbeddedServer() = default;
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    // Opens (or creates) the database in dataDir and starts serving; false with a reason in
    // error() when either fails.
    bool start(const std::string& dataDir);
    void stop();
    bool running() const { return server_ != nullptr; }
    int port() const { return server_ ? server_->port() : -1; }
    // "http://127.0.0.1:PORT/game"
    std::string baseUrl() const;
    const std::string& error() const { return error_; }
    GameServer* server() { return server_.get(); }

  private:
    std::unique_ptr<GameServer> server_;
    std::string error_;
};

}  // namespace nock::server
