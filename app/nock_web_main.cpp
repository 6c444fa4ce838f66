// The browser's entry point. The page passes the game server's address (its own origin, so no
// CORS) and the data folder on the browser's persistent storage; there is no embedded server.
// The game itself runs exactly as on the desktop: runGame hands its loop to the page.
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/battle/Arrow.h"
#include "game/content/GameApp.h"
#include "game/content/GameOptions.h"
#include "game/core/TheEventManager.h"
#include "game/data/DataFolder.h"
#include "game/data/HttpHelper.h"
#include "game/data/TheDataManager.h"

namespace {

// What the page's tests read through window.nockTest.sample(): shots taken, the player's arrows in
// the air now, supports used, battles lost, and the record the game holds. Only listens; changes
// nothing.
class PageTestHook {
  public:
    void listen() {
        TheEventManager::OnPlayerShot.add(this, &PageTestHook::HandleShot);
        TheEventManager::OnNewArrow.add(this, &PageTestHook::HandleNewArrow);
        TheEventManager::OnActivedSupport.add(this, &PageTestHook::HandleSupport);
        TheEventManager::OnGameOver.add(this, &PageTestHook::HandleGameOver);
    }

    std::string sample() const {
        int flying = 0;
        for (const nock::Ref<Arrow>& ref : arrows_) {
            Arrow* a = ref.get();
            if (!a || !a->gameObject().activeInHierarchy() || !a->OwnerIsPlayer()) continue;
            auto* body = a->gameObject().getComponent<nock::Rigidbody2D>();
            if (body && body->velocity().length() > 1.0f) ++flying;
        }
        nlohmann::json j = {{"shots", shots_},
                            {"arrowsLaunched", launched_},
                            {"playerArrowsFlying", flying},
                            {"supportsUsed", supports_},
                            {"gameOvers", gameOvers_}};
        TheDataManager* data = TheDataManager::Instance.get();
        j["loggedIn"] = data && data->canSave;
        j["record"] = data ? data->THE_DATA_PLAYER.ToJson() : std::string();
        return j.dump();
    }

  private:
    void HandleShot() { ++shots_; }
    void HandleSupport(TheEnumManager::SUPPORT) { ++supports_; }
    void HandleGameOver() { ++gameOvers_; }
    void HandleNewArrow(Arrow* arrow) {
        ++launched_;
        // Pooled arrows come back: keep each once.
        if (std::none_of(arrows_.begin(), arrows_.end(),
                         [&](const nock::Ref<Arrow>& r) { return r.get() == arrow; }))
            arrows_.emplace_back(arrow);
        std::erase_if(arrows_, [](const nock::Ref<Arrow>& r) { return !r; });
    }

    int shots_ = 0;
    int launched_ = 0;
    int supports_ = 0;
    int gameOvers_ = 0;
    std::vector<nock::Ref<Arrow>> arrows_;
};

PageTestHook& hook() {
    static PageTestHook h;
    return h;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* nock_test_sample() {
    static std::string text;
    text = hook().sample();
    return text.c_str();
}

int main(int argc, char** argv) {
    static GameOptions opts;  // the game runs on after main() has unwound
    if (auto code = parseGameOptions(argc, argv, opts, std::cout, std::cerr)) return *code;
    setPersistentDataPath(defaultDataFolder(opts.dataDir));
    std::string url = opts.server;
    while (!url.empty() && url.back() == '/') url.pop_back();
    HttpHelper::baseUrl = url;
    hook().listen();
    return runGame(opts);
}
