/*
 * Runs a game engine and an HTTP server in one process for tests, joined by a loopback URL and a
 * SQLite file in the test's folder. Starting the server publishes its address in the static
 * HttpHelper::baseUrl. The engine advances only while a run method steps it, and either side can
 * be replaced while the folder keeps its files.
 */
#include "tests/server/LiveGame.h"

#include <chrono>
#include <thread>

#include "game/core/TheEventManager.h"
#include "game/data/DataFolder.h"
#include "game/data/HttpHelper.h"
#include "game/data/WendralSdkManager.h"

namespace nock::testing {

LiveGame::LiveGame(const TempDir& dir) : dir_(dir) {
    setPersistentDataPath(dir_.path());
    TheEventManager::ClearAll();
    TheEventManager::OnUpdateInfo.add(&updates, &UpdateInfoCounter::Handle);
}

// The engine goes first, so saves sent on its destruction still find a server. ClearAll() then
// drops the pointer to `updates` before that member dies.
LiveGame::~LiveGame() {
    engine_.reset();
    stopServer();
    TheEventManager::ClearAll();
}

void LiveGame::startServer(int port, std::unique_ptr<server::Storage> storage, int threads) {
    if (!storage) storage = server::openStorage("sqlite:" + dbFile().string());
    server::ServerOptions options;
    options.threads = threads;
    server_ = std::make_unique<server::GameServer>(std::move(storage), options);
    // A port just given up may still be settling; try again for a moment.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (server_->start("127.0.0.1", port)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Read back from the server, since `port` may be 0; stopServer() leaves the value in place.
    port_ = server_->port();
    HttpHelper::baseUrl = baseUrl();
}

void LiveGame::stopServer() {
    if (server_) server_->stop();
    server_.reset();
}

std::string LiveGame::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/game";
}

std::unique_ptr<server::Storage> LiveGame::database() const {
    return server::openStorage("sqlite:" + dbFile().string());
}

// Empty when the player has no row.
std::string LiveGame::storedRecord(const std::string& uid) const {
    const auto row = database()->findPlayer(uid);
    return row ? row->gameinfo : std::string();
}

// Call quitGame() before a second run: the assignment builds the new engine before destroying the
// old one.
void LiveGame::startGame(std::unique_ptr<AccountProvider> provider) {
    EngineConfig config;
    config.seed = 7;
    config.prefsFile = prefsFile();
    engine_ = std::make_unique<Engine>(config);
    if (provider) WendralSdkManager::Get(*engine_).setActivityClass(std::move(provider));
    engine_->createObject("TheDataManager")->addComponent<TheDataManager>();
}

void LiveGame::quitGame() {
    engine_.reset();
}

bool LiveGame::runUntil(const std::function<bool()>& done, double guardSeconds) {
    const auto guard =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(guardSeconds));
    while (!done() && std::chrono::steady_clock::now() < guard) {
        engine_->step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Asks once more, so a condition met by the last step counts even if the guard has expired.
    return done();
}

void LiveGame::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

}  // namespace nock::testing
