// A device that lost its account file and its copy while its preferences stayed: the game makes
// a new account, and the menu tells the player once that this device starts afresh.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/content/scenes/GameScenes.h"
#include "game/core/TheEventManager.h"
#include "game/data/DataFolder.h"
#include "game/data/HttpHelper.h"
#include "game/data/LocalAccountProvider.h"
#include "game/data/TheDataManager.h"
#include "game/ui/MainCode_Menu.h"
#include "game/ui/Note.h"
#include "game/ui/TheUiManager.h"
#include "server/GameServer.h"
#include "server/Storage.h"
#include "tests/server/TempDir.h"

namespace {

using nock::testing::TempDir;
using POP_UP = TheUiManager::POP_UP;

// Plays the game's start-up against a real game server on loopback, several times over one
// temporary folder, so that each run finds the files the run before it left. SetUp starts the
// server and points HttpHelper::baseUrl at it; RunToTheMenu then replaces the engine, steps it
// until the login has been answered, and gives the uid. Between runs the test destroys the engine
// before it touches the files, so that no running game still uses them.
class FreshStartNotice : public ::testing::Test {
  protected:
    void SetUp() override {
        TheEventManager::ClearAll();
        setPersistentDataPath(dir_.path());
        server_ = std::make_unique<nock::server::GameServer>(
            nock::server::openStorage("sqlite:" + (dir_.path() / "server.db").string()));
        // Port 0 lets the system pick a free port, so test runs side by side do not collide; the
        // URL below reads the real one from port().
        ASSERT_TRUE(server_->start("127.0.0.1", 0));
        HttpHelper::baseUrl = "http://127.0.0.1:" + std::to_string(server_->port()) + "/game";
    }
    void TearDown() override {
        // The game goes before the server it talks to. The folder is declared first among the
        // members, so it is destroyed last, after both.
        engine_.reset();
        server_->stop();
        TheEventManager::ClearAll();
    }

    // Starts the game and runs until the menu has had the login answer; the uid it logged in as.
    std::string RunToTheMenu() {
        engine_.reset();
        TheEventManager::ClearAll();
        nock::EngineConfig config;
        config.seed = 3;
        config.prefsFile = dir_.path() / "prefs.json";
        engine_ = std::make_unique<nock::Engine>(config);
        RegisterGameScenes(*engine_);
        engine_->scenes().load(kStartupScene);
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // PlayReady alone is not enough: it also turns true when the login fails. canSave tells
        // that the server really answered with a record.
        const auto ready = [] {
            return TheDataManager::Instance && TheDataManager::Instance->canSave && MainCode_Menu::Instance &&
                   MainCode_Menu::Instance->PlayReady();
        };
        while (!ready() && std::chrono::steady_clock::now() < guard) {
            engine_->step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        EXPECT_TRUE(ready());
        for (int i = 0; i < 5; ++i) engine_->step();
        return TheDataManager::Instance ? TheDataManager::Instance->THE_DATA_PLAYER.uid : std::string();
    }
    bool NoteShows() const {
        return TheUiManager::Instance && TheUiManager::Instance->isShowing(POP_UP::note);
    }
    static std::string NoteText() {
        Note* note = Note::Instance.get();
        return note && note->txtContent ? note->txtContent->text() : std::string();
    }

    TempDir dir_;
    std::unique_ptr<nock::server::GameServer> server_;
    std::unique_ptr<nock::Engine> engine_;
};

TEST_F(FreshStartNotice, IsShownOnceAfterTheAccountIsLostWithEveryCopy) {
    const std::string first = RunToTheMenu();
    EXPECT_FALSE(NoteShows()) << "a brand-new device is not told it starts afresh";
    engine_.reset();

    // Only the account file and its copy go. prefs.json stays, and that is what sets this run
    // apart from the first one, which also had no account but must show no note.
    std::filesystem::remove(dir_.path() / LocalAccountProvider::kFileName);
    std::filesystem::remove(dir_.path() / LocalAccountProvider::kCopyName);
    const std::string fresh = RunToTheMenu();
    EXPECT_NE(fresh, first);
    EXPECT_TRUE(NoteShows());
    EXPECT_EQ(NoteText(), TheDataManager::kFreshStartText);
    engine_.reset();

    // Nothing was removed this time, so the same uid comes back and the note must stay away.
    EXPECT_EQ(RunToTheMenu(), fresh);
    EXPECT_FALSE(NoteShows()) << "told once";
}

}  // namespace
