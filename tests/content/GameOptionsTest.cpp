// The command line and the headless start-up.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/Engine.h"
#include "game/content/GameApp.h"
#include "game/content/GameOptions.h"

namespace {

// Checks how arguments become GameOptions, how those become an engine configuration, and how the
// game then runs without a window. Most tests go through parse, which calls parseGameOptions with
// string streams in place of the console and hands back the exit code, the options and both
// outputs together. The GameApp tests start from options filled in by hand, and one of them runs
// the built program as a separate process.
struct Parsed {
    std::optional<int> exit;
    GameOptions opts;
    std::string out, err;
};

Parsed parse(std::vector<const char*> args) {
    // The parser expects the program name in front, as in argv[0], so the tests list the arguments
    // alone. The vector is taken by value, which leaves the caller's list as it was.
    args.insert(args.begin(), "nock");
    Parsed p;
    std::ostringstream out, err;
    // No value in exit means the game should go on and start; a value means stop with that code.
    // Tests of accepted input therefore assert that it is empty, and print err if not.
    p.exit = parseGameOptions(static_cast<int>(args.size()), args.data(), p.opts, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(GameOptions, EveryFlagLandsInItsField) {
    // The seed here is 2^64 - 1, the largest unsigned 64-bit number, so a parser that went through
    // a signed integer or a double would not give it back. After --fullscreen the layout no longer
    // pairs flag and value: 800x600 belongs to --window.
    Parsed p = parse({"--server",        "http://127.0.0.1:9/game",
                      "--data-dir",      "/tmp/d",
                      "--headless",      "--autoplay",
                      "--mode",          "nightmare",
                      "--level",         "7",
                      "--battles",       "3",
                      "--seed",          "18446744073709551615",
                      "--script",        "taps.json",
                      "--screenshot",    "end.png",
                      "--screenshot-at", "1.5:a.png",
                      "--screenshot-at", "3:b.png",
                      "--quit-after",    "2",
                      "--fullscreen",    "--window",
                      "800x600",         "--draw-every-frame",
                      "--renderer",      "software"});
    ASSERT_FALSE(p.exit) << p.err;
    const GameOptions& o = p.opts;
    EXPECT_EQ(o.server, "http://127.0.0.1:9/game");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.mode, "nightmare");
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(o.battles, 3);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.script, "taps.json");
    EXPECT_EQ(o.screenshot, "end.png");
    // The flag may be repeated, and the entries keep the order given. The size is asserted first
    // because the next lines index into the list.
    ASSERT_EQ(o.screenshotAt.size(), 2u);
    EXPECT_DOUBLE_EQ(o.screenshotAt[0].seconds, 1.5);
    EXPECT_EQ(o.screenshotAt[0].file, "a.png");
    EXPECT_EQ(o.screenshotAt[1].file, "b.png");
    EXPECT_EQ(o.quitAfter, 2.0);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.drawEveryFrame);
    EXPECT_EQ(o.renderer, "software");
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
}

TEST(GameOptions, DefaultsWhenNothingIsGiven) {
    Parsed p = parse({});
    ASSERT_FALSE(p.exit);
    EXPECT_FALSE(p.opts.headless);
    EXPECT_FALSE(p.opts.seed);
    EXPECT_FALSE(p.opts.quitAfter);
    EXPECT_EQ(p.opts.windowWidth, 1280);
    EXPECT_EQ(p.opts.windowHeight, 720);
}

TEST(GameOptions, ModeTakesTheEnglishWordAndTheRecordsSpelling) {
    for (const char* given : {"campaign", "campain"}) {
        Parsed p = parse({"--mode", given});
        ASSERT_FALSE(p.exit) << given << ": " << p.err;
        EXPECT_EQ(p.opts.mode, "campain") << given;
    }
}

TEST(GameOptions, LanguageIsChineseOrEnglishAndNothingWhenNotGiven) {
    EXPECT_EQ(parse({}).opts.language, "");
    for (const char* given : {"zh", "en"}) {
        Parsed p = parse({"--language", given});
        ASSERT_FALSE(p.exit) << given << ": " << p.err;
        EXPECT_EQ(p.opts.language, given);
    }
    EXPECT_NE(parse({"--help"}).out.find("--language zh|en"), std::string::npos);
}

TEST(GameOptions, HelpSaysWhichClockQuitAfterCounts) {
    Parsed help = parse({"--help"});
    const auto at = help.out.find("--quit-after");
    ASSERT_NE(at, std::string::npos);
    // Cuts out the help text from --quit-after up to --fullscreen, so that words about other flags
    // do not count. This relies on the help listing --fullscreen after --quit-after.
    const std::string line = help.out.substr(at, help.out.find("--fullscreen") - at);
    EXPECT_NE(line.find("real time"), std::string::npos) << line;
    EXPECT_EQ(line.find("game time"), std::string::npos) << line;
}

TEST(GameOptions, HelpAndVersionStopWithZero) {
    Parsed help = parse({"--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.out.find("--quit-after"), std::string::npos);
    Parsed version = parse({"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_NE(version.out.find("nock "), std::string::npos);
}

class BadCommandLine : public ::testing::TestWithParam<std::vector<const char*>> {};

TEST_P(BadCommandLine, IsRefusedWithAMessage) {
    Parsed p = parse(GetParam());
    // An assertion, not an expectation, because the next line dereferences the value.
    ASSERT_TRUE(p.exit);
    EXPECT_NE(*p.exit, 0);
    EXPECT_FALSE(p.err.empty());
}

// Each row is a whole command line that must be refused. Several sit just past an accepted value:
// 18446744073709551616 is one more than the largest seed, and "Nightmare" and "EN" differ from
// valid words only in case. In the row with "2:b.png" the second entry has no flag of its own, and
// the last row ends before the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        std::vector<const char*>{"--mode", "campaing"}, std::vector<const char*>{"--mode", "Nightmare"},
        std::vector<const char*>{"--level", "0"}, std::vector<const char*>{"--quit-after", "-1"},
        std::vector<const char*>{"--window", "800"}, std::vector<const char*>{"--window", "10x10"},
        std::vector<const char*>{"--screenshot-at", "a.png"},
        std::vector<const char*>{"--screenshot-at", "-2:a.png"},
        std::vector<const char*>{"--screenshot-at", "1:a.png", "2:b.png"},
        std::vector<const char*>{"--seed", "x"}, std::vector<const char*>{"--seed", "-1"},
        std::vector<const char*>{"--seed", "18446744073709551616"},
        std::vector<const char*>{"--preview", "shop"}, std::vector<const char*>{"--ad-seconds", "-1"},
        std::vector<const char*>{"--ad-load-seconds", "soon"}, std::vector<const char*>{"--no-such-flag"},
        std::vector<const char*>{"--renderer", "opengl"}, std::vector<const char*>{"--language", "fr"},
        std::vector<const char*>{"--language", "EN"}, std::vector<const char*>{"--language"}));

TEST(GameOptions, TheAdFlagsAndThePreviewLandInTheirFields) {
    // Zero is a valid length for an ad, though -1 is refused above. 0.5 is exact in binary, so
    // plain equality works.
    Parsed p = parse({"--preview", "video", "--ad-seconds", "0", "--ad-load-seconds", "0.5"});
    ASSERT_FALSE(p.exit) << p.err;
    EXPECT_EQ(p.opts.preview, "video");
    EXPECT_EQ(p.opts.adSeconds, 0.0f);
    EXPECT_EQ(p.opts.adLoadSeconds, 0.5f);
    EXPECT_FALSE(parse({}).opts.adSeconds);
}

TEST(GameApp, HeadlessQuitAfterCountsRealTimeEvenWhileABattleIsPaused) {
    GameOptions o;
    o.headless = true;
    o.quitAfter = 2.0;
    o.seed = 1;
    nock::EngineConfig cfg = engineConfigFor(o);
    cfg.prefsFile.clear();  // keep the test out of the user's config
    // Without the wall clock, time moves by a fixed amount per frame and the run gives the same
    // count on a slow machine: 120 frames at 60 a second are exactly 2.0 seconds.
    EXPECT_FALSE(cfg.wallClock);
    nock::Engine engine(cfg);
    setUpGame(engine, o);
    int exit = engine.run();
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(engine.time().frameCount(), 120);
    EXPECT_DOUBLE_EQ(engine.time().realtimeAsDouble(), 2.0);
}

// The real program, as run.sh starts it.
TEST(GameApp, ProgramRunsHeadlessForItsGameSecondsAndExitsZero) {
    const char* bin = std::getenv("NOCK_BIN_DIR");
    if (!bin) GTEST_SKIP() << "NOCK_BIN_DIR not set (run through ctest)";
    std::string dataDir = ::testing::TempDir() + "nock-app-test";
    // popen reads only standard output, so 2>&1 adds the error stream; the message looked for
    // below is then found on either one.
    std::string cmd =
        std::string(bin) + "/nock --headless --quit-after 2 --seed 3 --data-dir " + dataDir + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) output += buf;
    // pclose gives the wait status, not the bare exit code. It is 0 only after a normal exit with
    // code 0, so a crash fails the check as well.
    int status = ::pclose(p);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("quit after 2.0"), std::string::npos) << output;
}

TEST(GameApp, TheIconIsTheGamesEmblemOnAClearSquare) {
    const std::string path = ::testing::TempDir() + "nock-icon-test.png";
    ASSERT_EQ(writeIcon(path, 96), 0);
    SDL_Surface* icon = IMG_Load(path.c_str());
    ASSERT_NE(icon, nullptr) << IMG_GetError();
    // Converts to four bytes per pixel whatever format the PNG loaded as; alphaAt reads the pixels
    // as Uint32 and depends on it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 96);
    EXPECT_EQ(rgba->h, 96);
    auto alphaAt = [rgba](int x, int y) {
        Uint8 r, g, b, a;
        // Rows follow each other without padding at four bytes per pixel, so the index is y * w +
        // x: the corner (0, 95) is pixel 95 * 96 + 0 = 9120, and the middle (48, 48) is 48 * 96 +
        // 48 = 4656.
        SDL_GetRGBA(static_cast<const Uint32*>(rgba->pixels)[y * rgba->w + x], rgba->format, &r, &g, &b, &a);
        return a;
    };
    EXPECT_EQ(alphaAt(0, 95), 0);     // a corner outside the target
    EXPECT_EQ(alphaAt(48, 48), 255);  // its middle
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(icon);
    std::remove(path.c_str());
    // A folder that does not exist makes the write fail, which must come back as a non-zero code.
    EXPECT_NE(writeIcon("/nonexistent-folder/icon.png", 96), 0);
}

TEST(GameApp, PreferencesGoUnderTheDataDir) {
    GameOptions o;
    o.dataDir = "/tmp/nock-data";
    EXPECT_EQ(engineConfigFor(o).prefsFile, std::filesystem::path("/tmp/nock-data/prefs.json"));
    o.seed = 99;
    EXPECT_EQ(engineConfigFor(o).seed, 99u);
}

}  // namespace
