#pragma once
// A headless game with its data manager, talking HTTP over loopback to a real game server whose
// SQLite file sits in a temporary folder. The pieces can be stopped and started again, to play a
// returning device or a server that goes away and comes back.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/AccountProvider.h"
#include "game/data/TheDataManager.h"
#include "server/GameServer.h"
#include "tests/server/Backends.h"

namespace nock::testing {

struct UpdateInfoCounter {
    int posts = 0;
    void Handle() { ++posts; }
};

class LiveGame {
  public:
    explicit LiveGame(const TempDir& dir);
    ~LiveGame();

    // Serves on a free port, or on `port` again; storage defaults to the folder's SQLite file.
    void startServer(int port = 0, std::unique_ptr<server::Storage> storage = nullptr, int threads = 2);
    void stopServer();
    int serverPort() const { return port_; }
    std::string baseUrl() const;
    // A fresh connection to the server's database, usable while the server is down.
    std::unique_ptr<server::Storage> database() const;
    std::string storedRecord(const std::string& uid) const;

    // A new engine (preferences in the folder) with a data manager; `provider` replaces the local
    // account service behind the bridge.
    void startGame(std::unique_ptr<AccountProvider> provider = nullptr);
    // Ends the run as quitting does: every object is destroyed, so the last save goes out.
    void quitGame();
    Engine& engine() { return *engine_; }
    TheDataManager& data() { return *TheDataManager::Instance.get(); }

    // Ticks (with a short real pause, so loopback answers can arrive) until done() holds or a
    // generous guard runs out. The result is done().
    bool runUntil(const std::function<bool()>& done, double guardSeconds = 15.0);
    // Ticks for a fixed number of frames.
    void runFrames(int frames);

    std::filesystem::path dbFile() const { return dir_.path() / "server.db"; }
    std::filesystem::path prefsFile() const { return dir_.path() / "prefs.json"; }

    UpdateInfoCounter updates;

  private:
    const TempDir& dir_;
    std::unique_ptr<server::GameServer> server_;
    std::unique_ptr<Engine> engine_;
    int port_ = 0;
};

}  // namespace nock::testing
