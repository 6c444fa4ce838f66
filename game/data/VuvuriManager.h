#pragma once
// Reports game actions and ad actions to the game server. Lives in the current scene only: a
// report still on its way when the scene changes is never logged.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/core/ReportEnums.h"

namespace nock {
class Engine;
}

class VuvuriManager : public nock::Component {
  public:
    static inline nock::InstanceSlot<VuvuriManager> Instance;

    // The scene's reporter, or a new object named after the class.
    static VuvuriManager& Get(nock::Engine& engine);

    void awake() override;
    void onDestroy() override;

    void submitGameActionType(const std::string& uid, GameActionType type, const std::string& details);
    void submitAdActionType(const std::string& uid, AdActionType type, const std::string& adId);

    // Reports asked for before the login answer have no uid yet (the server refuses those); they
    // wait here and go once the data manager knows the player.
    void SendWaiting(const std::string& uid);
    std::size_t waitingCount() const { return waiting_.size(); }

  private:
    struct WaitingReport {
        bool isAd;
        int type;
        std::string text;
    };
    static constexpr std::size_t kMaxWaiting = 32;
    bool Wait(const std::string& uid, bool isAd, int type, const std::string& text);

    std::vector<WaitingReport> waiting_;
};
