#pragma once
// HTTP POST over libcurl's multi interface. No threads: the transfers advance when poll() runs
// (once per tick, as an engine service), and every answer reaches its callback there, on the
// main thread. A time-out bounds each request, so a dead server cannot leave one pending forever.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace nock {

class Engine;

struct HttpResponse {
    // True when the transfer completed with a status below 400.
    bool ok = false;
    // The HTTP status, or 0 when no answer arrived (refused, reset, timed out, ...).
    long status = 0;
    std::string body;
    // Empty when ok; otherwise what went wrong, e.g. "HTTP 500" or curl's description.
    std::string error;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class HttpClient : public EngineSystem {
  public:
    using Callback = std::function<void(const HttpResponse&)>;
    using RequestId = std::uint64_t;

    static constexpr double kDefaultTimeoutSeconds = 15.0;
    // Answers beyond this are cut off and reported as errors; no answer of ours comes close.
    static constexpr std::size_t kMaxAnswerBytes = std::size_t{8} << 20;

    HttpClient();
    // Pending requests are dropped; their callbacks never run.
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a POST of `body`; the callback runs from a later poll(). Returns 0 (and calls
    // nothing) when the request cannot even be set up.
    RequestId post(const std::string& url, const std::string& body, const HttpHeaders& headers,
                   Callback callback);
    // Forgets a request: its callback will not run.
    void cancel(RequestId id);

    // Advances the transfers and delivers the answers that are complete.
    void poll();
    // Polls until nothing is pending or `seconds` of real time have passed; true when idle.
    bool drain(double seconds);
    std::size_t pending() const { return requests_.size(); }

    void setTimeout(double seconds);
    double timeout() const { return timeoutSeconds_; }

    // EngineSystem: polled before the components update, so answers land in the same tick.
    void beforeUpdate() override { poll(); }
    int systemOrder() const override { return 10; }

    // One transfer; each back-end (libcurl, the browser's fetch) defines its own.
    struct Request;

  private:
    void deliverFinished();

    [[maybe_unused]] void* multi_ = nullptr;  // CURLM*; the browser's back-end has none
    double timeoutSeconds_ = kDefaultTimeoutSeconds;
    RequestId nextId_ = 1;
    std::map<RequestId, std::unique_ptr<Request>> requests_;
};

// The engine's HTTP client, made on first use.
HttpClient& httpClient(Engine& engine);

}  // namespace nock
