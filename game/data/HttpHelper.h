#pragma once
// Sends JSON to the game server and hands the answer text back on the main thread. Every request
// carries the account's secret as a bearer token; the secret itself never reaches the log.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/net/HttpClient.h"

namespace nock {
class Engine;
}

class HttpHelper : public nock::Component {
  public:
    // The answer text, or nothing after a network error or an HTTP error status.
    using Callback = std::function<void(const std::optional<std::string>& text)>;
    // The same answer with the HTTP status (0: no answer at all), for callers that decide
    // whether sending again can help.
    struct Answer {
        std::optional<std::string> text;
        long status = 0;
    };
    using AnswerCallback = std::function<void(const Answer& answer)>;

    // Whether a request that failed with this status may succeed later: no answer (refused,
    // reset, timed out), an answer cut short, 408, 429 and 5xx. Any other 4xx would be refused again.
    static bool WorthRetrying(long status);

    // The server's base URL, a setting: --server, or the embedded server's loopback address.
    static inline std::string baseUrl = "http://127.0.0.1:8082/game";
    static inline nock::InstanceSlot<HttpHelper> Instance;

    // The scene's HttpHelper, or a new object named after the class.
    static HttpHelper& Get(nock::Engine& engine);

    void awake() override;
    void onDestroy() override;

    // A routine that POSTs jsonString to baseUrl + methodName and then calls callback. The
    // caller starts it on one of its own objects; when that object goes first, the callback never
    // runs (the request may still have reached the server).
    nock::Routine PostRequest(std::string methodName, std::string jsonString, Callback callback);
    nock::Routine PostRequestForAnswer(std::string methodName, std::string jsonString,
                                       AnswerCallback callback);

    // The same request outside any routine, answered from the client's poll or drain: for the
    // last save while the game shuts down.
    static void PostNow(nock::Engine& engine, const std::string& methodName, const std::string& jsonString,
                        Callback callback);

    static nock::HttpHeaders Headers();

  private:
    static nock::Routine Post(nock::Engine& engine, std::string methodName, std::string jsonString,
                              AnswerCallback callback);
    static AnswerCallback TextOnly(Callback callback);
    // Logs the request lines and starts it; `done` receives the answer.
    static void Start(nock::Engine& engine, const std::string& methodName, const std::string& jsonString,
                      std::function<void(const nock::HttpResponse&)> done);
    static void Finish(const nock::HttpResponse& response, const AnswerCallback& callback);
};
