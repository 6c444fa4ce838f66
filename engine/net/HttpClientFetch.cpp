// The browser's HttpClient: the page's own fetch (through emscripten's fetch API) instead of
// libcurl. The browser finishes transfers between frames; poll() hands the finished ones to
// their callbacks during the tick, so answers still land on the engine's step as on the desktop.
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

namespace nock {

// Owned by the client's table while wanted. A request that is cancelled or outlives its client
// cannot be aborted safely (emscripten 3.1.6 frees the fetch but the browser's transfer still
// writes into it when it ends), so it lives on by itself until the browser is done with it.
struct HttpClient::Request {
    RequestId id = 0;
    bool wanted = true;
    bool finished = false;
    std::string body;
    std::vector<std::string> headerText;
    std::vector<const char*> headerList;  // name, value, ..., nullptr: what fetch reads
    emscripten_fetch_t* fetch = nullptr;
    Callback callback;

    HttpResponse response() const {
        HttpResponse r;
        r.status = fetch->status;
        const auto bytes = static_cast<std::size_t>(fetch->numBytes);
        if (bytes > kMaxAnswerBytes) {
            r.error = "answer larger than " + std::to_string(kMaxAnswerBytes) + " bytes";
        } else {
            if (fetch->data && bytes > 0) r.body.assign(fetch->data, bytes);
            if (r.status == 0)
                r.error = fetch->statusText[0] ? fetch->statusText : "no answer (network error or time-out)";
            else if (r.status >= 400)
                r.error = "HTTP " + std::to_string(r.status);
        }
        r.ok = r.error.empty();
        return r;
    }
};

namespace {

void onFetchDone(emscripten_fetch_t* fetch) {
    auto* request = static_cast<HttpClient::Request*>(fetch->userData);
    if (!request) return;
    request->finished = true;
    if (request->wanted) return;  // poll() delivers it
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
    delete request;
}

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    for (auto& [id, request] : requests_) {
        if (request->finished) {
            request->fetch->userData = nullptr;
            emscripten_fetch_close(request->fetch);
        } else {
            request->wanted = false;
            request.release();  // freed when its transfer ends
        }
    }
    requests_.clear();
}

void HttpClient::setTimeout(double seconds) {
    timeoutSeconds_ = std::max(0.001, seconds);
}

HttpClient::RequestId HttpClient::post(const std::string& url, const std::string& body,
                                       const HttpHeaders& headers, Callback callback) {
    auto request = std::make_unique<Request>();
    request->id = nextId_;
    request->body = body;
    request->callback = std::move(callback);
    for (const auto& [name, value] : headers) {
        request->headerText.push_back(name);
        request->headerText.push_back(value);
    }
    for (const std::string& s : request->headerText) request->headerList.push_back(s.c_str());
    request->headerList.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestData = request->body.data();
    attr.requestDataSize = request->body.size();
    attr.requestHeaders = request->headerList.data();
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds_ * 1000.0);
    attr.userData = request.get();
    attr.onsuccess = onFetchDone;
    attr.onerror = onFetchDone;
    request->fetch = emscripten_fetch(&attr, url.c_str());
    if (!request->fetch) return 0;
    const RequestId id = nextId_++;
    requests_.emplace(id, std::move(request));
    return id;
}

void HttpClient::cancel(RequestId id) {
    const auto it = requests_.find(id);
    if (it == requests_.end()) return;
    Request* request = it->second.release();
    requests_.erase(it);
    request->wanted = false;
    request->callback = nullptr;
    if (request->finished) onFetchDone(request->fetch);
}

void HttpClient::poll() {
    deliverFinished();
}

void HttpClient::deliverFinished() {
    // Take every finished request out first: a callback may post or cancel.
    std::vector<std::unique_ptr<Request>> done;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (it->second->finished) {
            done.push_back(std::move(it->second));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& request : done) {
        HttpResponse r = request->response();
        request->fetch->userData = nullptr;
        emscripten_fetch_close(request->fetch);
        if (request->callback) request->callback(r);
    }
}

// A page cannot wait: the browser moves the transfers only between frames.
bool HttpClient::drain(double) {
    poll();
    return requests_.empty();
}

HttpClient& httpClient(Engine& engine) {
    if (HttpClient* client = engine.service<HttpClient>()) return *client;
    return engine.setService(std::make_unique<HttpClient>());
}

}  // namespace nock
