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

void VuvuriManager::submitGameActionType(const std::string& uid, GameActionType type,
                                         const std::string& details) {
    const GameActionEntity body{uid, static_cast<int>(type), details};
    startCoroutine(HttpHelper::Get(engine()).PostRequest(
        "/api/game/add", body.ToJson(), [](const std::optional<std::string>& text) {
            logLine("submitGameActionType==" + text.value_or(""));
        }));
}

void VuvuriManager::submitAdActionType(const std::string& uid, AdActionType type, const std::string& adId) {
    const AdActionEntity body{uid, static_cast<int>(type), adId};
    startCoroutine(HttpHelper::Get(engine()).PostRequest(
        "/api/ad/add", body.ToJson(),
        [](const std::optional<std::string>& text) { logLine("submitAdActionType==" + text.value_or("")); }));
}
