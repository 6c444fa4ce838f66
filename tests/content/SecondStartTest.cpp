// The real game started twice on one data folder with its embedded server: what the first
// session changed through the screens (a support bought, music and sound switched off) is on the
// menu of the second one as soon as its play buttons wake, before any battle can start.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/content/GameApp.h"
#include "game/content/art/ArtLibrary.h"
#include "game/core/TheEventManager.h"
#include "game/data/DataFolder.h"
#include "game/data/GameServerLink.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/TheDataManager.h"
#include "game/ui/MainCode_Menu.h"
#include "tests/server/TempDir.h"

namespace {

using SUPPORT = TheEnumManager::SUPPORT;

struct Session {
    int exitCode = -1;
    ThePlayerData record;  // as the menu held it when the session ended
    bool playReady = false;
    std::string music, sound;  // the switches in the preferences
};

// One start of the game as `nock --headless --data-dir DIR --script FILE` makes it.
Session RunGame(const std::filesystem::path& dir, const std::string& script) {
    const std::filesystem::path file = dir / "session.script";
    std::ofstream(file) << script;
    GameOptions opts;
    opts.headless = true;
    opts.dataDir = dir.string();
    opts.seed = 5;
    opts.script = file.string();
    TheEventManager::ClearAll();
    GameServerLink link;
    EXPECT_TRUE(link.open("", defaultDataFolder(opts.dataDir)));
    Session out;
    {
        nock::Engine engine(engineConfigFor(opts));
        nock::PlatformOptions platform;
        platform.headless = true;
        platform.requireFont = false;
        platform.scriptFile = opts.script;
        std::string error;
        EXPECT_TRUE(nock::installPlatform(engine, platform, error)) << error;
        nock::installAudio(engine, true);
        art::ensureArtRegistered(engine.resources());
        setUpGame(engine, opts);
        out.exitCode = engine.run();
        MainCode_Menu* menu = MainCode_Menu::Instance.get();
        out.playReady = menu && menu->PlayReady();
        out.record = PlayerRecordHost::Record();
        out.music = engine.prefs().getString("Music");
        out.sound = engine.prefs().getString("Sound");
    }
    TheEventManager::ClearAll();
    return out;
}

int Count(const ThePlayerData& record, SUPPORT kind) {
    const auto* slot = record.GetSupport(kind);
    return slot ? slot->iValue : -1;
}

TEST(SecondStart, TheMenuShowsWhatTheFirstSessionLeftBeforeABattleCanStart) {
    nock::testing::TempDir dir;
    // Supports tab, buy a freeze, settings: music and sound off, back; then quit.
    const Session first = RunGame(dir.path(),
                                  "wait login 30\n"
                                  "at 0.5 tap 890 677\n"
                                  "at 1.5 tap 493 537\n"
                                  "at 2.5 tap 1166 40\n"
                                  "at 3.5 tap 505 248\n"
                                  "at 4 tap 775 248\n"
                                  "at 5 tap 640 508\n"
                                  "at 6 quit\n");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_TRUE(first.playReady);
    EXPECT_EQ(first.record.iCoin, 200 - 60) << "a freeze costs 60 of a new player's 200 coins";
    EXPECT_EQ(Count(first.record, SUPPORT::freeze), 3);
    EXPECT_EQ(first.music, "off");
    EXPECT_EQ(first.sound, "off");

    // The second start quits the moment its play buttons wake: nothing has been played.
    const Session second = RunGame(dir.path(), "wait login 30\nat 0 quit\n");
    ASSERT_EQ(second.exitCode, 0);
    ASSERT_TRUE(second.playReady);
    EXPECT_EQ(second.record.uid, first.record.uid);
    EXPECT_EQ(second.record.ToJson(), first.record.ToJson());
    EXPECT_EQ(second.music, "off");
    EXPECT_EQ(second.sound, "off");
}

}  // namespace
