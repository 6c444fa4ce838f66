#pragma once
// Where the game's requests go: the --server URL, or a game server started in this process on a
// free loopback port with its database in the data folder, so a first run needs nothing else.
// Keep it alive longer than the Engine: the last save at quit still talks to it.
#include <filesystem>
#include <string>

#include "server/EmbeddedServer.h"

class GameServerLink {
  public:
    // Sets the data folder and HttpHelper::baseUrl. False when the embedded server cannot start
    // (logged); the game then runs without a server and keeps the default record.
    bool open(const std::string& serverUrl, const std::filesystem::path& dataFolder);
    void close() { server_.stop(); }
    bool embedded() const { return server_.running(); }

  private:
    nock::server::EmbeddedServer server_;
};
