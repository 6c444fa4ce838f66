/*
 * Routes each HTTP request to a game operation, the health check, the metrics or a file of the web
 * build, and turns the result into an answer. handle() makes the choice on the thread that calls
 * it and answers metrics, wrong methods and unknown paths there; work that touches storage or disk
 * is posted to the worker pool. API and health results pass through finish(), which counts, logs
 * failures and then replies, while refused() does the same for requests the HTTP layer turned away
 * before handle(). At shutdown the network must stop before the workers, since open connections
 * still wait for their answers.
 */
#include "server/GameServer.h"

#include <stdexcept>
#include <algorithm>
#include <cctype>
#include <ctime>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "server/Beast.h"

namespace nock::server {
namespace {

using nlohmann::ordered_json;

// One row of the table in handle(). The endpoint text labels the request in metrics and log, and
// travels into the worker job as a bare pointer, so it must be a string literal.
struct Route {
    const char* path;  // after the base path
    const char* endpoint;
    Reply (GameServer::*op)(const HttpRequest&);
};

std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part within the current second: 1700000000123 ms gives 123.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return text;
}

// The path without its query, cut short: it comes from the client and goes into the log.
std::string pathOf(const std::string& target) {
    // Without a '?', find() gives npos, the largest size_t, so min() picks 200; "/a?b" is cut at 2
    // and gives "/a".
    return target.substr(0, std::min(target.find('?'), size_t{200}));
}

std::string messageOf(const std::string& body) {
    // With exceptions off, malformed JSON gives a discarded value that is not an object, so the
    // result is "" instead of a throw in the middle of logging.
    const auto j = ordered_json::parse(body, nullptr, false);
    return j.is_object() && j.contains("message") && j["message"].is_string()
               ? j["message"].get<std::string>()
               : "";
}

HttpAnswer answerOf(const Reply& reply) {
    return HttpAnswer{reply.status, reply.body, "application/json", reply.retryAfterSeconds, {}, false};
}

const char* messageFor(Refusal why) {
    switch (why) {
        case Refusal::HeaderTimeout:
            return "request header not received in time";
        case Refusal::BodyTimeout:
            return "request body not received in time";
        case Refusal::HeaderTooLarge:
            return "request header over 8 KiB";
        case Refusal::TooManyHeaderFields:
            return "more than 100 header fields";
        case Refusal::BodyTooLarge:
            return "body over 64 KiB";
        case Refusal::LengthRequired:
            return "a POST needs Content-Length or chunked encoding";
        case Refusal::MalformedRequest:
            return "malformed HTTP request";
        case Refusal::TooManyConnections:
            return "server busy; try again";
    }
    return "refused";
}

}  // namespace

bool validBasePath(const std::string& path) {
    if (path.empty()) return true;
    // "/game" passes, while "game" and "/" fail. The empty path has to return earlier, because
    // front() and back() need at least one character.
    if (path.front() != '/' || path.back() == '/') return false;
    return std::all_of(path.begin(), path.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '/' || c == '-' || c == '_'; });
}

// Members are built in the order the header declares them: service_ refers to *storage_ and reads
// options_.service, so both must stay declared ahead of it.
GameServer::GameServer(std::unique_ptr<Storage> storage, ServerOptions options)
    : storage_(std::move(storage)),
      options_(std::move(options)),
      service_(*storage_, {}, options_.service),
      workers_(
          std::make_unique<boost::asio::thread_pool>(static_cast<size_t>(std::max(1, options_.threads)))) {
    // An invalid base path is replaced, not reported, so the server may answer under "/game"
    // although another path was given.
    if (!validBasePath(options_.basePath)) options_.basePath = "/game";
    storage_->setActionsKept(options_.actionsKept);
    // The cast is written out because HttpHandler is a private base: only code inside this class
    // may convert to it, and make_unique could not.
    http_ = std::make_unique<HttpServer>(static_cast<HttpHandler&>(*this), options_.http, options_.ioThreads);
    if (!options_.webRoot.empty()) {
        site_ = std::make_unique<StaticSite>(options_.webRoot);
        if (!site_->ok()) throw std::runtime_error("no web folder at " + options_.webRoot.string());
    }
}

GameServer::~GameServer() {
    stop();
    // Sessions still queued on the I/O context call back into this object as they go.
    http_.reset();
}

bool GameServer::bind(const std::string& host, int port) {
    return http_->bind(host, port);
}

void GameServer::start() {
    http_->start();
}

bool GameServer::start(const std::string& host, int port) {
    if (!bind(host, port)) return false;
    start();
    return true;
}

// The workers keep running while the HTTP server waits up to stopGrace for open connections, so
// their answers can still go out. Joining first would leave later requests posted to a finished
// pool. The join itself has no deadline: a job already in the pool runs to its end even after the
// grace is over.
void GameServer::stop() {
    if (stopped_) return;
    stopped_ = true;
    http_->stop(options_.stopGrace);
    workers_->join();
}

void GameServer::handle(HttpRequest request, std::function<void(HttpAnswer)> reply) {
    static constexpr Route kRoutes[] = {
        {"/api/user/login", "login", &GameServer::login},
        {"/api/user/updateGameinfo", "updateGameinfo", &GameServer::update},
        {"/api/game/add", "gameAction", &GameServer::gameAction},
        {"/api/ad/add", "adAction", &GameServer::adAction},
        {"/api/user/updateStats", "updateStats", &GameServer::updateStats},
        {"/api/user/stats", "stats", &GameServer::getStats},
    };
    const auto started = std::chrono::steady_clock::now();
    // Matching uses the whole path; pathOf() cuts at 200 characters and is for the log only.
    const std::string path = request.target.substr(0, request.target.find('?'));
    const bool get = request.method == "GET";
    if (path == "/healthz") {
        if (get) return onWorker(std::move(request), "healthz", &GameServer::health, std::move(reply));
        return finish(request, "healthz", GameService::error(405, "method not allowed"), started, reply);
    }
    if (path == "/metrics") {
        if (!get) {
            return finish(request, "metrics", GameService::error(405, "method not allowed"), started, reply);
        }
        // Counted before rendering, so the page already includes the request that fetched it. No
        // time is measured here, hence the 0.
        metrics_.countRequest("metrics", 200, 0);
        return reply(HttpAnswer{200, metrics_.render(), "text/plain; version=0.0.4", 0, {}, false});
    }
    for (const Route& route : kRoutes) {
        // The match is exact: with base "/game", "/game/api/user/login" is found, but the same
        // path with a trailing slash is not.
        if (path != options_.basePath + route.path) continue;
        if (request.method != "POST") {
            return finish(request, route.endpoint, GameService::error(405, "method not allowed"), started,
                          reply);
        }
        return onWorker(std::move(request), route.endpoint, route.op, std::move(reply));
    }
    // Unknown paths under the base path get the JSON 404, never a file: with base "/game",
    // "/game/x" belongs to the API but "/gamex" may be a file.
    const bool apiPath = path == options_.basePath || path.starts_with(options_.basePath + "/");
    if (site_ && !apiPath && (get || request.method == "HEAD")) return serveSite(std::move(request), std::move(reply));
    // Unknown paths share the label "other", so clients cannot create new metric labels by
    // inventing paths.
    finish(request, "other", GameService::error(404, "no such endpoint"), started, reply);
}

// Counts under "site" and replies without finish(), so a missing file is counted but writes no log
// line.
void GameServer::serveSite(HttpRequest request, std::function<void(HttpAnswer)> reply) {
    const auto started = std::chrono::steady_clock::now();
    boost::asio::post(*workers_, [this, request = std::move(request), reply = std::move(reply), started] {
        const StaticResponse file =
            site_->serve({request.method, request.target, request.acceptEncoding, request.ifNoneMatch});
        HttpAnswer answer;
        answer.status = file.status;
        answer.headOnly = file.headOnly;
        if (file.body) answer.body = *file.body;
        answer.contentType = "text/plain; charset=utf-8";
        for (const auto& [name, value] : file.headers) {
            // HttpAnswer has a field of its own for the content type, so this header is moved
            // there, replacing the default above; the others are passed on as they are.
            if (name == "Content-Type")
                answer.contentType = value;
            else
                answer.headers.emplace_back(name, value);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        metrics_.countRequest("site", answer.status, seconds);
        reply(std::move(answer));
    });
}

void GameServer::onWorker(HttpRequest request, const char* endpoint, Operation op,
                          std::function<void(HttpAnswer)> reply) {
    // Taken before the job is posted, so the measured time includes waiting for a free worker.
    const auto started = std::chrono::steady_clock::now();
    boost::asio::post(
        *workers_, [this, request = std::move(request), endpoint, op, reply = std::move(reply), started] {
            Reply answer;
            // An exception leaving a pool job would end the process. The service already turns its
            // expected failures into replies; this catches the other standard exceptions, logs the
            // detail and gives the client only a general text.
            try {
                answer = (this->*op)(request);
            } catch (const std::exception& e) {
                const ordered_json line{{"time", utcNow()}, {"event", "error"}, {"what", e.what()}};
                // By default dump() throws on invalid UTF-8; replacing the bad bytes keeps the
                // logging itself from failing.
                logLine(line.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
                answer = GameService::error(500, "internal error");
            }
            finish(request, endpoint, answer, started, reply);
        });
}

void GameServer::finish(const HttpRequest& request, const char* endpoint, const Reply& reply,
                        std::chrono::steady_clock::time_point started,
                        const std::function<void(HttpAnswer)>& done) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    metrics_.countRequest(endpoint, reply.status, seconds);
    // A 429 comes either from login's limit on new ids or from the action limit, so the endpoint
    // tells which one it was. The std::string makes this compare text, not pointers.
    if (reply.status == 429) metrics_.countRefusal(std::string(endpoint) == "login" ? "new_ids" : "actions");
    if (reply.status >= 400) {
        ordered_json line{{"time", utcNow()},
                          {"event", reply.status == 429 ? "refused" : "failed"},
                          {"status", reply.status},
                          {"endpoint", endpoint},
                          {"remote", request.remoteAddress},
                          {"method", request.method.substr(0, 16)},
                          {"path", pathOf(request.target)},
                          {"message", messageOf(reply.body)}};
        logLine(line.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
    }
    done(answerOf(reply));
}

// Counts and logs every refusal, even one with status 0, which means the connection is closed
// without an answer; the empty HttpAnswer is then not sent.
HttpAnswer GameServer::refused(const RefusalInfo& info) {
    metrics_.countRefusal(toString(info.why));
    ordered_json line{{"time", utcNow()},
                      {"event", "refused"},
                      {"status", info.status},
                      {"limit", toString(info.why)},
                      {"remote", info.remoteAddress},
                      {"method", info.method.substr(0, 16)},
                      {"path", pathOf(info.target)}};
    logLine(line.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
    return info.status ? answerOf(GameService::error(info.status, messageFor(info.why))) : HttpAnswer{};
}

// Runs on a worker because it asks the storage. A 503 is logged by finish() as "failed" with an
// empty message, since this body has no "message" member.
Reply GameServer::health(const HttpRequest&) {
    if (storage_->reachable()) return Reply{200, R"({"status":"ok"})"};
    return Reply{503, R"({"status":"database unreachable"})"};
}

void GameServer::logLine(const std::string& line) {
    // The callback is called without the lock, from I/O threads and workers alike, so it must cope
    // with several calls at once. The mutex below is static: it keeps stderr lines whole across
    // all servers in the process.
    if (options_.log) return options_.log(line);
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::cerr << line << '\n';
}

}  // namespace nock::server
