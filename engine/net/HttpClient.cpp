/*
 * Runs POST requests side by side on one curl multi handle without blocking the caller. post()
 * sets up a Request and files it in requests_ under its id; poll() lets curl move bytes, then
 * deliverFinished() turns completed transfers into an HttpResponse for their callbacks. An easy
 * handle has to leave the multi handle before its Request is destroyed, on every path.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "engine/core/Engine.h"

namespace nock {
namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where curl writes the answer body.
struct Answer {
    std::string text;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<Answer*>(user);
    const size_t n = size * count;
    // Checked before appending, so text stays within the limit: a body of exactly 8388608 bytes
    // passes, one byte more ends the transfer.
    if (answer->text.size() + n > HttpClient::kMaxAnswerBytes) {
        answer->tooLarge = true;
        return 0;  // curl stops the transfer with a write error
    }
    answer->text.append(data, n);
    return n;
}

CURLM* multiOf(void* p) {
    return static_cast<CURLM*>(p);
}

}  // namespace

// curl keeps raw pointers to body, answer, errorBuffer and the Request itself, so it must stay at
// one heap address from post() on.
struct HttpClient::Request {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;  // curl reads from here while the transfer runs
    Answer answer;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Callback callback;

    Request() = default;
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
    ~Request() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }

    HttpResponse response(CURLcode code) {
        HttpResponse r;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        r.body = std::move(answer.text);
        // The size case comes first because the abort in collect() also sets code to a write
        // error, which would hide the real cause. A 404 reaches the last case: ok is false, but
        // its body is kept.
        if (answer.tooLarge) {
            r.error = "answer larger than " + std::to_string(kMaxAnswerBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        } else if (r.status >= 400) {
            r.error = "HTTP " + std::to_string(r.status);
        }
        r.ok = r.error.empty();
        return r;
    }
};

HttpClient::HttpClient() {
    globalInit();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Handles leave the multi handle first, clear() then frees them through ~Request(), and the
    // multi handle goes last.
    for (auto& [id, request] : requests_) curl_multi_remove_handle(multiOf(multi_), request->easy);
    requests_.clear();
    curl_multi_cleanup(multiOf(multi_));
}

void HttpClient::setTimeout(double seconds) {
    // Zero would switch curl's overall time-out off, so the floor is one millisecond. Requests
    // already started keep their old limit.
    timeoutSeconds_ = std::max(0.001, seconds);
}

HttpClient::RequestId HttpClient::post(const std::string& url, const std::string& body,
                                       const HttpHeaders& headers, Callback callback) {
    if (!multi_) return 0;
    auto request = std::make_unique<Request>();
    request->easy = curl_easy_init();
    if (!request->easy) return 0;
    request->body = body;
    request->callback = std::move(callback);
    for (const auto& [name, value] : headers) {
        std::string line = name;
        line += ": ";
        line += value;
        request->headers = curl_slist_append(request->headers, line.c_str());
    }
    // curl would otherwise add "Expect: 100-continue" to larger bodies and wait for it.
    request->headers = curl_slist_append(request->headers, "Expect:");

    CURL* e = request->easy;
    const auto timeoutMs = static_cast<long>(timeoutSeconds_ * 1000.0);
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // curl does not copy the body, so this points at the Request's own string, not the caller's;
    // the explicit size lets it hold zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, request->body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->body.size()));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, request->headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &request->answer);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, request->errorBuffer);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    const RequestId id = nextId_++;
    request->id = id;
    // The way back from a finished easy handle to its Request in deliverFinished().
    curl_easy_setopt(e, CURLOPT_PRIVATE, request.get());
    // On failure the unique_ptr frees the handle and headers. Ids start at 1, so 0 is free to mean
    // failure.
    if (curl_multi_add_handle(multiOf(multi_), e) != CURLM_OK) return 0;
    requests_.emplace(id, std::move(request));
    return id;
}

void HttpClient::cancel(RequestId id) {
    const auto it = requests_.find(id);
    if (it == requests_.end()) return;
    curl_multi_remove_handle(multiOf(multi_), it->second->easy);
    requests_.erase(it);
}

void HttpClient::poll() {
    if (requests_.empty()) return;
    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);
    deliverFinished();
}

void HttpClient::deliverFinished() {
    // Take every finished request out first: a callback may post or cancel.
    std::vector<std::pair<std::unique_ptr<Request>, CURLcode>> done;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multiOf(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        // Read the id and result now: removing the handle invalidates msg.
        const RequestId id = static_cast<Request*>(priv)->id;
        const CURLcode code = msg->data.result;
        curl_multi_remove_handle(multiOf(multi_), msg->easy_handle);
        const auto it = requests_.find(id);
        if (it == requests_.end()) continue;
        done.emplace_back(std::move(it->second), code);
        requests_.erase(it);
    }
    // done keeps each Request alive through its callback; a request posted there goes into
    // requests_ and does not disturb this loop.
    for (auto& [request, code] : done) {
        if (request->callback) request->callback(request->response(code));
    }
}

bool HttpClient::drain(double seconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
    // Each turn waits up to 10 ms for socket activity, so the end can overshoot the deadline. With
    // seconds at zero or below nothing is polled.
    while (!requests_.empty() && std::chrono::steady_clock::now() < deadline) {
        curl_multi_poll(multiOf(multi_), nullptr, 0, 10, nullptr);
        poll();
    }
    return requests_.empty();
}

HttpClient& httpClient(Engine& engine) {
    if (HttpClient* client = engine.service<HttpClient>()) return *client;
    return engine.setService(std::make_unique<HttpClient>());
}

}  // namespace nock
