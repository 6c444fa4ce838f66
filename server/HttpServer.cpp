#include "server/HttpServer.h"

#include <future>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "server/HttpSession.h"

namespace nock::server {

using namespace detail;

const char* toString(Refusal why) {
    switch (why) {
        case Refusal::HeaderTimeout:
            return "header_timeout";
        case Refusal::BodyTimeout:
            return "body_timeout";
        case Refusal::HeaderTooLarge:
            return "header_size";
        case Refusal::TooManyHeaderFields:
            return "header_fields";
        case Refusal::BodyTooLarge:
            return "body_size";
        case Refusal::LengthRequired:
            return "length_required";
        case Refusal::MalformedRequest:
            return "malformed_http";
        case Refusal::TooManyConnections:
            return "connections";
    }
    return "unknown";
}

namespace {

// Answers to connections past the cap that may be under way at once; past this a connection is
// closed without one, so a storm of connections cannot pile up answers.
constexpr int kMaxTurningAway = 256;

// The answer to a connection past the cap: written once under a short deadline, then closed.
void turnAway(tcp::socket socket, const std::shared_ptr<HttpShared>& shared) {
    RefusalInfo info{Refusal::TooManyConnections, 503, {}, {}, {}};
    beast::error_code ec;
    const auto peer = socket.remote_endpoint(ec);
    if (!ec) info.remoteAddress = peer.address().to_string();
    if (shared->turningAway >= kMaxTurningAway) {
        info.status = 0;
        shared->handler.refused(info);
        socket.close(ec);
        return;
    }
    ++shared->turningAway;
    auto stream = std::make_shared<beast::tcp_stream>(std::move(socket));
    HttpAnswer answer = shared->handler.refused(info);
    auto res = std::make_shared<http::response<http::string_body>>(http::status::service_unavailable, 11);
    res->set(http::field::content_type, answer.contentType);
    res->set(http::field::retry_after, "1");
    res->keep_alive(false);
    res->body() = std::move(answer.body);
    res->prepare_payload();
    stream->expires_after(std::chrono::seconds(1));
    http::async_write(*stream, *res, [stream, res, shared](beast::error_code, size_t) {
        beast::error_code ignored;
        stream->socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream->close();
        --shared->turningAway;
    });
}

}  // namespace

struct HttpServer::State {
    State(HttpHandler& handler, HttpLimits limits, int threads)
        : io(threads), acceptor(io), retry(io), shared(std::make_shared<HttpShared>(handler, limits)) {}

    void accept();
    void onAccept(beast::error_code ec, tcp::socket socket);
    void track(const std::shared_ptr<HttpSession>& session);
    void stopSessions();

    net::io_context io;
    // Keeps the I/O threads running while every session waits on a worker and nothing waits on
    // the network (as after the acceptor closes at stop), so the workers' answers still go out.
    std::optional<net::executor_work_guard<net::io_context::executor_type>> busy;
    tcp::acceptor acceptor;
    net::steady_timer retry;
    std::shared_ptr<HttpShared> shared;
    std::mutex sessionsMutex;
    std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> sessions;
    bool running = false;
};

void HttpServer::State::accept() {
    acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        onAccept(ec, std::move(socket));
    });
}

void HttpServer::State::onAccept(beast::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
    if (ec) {
        // Out of descriptors or the like: try again shortly rather than spin.
        retry.expires_after(std::chrono::milliseconds(50));
        retry.async_wait([this](beast::error_code e) {
            if (!e) accept();
        });
        return;
    }
    if (shared->open >= shared->limits.maxConnections) {
        turnAway(std::move(socket), shared);
    } else {
        auto session = std::make_shared<HttpSession>(std::move(socket), shared);
        track(session);
        session->start();
    }
    accept();
}

void HttpServer::State::track(const std::shared_ptr<HttpSession>& session) {
    std::lock_guard lock(sessionsMutex);
    // Drop the entries of sessions that have ended since, so the table stays as small as the
    // number of open connections.
    if (sessions.size() > static_cast<size_t>(2 * shared->limits.maxConnections) + 64) {
        std::erase_if(sessions, [](const auto& kv) { return kv.second.expired(); });
    }
    sessions[session.get()] = session;
}

void HttpServer::State::stopSessions() {
    std::lock_guard lock(sessionsMutex);
    for (auto& [key, weak] : sessions) {
        if (auto s = weak.lock()) s->stopWhenIdle();
    }
    sessions.clear();
}

HttpServer::HttpServer(HttpHandler& handler, HttpLimits limits, int ioThreads)
    : state_(std::make_unique<State>(handler, limits, std::max(1, ioThreads))),
      ioThreads_(std::max(1, ioThreads)) {}

HttpServer::~HttpServer() {
    stop(std::chrono::milliseconds(0));
}

bool HttpServer::bind(const std::string& host, int port) {
    beast::error_code ec;
    const auto address = net::ip::make_address(host, ec);
    if (ec || port < 0 || port > 65535) return false;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    auto& acceptor = state_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    // The system's own backlog (SOMAXCONN): connections past the cap are answered, not queued.
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        acceptor.close(ec);
        return false;
    }
    port_ = acceptor.local_endpoint(ec).port();
    return !ec;
}

void HttpServer::start() {
    if (state_->running || !state_->acceptor.is_open()) return;
    state_->running = true;
    state_->busy.emplace(state_->io.get_executor());
    state_->accept();
    for (int i = 0; i < ioThreads_; ++i) threads_.emplace_back([s = state_.get()] { s->io.run(); });
}

void HttpServer::stop(std::chrono::milliseconds grace) {
    if (!state_->running) return;
    state_->running = false;
    // A plain pointer: a handler still queued when the context goes must not keep it alive. The
    // close is waited for: were the I/O threads stopped before it ran, the acceptor would stay open.
    State* state = state_.get();
    std::promise<void> closed;
    net::post(state->io, [state, &closed] {
        beast::error_code ec;
        state->acceptor.close(ec);
        state->retry.cancel();
        state->shared->stopping = true;
        state->stopSessions();
        closed.set_value();
    });
    closed.get_future().wait();
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (state->shared->open > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state->io.stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
}

}  // namespace nock::server
