/*
 * Carries one connection through a loop: wait for the first bytes, read and check the header, read
 * the body, hand the request to the handler, write its answer, then wait again or close. Each step
 * starts one asynchronous operation whose callback takes the next step and holds a shared pointer,
 * so the session lives until the last callback is gone. phase_ tells stopWhenIdle() what may be
 * cut short and tells onWritten() whether a refusal was just sent. The stream's single deadline is
 * set anew for each stage.
 */
#include "server/HttpSession.h"

#include <boost/beast/core/bind_handler.hpp>

namespace nock::server::detail {
namespace {

constexpr size_t kFirstReadBytes = 2048;
constexpr size_t kDrainChunk = 4096;
// 1 MiB, or 256 full chunks; the read that takes the total past it ends the drain.
constexpr size_t kMaxDrainBytes = size_t{1} << 20;
constexpr auto kDrainTime = std::chrono::seconds(1);
constexpr auto kWriteTimeout = std::chrono::seconds(10);

bool isTimeout(const beast::error_code& ec) {
    return ec == beast::error::timeout;
}

// Errors of the connection itself (closed, reset, cancelled), as opposed to what was sent.
bool connectionGone(const beast::error_code& ec) {
    // A time-out matches none of these, so callers test isTimeout() first; otherwise a slow client
    // would be answered as a malformed one.
    return ec == http::error::end_of_stream || ec == http::error::partial_message ||
           ec.category() == net::error::get_system_category() ||
           ec.category() == net::error::get_misc_category();
}

std::string clip(beast::string_view text) {
    return std::string(text.substr(0, 200));
}

}  // namespace

HttpSession::HttpSession(tcp::socket socket, std::shared_ptr<HttpShared> shared)
    : stream_(std::move(socket)),
      shared_(std::move(shared)),
      // Room for one whole request at the limits and no more.
      buffer_(shared_->limits.maxHeaderBytes + shared_->limits.maxBodyBytes + kFirstReadBytes) {
    beast::error_code ec;
    // This fails when the peer has already gone; remote_ then stays empty and the first read
    // reports the error.
    const auto peer = stream_.socket().remote_endpoint(ec);
    if (!ec) remote_ = peer.address().to_string();
    stream_.socket().set_option(tcp::no_delay(true), ec);  // answers are small; send them at once
    // Counted for the life of the object, not of the socket: a session whose handler has yet to
    // reply still counts as open.
    ++shared_->open;
    shared_->handler.connectionsChanged(1);
}

HttpSession::~HttpSession() {
    --shared_->open;
    shared_->handler.connectionsChanged(-1);
}

void HttpSession::start() {
    // shared_from_this() needs an owning shared_ptr, so this cannot move into the constructor.
    net::dispatch(stream_.get_executor(),
                  beast::bind_front_handler(&HttpSession::waitForRequest, shared_from_this()));
}

void HttpSession::stopWhenIdle() {
    // phase_ is looked at on the stream's executor, where the session's callbacks change it, not
    // on the caller's thread. Later phases end by themselves, because write() and waitForRequest()
    // check `stopping`.
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] {
        if (self->phase_ == Phase::Idle || self->phase_ == Phase::Header) self->close();
    });
}

void HttpSession::waitForRequest() {
    if (shared_->stopping) return close();
    if (buffer_.size() > 0) return readHeader();  // the client sent its next request already
    phase_ = Phase::Idle;
    // An idle connection waits for its first byte under the idle deadline only.
    stream_.expires_after(shared_->limits.idleTimeout);
    // flat_buffer throws when asked for more than its maximum; the buffer is empty here, so the
    // first read fits.
    stream_.async_read_some(buffer_.prepare(kFirstReadBytes),
                            beast::bind_front_handler(&HttpSession::onFirstBytes, shared_from_this()));
}

void HttpSession::onFirstBytes(beast::error_code ec, size_t n) {
    if (ec) return close();  // time-out, or the client went away
    buffer_.commit(n);
    readHeader();
}

void HttpSession::readHeader() {
    phase_ = Phase::Header;
    // A Beast parser serves one message, so each request gets a new one.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(shared_->limits.maxHeaderBytes));
    parser_->body_limit(shared_->limits.maxBodyBytes);
    stream_.expires_after(shared_->limits.headerTimeout);
    // Bytes already in buffer_ are parsed before the network is read, which is how the first read
    // and pipelined requests get in.
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, size_t) { self->onHeader(ec); });
}

void HttpSession::onHeader(beast::error_code ec) {
    if (isTimeout(ec)) return drop(Refusal::HeaderTimeout);
    if (ec == http::error::header_limit) return refuse(Refusal::HeaderTooLarge, 431);
    if (ec == http::error::buffer_overflow) return refuse(Refusal::HeaderTooLarge, 431);
    // A Content-Length over the limit is known before a byte of the body arrives.
    if (ec == http::error::body_limit) return refuse(Refusal::BodyTooLarge, 413);
    if (ec && connectionGone(ec)) return close();
    if (ec) return refuse(Refusal::MalformedRequest, 400);

    const auto& req = parser_->get();
    // Repeated names count one by one: with the default limit 100 fields pass and 101 are refused.
    if (static_cast<size_t>(std::distance(req.begin(), req.end())) > shared_->limits.maxHeaderFields) {
        return refuse(Refusal::TooManyHeaderFields, 431);
    }
    // Without a length or chunks a request has no body by the rules, which a client sending one
    // would not expect; say so at once instead of waiting for it.
    if (req.method() == http::verb::post && !parser_->content_length() && !parser_->chunked()) {
        return refuse(Refusal::LengthRequired, 411);
    }
    if (beast::iequals(req[http::field::expect], "100-continue")) {
        // Held in a member because async_write refers to the message until it completes. The body
        // is read only after this interim answer is out, under its own fresh deadline.
        continue_ = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
        stream_.expires_after(kWriteTimeout);
        return http::async_write(stream_, *continue_,
                                 [self = shared_from_this()](beast::error_code e, size_t) {
                                     self->continue_.reset();
                                     if (e) return self->close();
                                     self->readBody();
                                 });
    }
    readBody();
}

void HttpSession::readBody() {
    phase_ = Phase::Body;
    stream_.expires_after(shared_->limits.bodyTimeout);
    // A request without a body is complete after its header, and this read then finishes without
    // waiting for the client.
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->onBody(ec); });
}

void HttpSession::onBody(beast::error_code ec) {
    if (isTimeout(ec)) return drop(Refusal::BodyTimeout);
    // Chunks are counted as they arrive: the read ends the moment the total passes the limit.
    if (ec == http::error::body_limit || ec == http::error::buffer_overflow) {
        return refuse(Refusal::BodyTooLarge, 413);
    }
    if (ec && connectionGone(ec)) return close();
    if (ec) return refuse(Refusal::MalformedRequest, 400);
    dispatch();
}

void HttpSession::dispatch() {
    phase_ = Phase::Handling;
    // Nothing is being read or written while the handler works, so no deadline runs until write()
    // sets one.
    stream_.expires_never();
    auto& req = parser_->get();
    const bool keepAlive = req.keep_alive();
    // The fields are views into the parser's message, so they are copied, and keepAlive is read,
    // before the parser is reset below.
    HttpRequest request{std::string(req.method_string()),
                        std::string(req.target()),
                        std::string(req[http::field::authorization]),
                        std::string(req[http::field::content_type]),
                        remote_,
                        std::move(req.body()),
                        std::string(req[http::field::accept_encoding]),
                        std::string(req[http::field::if_none_match])};
    parser_.reset();
    auto self = shared_from_this();
    shared_->handler.handle(std::move(request), [self, keepAlive](HttpAnswer answer) {
        // The reply may come from another thread, so the answer is posted to the stream's
        // executor. Posting also keeps write() from running inside the handler's own call.
        net::post(self->stream_.get_executor(), [self, keepAlive, answer = std::move(answer)]() mutable {
            self->write(std::move(answer), keepAlive);
        });
    });
}

void HttpSession::write(HttpAnswer answer, bool keepAlive) {
    phase_ = Phase::Writing;
    // Checked again here, since the server may have begun to stop while the handler worked.
    keepAlive = keepAlive && !shared_->stopping;
    response_ =
        std::make_shared<http::response<http::string_body>>(static_cast<http::status>(answer.status), 11);
    response_->set(http::field::content_type, answer.contentType);
    if (answer.retryAfterSeconds > 0)
        response_->set(http::field::retry_after, std::to_string(answer.retryAfterSeconds));
    // set() replaces a field of the same name, so an entry here overrides the content type or
    // retry time set above.
    for (const auto& [name, value] : answer.headers) response_->set(name, value);
    response_->keep_alive(keepAlive);
    if (answer.headOnly) {
        // A 1200-byte body gives Content-Length: 1200 with nothing after the header.
        response_->content_length(answer.body.size());
    } else {
        response_->body() = std::move(answer.body);
        // Takes the length from the body, so the body has to be in place first.
        response_->prepare_payload();
    }
    stream_.expires_after(kWriteTimeout);
    http::async_write(stream_, *response_,
                      [self = shared_from_this(), keepAlive](beast::error_code ec, size_t) {
                          self->onWritten(keepAlive, ec);
                      });
}

void HttpSession::onWritten(bool keepAlive, beast::error_code ec) {
    response_.reset();
    if (ec) return close();
    // Tested before keepAlive: a refusal also has keepAlive false and would otherwise close
    // without lingering.
    if (phase_ == Phase::Closing) return linger();
    if (!keepAlive) return close();
    waitForRequest();
}

RefusalInfo HttpSession::describe(Refusal why, int status) const {
    RefusalInfo info{why, status, remote_, {}, {}};
    if (parser_) {  // the request line may be known even when its header was refused
        info.method = std::string(parser_->get().method_string());
        info.target = clip(parser_->get().target());
    }
    return info;
}

void HttpSession::drop(Refusal why) {
    // The stream closed the socket when its deadline passed, so there is no one to answer.
    shared_->handler.refused(describe(why, 0));
    close();
}

void HttpSession::refuse(Refusal why, int status) {
    // describe() reads the method and target from the parser, so it has to run before the reset.
    HttpAnswer answer = shared_->handler.refused(describe(why, status));
    parser_.reset();
    buffer_.clear();
    write(std::move(answer), false);
    // Set after write(), which sets Writing. The completion callback is not run from inside
    // async_write, so onWritten() finds Closing.
    phase_ = Phase::Closing;
}

void HttpSession::linger() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (ec) return close();
    drain_ = std::make_unique<char[]>(kDrainChunk);
    // One deadline for the whole drain; drainMore() does not renew it, so a client that trickles
    // bytes cannot prolong it.
    stream_.expires_after(kDrainTime);
    drainMore();
}

void HttpSession::drainMore() {
    stream_.async_read_some(net::buffer(drain_.get(), kDrainChunk),
                            [self = shared_from_this()](beast::error_code e, size_t n) {
                                self->lingered_ += n;
                                if (e || self->lingered_ > kMaxDrainBytes) return self->close();
                                self->drainMore();
                            });
}

void HttpSession::close() {
    phase_ = Phase::Closing;
    beast::error_code ec;
    // The error is ignored, as the peer may be gone already. Closing the stream cancels a pending
    // read or write, whose callback then gets an error and comes back here without harm.
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
}

}  // namespace nock::server::detail
