#pragma once
// Keeps the player's statistics: reads them from the game server once the player is logged in,
// adds each battle's numbers and sends the whole statistics back. Battles played before the
// server's copy arrived (or while it cannot be reached) are kept and added once it does.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/data/StatsRecord.h"

namespace nock {
class Engine;
}

class StatsKeeper : public nock::Component {
  public:
    static constexpr const char* kLoadPath = "/api/user/stats";
    static constexpr const char* kSavePath = "/api/user/updateStats";
    static constexpr float kReloadSeconds = 10.0f;  // real time between tries while unanswered

    static inline nock::InstanceSlot<StatsKeeper> Instance;
    static StatsKeeper& Get(nock::Engine& engine);

    void awake() override;
    void onDestroy() override;
    void update() override;

    // What the screens show: the server's copy with this device's unsent battles added.
    StatsRecord Shown() const;
    bool Loaded() const { return _loaded; }
    // Counts that grows whenever what Shown() gives changes.
    std::uint64_t Version() const { return _version; }

    // One battle's numbers.
    void AddBattle(const StatsRecord& battle);

  private:
    void Load(const std::string& uid);
    void OnLoaded(const std::optional<std::string>& answer);
    void Send();

    StatsRecord _server;   // as the server last held it
    StatsRecord _pending;  // battles not yet folded into _server
    std::string _uid;
    bool _loaded = false;
    bool _loading = false;
    double _nextTry = 0.0;
    std::uint64_t _version = 0;
};
