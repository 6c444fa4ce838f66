/*
 * Posts game and ad actions to the server as JSON and holds back those that come without a uid.
 * Both submit methods ask Wait first, which queues such a report; SendWaiting later feeds the
 * queue through the same submit methods with the real uid. The replies are only logged here, and
 * no caller learns the outcome.
 */
#include "game/data/VuvuriManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/HttpHelper.h"
#include "game/data/ServerMessages.h"

using namespace nock;

VuvuriManager& VuvuriManager::Get(Engine& engine) {
    return findOrCreateInstance(engine, Instance, "VuvuriManager");
}

void VuvuriManager::awake() {
    Instance.claim(*this);
}

void VuvuriManager::onDestroy() {
    Instance.release(*this);
}

// True means the report was dealt with here and the caller must not post it. That includes a full
// queue: with 32 reports waiting, the next one is dropped and the answer is still true.
bool VuvuriManager::Wait(const std::string& uid, bool isAd, int type, const std::string& text) {
    if (!uid.empty()) return false;
    if (waiting_.size() < kMaxWaiting) waiting_.push_back({isAd, type, text});
    return true;
}

void VuvuriManager::SendWaiting(const std::string& uid) {
    // With an empty uid the submits would only put each report back in the queue.
    if (uid.empty()) return;
    std::vector<WaitingReport> reports;
    // Swapping empties the queue before anything is sent, so a second call cannot send the same
    // reports again. They are started in the order they were asked for.
    reports.swap(waiting_);
    for (const WaitingReport& r : reports) {
        if (r.isAd)
            submitAdActionType(uid, static_cast<AdActionType>(r.type), r.text);
        else
            submitGameActionType(uid, static_cast<GameActionType>(r.type), r.text);
    }
}

void VuvuriManager::submitGameActionType(const std::string& uid, GameActionType type,
                                         const std::string& details) {
    if (Wait(uid, false, static_cast<int>(type), details)) return;
    const GameActionEntity body{uid, static_cast<int>(type), details};
    startCoroutine(HttpHelper::Get(engine()).PostRequest(
        "/api/game/add", body.ToJson(), [](const std::optional<std::string>& text) {
            logLine("submitGameActionType==" + text.value_or(""));
        }));
}

void VuvuriManager::submitAdActionType(const std::string& uid, AdActionType type, const std::string& adId) {
    if (Wait(uid, true, static_cast<int>(type), adId)) return;
    const AdActionEntity body{uid, static_cast<int>(type), adId};
    startCoroutine(HttpHelper::Get(engine()).PostRequest(
        "/api/ad/add", body.ToJson(),
        [](const std::optional<std::string>& text) { logLine("submitAdActionType==" + text.value_or("")); }));
}
