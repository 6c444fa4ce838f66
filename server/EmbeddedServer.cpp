/*
 * Owns at most one GameServer and replaces it on each start; exceptions thrown while starting
 * become a false result with their text in error_.
 */
#include "server/EmbeddedServer.h"

#include <filesystem>

namespace nock::server {

EmbeddedServer::~EmbeddedServer() {
    stop();
}

bool EmbeddedServer::start(const std::string& dataDir) {
    stop();
    try {
        std::filesystem::create_directories(dataDir);
        const std::string file = (std::filesystem::path(dataDir) / kDatabaseFile).string();
        ServerOptions options;
        options.threads = 2;
        options.ioThreads = 1;
        // Quitting should not wait long for a save still under way.
        options.stopGrace = std::chrono::seconds(2);
        auto server = std::make_unique<GameServer>(openStorage("sqlite:" + file), options);
        // Port 0 lets the system choose a free port, which baseUrl reads back from the server.
        if (!server->start("127.0.0.1", 0)) {
            error_ = "cannot bind a loopback port";
            return false;
        }
        // Handed over only once it serves, so after a failed start running() is false and
        // baseUrl() is empty.
        server_ = std::move(server);
        error_.clear();
        return true;
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
}

void EmbeddedServer::stop() {
    if (server_) server_->stop();
    server_.reset();
}

std::string EmbeddedServer::baseUrl() const {
    return server_ ? "http://127.0.0.1:" + std::to_string(server_->port()) + "/game" : "";
}

}  // namespace nock::server
