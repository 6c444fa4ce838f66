#pragma once
// An event-driven HTTP/1.1 server on Boost.Beast. A connection waits on the network without
// holding a thread, every read has a deadline, the parser stops at the header and body limits,
// and connections past the cap are turned away at once. What a request means is the handler's.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "server/Requests.h"

namespace nock::server {

struct HttpLimits {
    size_t maxHeaderBytes = 8192;
    size_t maxHeaderFields = 100;
    size_t maxBodyBytes = kMaxBodyBytes;
    std::chrono::milliseconds headerTimeout{10000};  // from the first byte of a request to its blank line
    std::chrono::milliseconds bodyTimeout{10000};
    std::chrono::milliseconds idleTimeout{30000};  // a kept-alive connection waiting for its next request
    int maxConnections = 1024;
};

struct HttpRequest {
    std::string method;
    std::string target;
    std::string authorization;
    std::string contentType;
    std::string remoteAddress;
    std::string body;
    std::string acceptEncoding;  // for the web build's files
    std::string ifNoneMatch;
};

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    int retryAfterSeconds = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // more header fields
    bool headOnly = false;  // a HEAD answer: the body's length is stated, the body is not sent
};

// Why the layer itself turned a request or a connection away.
enum class Refusal {
    HeaderTimeout,
    BodyTimeout,
    HeaderTooLarge,
    TooManyHeaderFields,
    BodyTooLarge,
    LengthRequired,
    MalformedRequest,
    TooManyConnections,
};
const char* toString(Refusal why);

struct RefusalInfo {
    Refusal why;
    int status = 0;  // 0: closed without an answer (a deadline passed)
    std::string remoteAddress;
    std::string method;  // empty while the request line has not been read
    std::string target;
};

class HttpHandler {
  public:
    virtual ~HttpHandler() = default;
    // Runs on an I/O thread and must not block; `reply` may be called from any thread, once.
    virtual void handle(HttpRequest request, std::function<void(HttpAnswer)> reply) = 0;
    // The answer to one of the layer's own refusals (ignored for status 0); the connection closes
    // after it.
    virtual HttpAnswer refused(const RefusalInfo& info) = 0;
    // +1 when a connection opens, -1 when it closes; called from any I/O thread.
    virtual void connectionsChanged(int delta) = 0;
};

class HttpServer {
  public:
    HttpServer(HttpHandler& handler, HttpLimits limits, int ioThreads);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port (port 0 picks a free one) with the system's listen backlog.
    bool bind(const std::string& host, int port);
    int port() const { return port_; }
    // Accepts and serves on the I/O threads until stop().
    void start();
    // Stops accepting and closes waiting connections; those with a request under way may finish
    // it (and then close) for at most `grace`. Safe to call twice.
    void stop(std::chrono::milliseconds grace);

  private:
    struct State;
    std::unique_ptr<State> state_;
    std::vector<std::thread> threads_;
    int ioThreads_;
    int port_ = -1;
};

}  // namespace nock::server
