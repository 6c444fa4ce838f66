#pragma once
// One connection of the HTTP layer: reads requests one after another, each against its
// deadlines and limits, hands each to the handler and writes its answer. Internal to HttpServer.

#include <memory>
#include <optional>
#include <string>

#include "server/Beast.h"
#include "server/HttpServer.h"

namespace nock::server::detail {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// What every connection shares with the server; sessions keep it alive.
struct HttpShared {
    HttpShared(HttpHandler& h, HttpLimits l) : handler(h), limits(l) {}
    HttpHandler& handler;
    const HttpLimits limits;
    std::atomic<int> open{0};
    std::atomic<int> turningAway{0};  // 503 answers being written to connections past the cap
    std::atomic<bool> stopping{false};
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket socket, std::shared_ptr<HttpShared> shared);
    ~HttpSession();

    void start();
    // From the server when it stops: a connection between requests closes now; one with a
    // request under way finishes it first.
    void stopWhenIdle();

  private:
    enum class Phase { Idle, Header, Body, Handling, Writing, Closing };

    void waitForRequest();
    void onFirstBytes(beast::error_code ec, size_t n);
    void readHeader();
    void onHeader(beast::error_code ec);
    void readBody();
    void onBody(beast::error_code ec);
    void dispatch();
    void write(HttpAnswer answer, bool keepAlive);
    void onWritten(bool keepAlive, beast::error_code ec);
    void refuse(Refusal why, int status);
    // A refusal without an answer: the connection is past its deadline.
    void drop(Refusal why);
    RefusalInfo describe(Refusal why, int status) const;
    // Closes after a refusal: the send side first, then whatever the client still sends is read
    // and dropped for a moment, so that it sees the answer instead of a reset.
    void linger();
    void drainMore();
    void close();

    beast::tcp_stream stream_;
    std::shared_ptr<HttpShared> shared_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::shared_ptr<http::response<http::string_body>> response_;
    std::shared_ptr<http::response<http::empty_body>> continue_;
    std::string remote_;
    Phase phase_ = Phase::Idle;
    std::unique_ptr<char[]> drain_;  // scratch for linger(), made only when needed
    size_t lingered_ = 0;
};

}  // namespace nock::server::detail
