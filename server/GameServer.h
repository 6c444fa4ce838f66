#pragma once
// The HTTP face of the game server: the four POST endpoints under a base path, GET /healthz and
// GET /metrics, on the event-driven HTTP layer. Database work runs on a pool of workers of its
// own, so a slow query never holds up the I/O threads that serve every other connection.
// Used by nock-server and, on loopback, inside the game itself.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "server/GameService.h"
#include "server/HttpServer.h"
#include "server/Metrics.h"
#include "server/StaticSite.h"
#include "server/Storage.h"

namespace boost::asio {
class thread_pool;
}

namespace nock::server {

struct ServerOptions {
    std::string basePath = "/game";
    // Request workers; a write blocks its worker until the commit that holds it, so this also
    // bounds how many writes one commit can gather.
    int threads = 64;
    int ioThreads = 2;  // threads that serve the network; connections do not hold them
    HttpLimits http;
    ServiceLimits service;
    int64_t actionsKept = 1000;  // per player and kind; older action rows are dropped
    // After stop() is asked, requests already read may finish for this long.
    std::chrono::milliseconds stopGrace{10000};
    // The web build's folder, served beside the API from the same address; empty: none.
    std::filesystem::path webRoot;
    // Receives one JSON line per refused or failed request; stderr when empty.
    std::function<void(const std::string&)> log;
};

class GameServer final : private HttpHandler {
  public:
    GameServer(std::unique_ptr<Storage> storage, ServerOptions options = {});
    ~GameServer() override;
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds host:port (port 0 picks a free one); false when the address cannot be bound.
    bool bind(const std::string& host, int port);
    int port() const { return http_->port(); }
    // Serves on threads of the server's own until stop().
    void start();
    // bind() and start().
    bool start(const std::string& host, int port);
    // Stops accepting, lets requests already read finish, then ends; safe to call twice.
    void stop();

    Storage& storage() { return *storage_; }
    Metrics& metrics() { return metrics_; }

  private:
    using Operation = Reply (GameServer::*)(const HttpRequest&);

    void handle(HttpRequest request, std::function<void(HttpAnswer)> reply) override;
    HttpAnswer refused(const RefusalInfo& info) override;
    void connectionsChanged(int delta) override { metrics_.addOpenConnections(delta); }

    // Runs op on a worker and answers from there.
    void onWorker(HttpRequest request, const char* endpoint, Operation op,
                  std::function<void(HttpAnswer)> reply);
    void finish(const HttpRequest& request, const char* endpoint, const Reply& reply,
                std::chrono::steady_clock::time_point started, const std::function<void(HttpAnswer)>& done);
    Reply login(const HttpRequest& r) { return service_.login(r.body, r.authorization, r.remoteAddress); }
    Reply update(const HttpRequest& r) { return service_.updateGameinfo(r.body, r.authorization); }
    Reply gameAction(const HttpRequest& r) { return service_.addGameAction(r.body, r.authorization); }
    Reply adAction(const HttpRequest& r) { return service_.addAdAction(r.body, r.authorization); }
    Reply updateStats(const HttpRequest& r) { return service_.updateStats(r.body, r.authorization); }
    Reply getStats(const HttpRequest& r) { return service_.getStats(r.body, r.authorization); }
    Reply health(const HttpRequest&);
    // A file of the web build, on a worker (the first read of a file goes to the disk).
    void serveSite(HttpRequest request, std::function<void(HttpAnswer)> reply);
    void logLine(const std::string& line);

    std::unique_ptr<Storage> storage_;
    ServerOptions options_;
    GameService service_;
    Metrics metrics_;
    std::unique_ptr<boost::asio::thread_pool> workers_;
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<StaticSite> site_;  // null without a web folder
    bool stopped_ = false;
};

// True for "" or a path like "/game" or "/a/b-c_d": safe to use inside a route pattern.
bool validBasePath(const std::string& path);

}  // namespace nock::server
