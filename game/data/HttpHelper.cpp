#include "game/data/HttpHelper.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/WendralSdkManager.h"

using namespace nock;

HttpHelper& HttpHelper::Get(Engine& engine) {
    return findOrCreateInstance(engine, Instance, "HttpHelper");
}

void HttpHelper::awake() {
    Instance.claim(*this);
}

void HttpHelper::onDestroy() {
    Instance.release(*this);
}

HttpHeaders HttpHelper::Headers() {
    HttpHeaders headers = {{"Content-Type", "application/json"}};
    if (WendralSdkManager* sdk = WendralSdkManager::Instance.get()) {
        const std::string secret = sdk->getActivityClass().bearerSecret();
        if (!secret.empty()) headers.emplace_back("Authorization", "Bearer " + secret);
    }
    return headers;
}

void HttpHelper::Start(Engine& engine, const std::string& methodName, const std::string& jsonString,
                       std::function<void(const HttpResponse&)> done) {
    const std::string url = baseUrl + methodName;
    logLine("PostRequest==" + url + "  methodName==" + methodName + " param==" + jsonString);
    logLine("PostRequest==" + jsonString);
    auto handler = std::make_shared<std::function<void(const HttpResponse&)>>(std::move(done));
    const auto id = httpClient(engine).post(url, jsonString, Headers(),
                                            [handler](const HttpResponse& r) { (*handler)(r); });
    if (id == 0) {
        HttpResponse failed;
        failed.error = "cannot start a request to " + url;
        (*handler)(failed);
    }
}

bool HttpHelper::WorthRetrying(long status) {
    // Only a refusal is for good. An answer cut short carries the status it began with (a 200 the
    // server may or may not have acted on), so it goes again like no answer at all: the whole
    // record is sent each time, so sending it twice does no harm.
    const bool refusal = status >= 400 && status < 500 && status != 408 && status != 429;
    return !refusal;
}

void HttpHelper::Finish(const HttpResponse& response, const AnswerCallback& callback) {
    if (response.ok) {
        if (callback) callback(Answer{response.body, response.status});
        return;
    }
    logLine(response.error + "\n" + response.body);
    if (callback) callback(Answer{std::nullopt, response.status});
}

HttpHelper::AnswerCallback HttpHelper::TextOnly(Callback callback) {
    return [callback = std::move(callback)](const Answer& answer) {
        if (callback) callback(answer.text);
    };
}

Routine HttpHelper::PostRequest(std::string methodName, std::string jsonString, Callback callback) {
    return PostRequestForAnswer(std::move(methodName), std::move(jsonString), TextOnly(std::move(callback)));
}

Routine HttpHelper::PostRequestForAnswer(std::string methodName, std::string jsonString,
                                         AnswerCallback callback) {
    // The routine lives on the caller's object and must not touch this helper later: a scene
    // change may take the helper away while the answer is on its way.
    return Post(engine(), std::move(methodName), std::move(jsonString), std::move(callback));
}

Routine HttpHelper::Post(Engine& engine, std::string methodName, std::string jsonString,
                         AnswerCallback callback) {
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    Start(engine, methodName, jsonString, [answer](const HttpResponse& r) { *answer = r; });
    // The frame holds `answer` for as long as the condition can be asked.
    co_await WaitUntil{[seen = answer.get()] { return seen->has_value(); }};
    Finish(**answer, callback);
}

void HttpHelper::PostNow(Engine& engine, const std::string& methodName, const std::string& jsonString,
                         Callback callback) {
    Start(engine, methodName, jsonString,
          [callback = TextOnly(std::move(callback))](const HttpResponse& r) { Finish(r, callback); });
}
