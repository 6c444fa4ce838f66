#include "server/GameServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace nock::server {
namespace {

void send(httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
}

const char* reasonFor(int status) {
    switch (status) {
        case 404:
            return "no such endpoint";
        case 405:
            return "method not allowed";
        case 413:
            return "body over 64 KiB";
        case 400:
            return "bad request";
        default:
            return "request failed";
    }
}

}  // namespace

bool validBasePath(const std::string& path) {
    if (path.empty()) return true;
    if (path.front() != '/' || path.back() == '/') return false;
    return std::all_of(path.begin(), path.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '/' || c == '-' || c == '_'; });
}

GameServer::GameServer(std::unique_ptr<Storage> storage, ServerOptions options)
    : storage_(std::move(storage)),
      service_(*storage_),
      options_(std::move(options)),
      http_(std::make_unique<httplib::Server>()) {
    if (!validBasePath(options_.basePath)) options_.basePath = "/game";
    const int threads = std::max(1, options_.threads);
    // httplib owns and deletes the queue it gets from this factory.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };  // NOLINT
    http_->set_payload_max_length(kMaxBodyBytes);
    http_->set_tcp_nodelay(true);  // answers are small; do not let them wait for an ACK
    http_->set_keep_alive_timeout(options_.keepAliveSeconds);
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Our own answers already carry JSON; give the library's bare errors one too.
        if (res.body.empty()) send(res, GameService::error(res.status, reasonFor(res.status)));
    });
    http_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, const std::exception_ptr&) {
            send(res, GameService::error(500, "internal error"));
        });
    route("/api/user/login", &GameServer::login);
    route("/api/user/updateGameinfo", &GameServer::update);
    route("/api/game/add", &GameServer::gameAction);
    route("/api/ad/add", &GameServer::adAction);
}

GameServer::~GameServer() {
    stop();
}

void GameServer::route(const std::string& path,
                       Reply (GameServer::*op)(const std::string&, const std::string&, const std::string&)) {
    http_->Post(options_.basePath + path, [this, op](const httplib::Request& req, httplib::Response& res) {
        if (req.body.size() > kMaxBodyBytes) {
            send(res, GameService::error(413, reasonFor(413)));
            return;
        }
        send(res, (this->*op)(req.body, req.get_header_value("Authorization"), req.remote_addr));
    });
}

Reply GameServer::login(const std::string& body, const std::string& auth, const std::string& addr) {
    return service_.login(body, auth, addr);
}

Reply GameServer::update(const std::string& body, const std::string& auth, const std::string&) {
    return service_.updateGameinfo(body, auth);
}

Reply GameServer::gameAction(const std::string& body, const std::string& auth, const std::string&) {
    return service_.addGameAction(body, auth);
}

Reply GameServer::adAction(const std::string& body, const std::string& auth, const std::string&) {
    return service_.addAdAction(body, auth);
}

bool GameServer::bind(const std::string& host, int port) {
    if (port == 0) {
        port_ = http_->bind_to_any_port(host);
    } else {
        port_ = http_->bind_to_port(host, port) ? port : -1;
    }
    return port_ > 0;
}

bool GameServer::serve() {
    return http_->listen_after_bind();
}

bool GameServer::start(const std::string& host, int port) {
    if (thread_.joinable() || !bind(host, port)) return false;
    thread_ = std::thread([this] { serve(); });
    // stop() only reaches a server that has begun listening, so wait for that moment.
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void GameServer::stop() {
    http_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace nock::server
