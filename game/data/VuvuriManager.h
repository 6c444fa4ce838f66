#pragma once
// Reports game actions and ad actions to the game server. Lives in the current scene only: a
// report still on its way when the scene changes is never logged.
#include <string>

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
};
