// The autoplay bot as the command line runs it: the real program, headless, plays a few battles
// through the pointer and prints one JSON line per battle on standard output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/autoplay/BattleReport.h"

namespace {

using json = nlohmann::ordered_json;

// Battles are run by starting the built program in a child process, capturing its standard output
// and parsing each line as JSON. One helper runs the program in a fresh data directory, and
// another checks the rules that hold for a line whatever the outcome, so the tests need not know
// who wins. The tests that start the program are skipped when NOCK_BIN_DIR is not set. The last
// test needs no process: it fills a report by hand and compares its exact text.
struct NockRun {
    // It stays -1 when the program could not be started, so a check for 0 fails instead of passing
    // on an empty run.
    int status = -1;
    std::vector<std::string> lines;  // standard output, line by line
};

// The program with `args`; standard error is dropped (it carries the logs).
NockRun RunNock(const std::string& args) {
    const char* bin = std::getenv("NOCK_BIN_DIR");
    NockRun run;
    if (!bin) return run;
    // The process id keeps test processes running side by side apart, and the hash separates runs
    // with different arguments. Two runs with the same arguments in one process share the
    // directory, which is why it is removed both before and after.
    const std::string dataDir = ::testing::TempDir() + "nock-autoplay-" + std::to_string(::getpid()) + "-" +
                                std::to_string(std::hash<std::string>{}(args));
    std::filesystem::remove_all(dataDir);
    const std::string cmd = std::string(bin) + "/nock --headless --autoplay --seed 1 --data-dir " + dataDir +
                            " " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return run;
    std::string out;
    // A battle line longer than the buffer arrives in pieces. They are joined in out first and
    // split at newlines only afterwards.
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // This is the wait status from pclose, not the bare exit code. It is 0 only when the program
    // exited normally with code 0.
    run.status = ::pclose(p);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    std::filesystem::remove_all(dataDir);
    return run;
}

void ExpectWellFormed(const json& b) {
    const char* keys[] = {"level", "mode", "result",    "score",  "enemies",
                          "shots", "hits", "headshots", "seconds"};
    // The ordered JSON type keeps the keys as they were printed, so this walk checks their order
    // as well as their names. Further keys may follow the nine.
    std::size_t i = 0;
    for (auto it = b.begin(); it != b.end() && i < std::size(keys); ++it, ++i) EXPECT_EQ(it.key(), keys[i]);
    // A line with too few keys ends the check here, before the values are read by name.
    ASSERT_EQ(i, std::size(keys));
    const std::string result = b["result"];
    EXPECT_TRUE(result == "victory" || result == "gameover") << result;
    EXPECT_GT(b["enemies"].get<int>(), 0);
    EXPECT_GT(b["seconds"].get<double>(), 0.0);
    EXPECT_LE(b["hits"].get<int>(), b["shots"].get<int>());
    EXPECT_LE(b["headshots"].get<int>(), b["hits"].get<int>());
    int appeared = 0, died = 0;
    for (const auto& [kind, tally] : b["kinds"].items()) {
        EXPECT_LE(tally["died"].get<int>(), tally["appeared"].get<int>()) << kind;
        appeared += tally["appeared"].get<int>();
        died += tally["died"].get<int>();
    }
    // This is a bound and not an equality, because a lost battle can end before every enemy has
    // come.
    EXPECT_LE(appeared, b["enemies"].get<int>());
    // On a win, died equals enemies. As died is at most appeared and appeared at most enemies, all
    // three must agree: with 4 enemies, 4 appeared and 4 died.
    if (result == "victory") {
        // A won battle is one where every enemy of the level came and fell.
        EXPECT_EQ(died, b["enemies"].get<int>());
        EXPECT_GT(b["score"].get<int>(), 0);
    }
}

TEST(Autoplay, CampaignBattlesPrintOneLineEachAndAdvanceOnAWin) {
    if (!std::getenv("NOCK_BIN_DIR")) GTEST_SKIP() << "NOCK_BIN_DIR not set (run through ctest)";
    const NockRun run = RunNock("--mode campain --level 1 --battles 3");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 3u) << "standard output holds only the battle lines";
    // The expected level follows the printed results: a win, a loss and a win would have to show
    // levels 1, 2 and 2.
    int expectLevel = 1;
    for (const std::string& line : run.lines) {
        SCOPED_TRACE(line);
        const json b = json::parse(line);
        ExpectWellFormed(b);
        EXPECT_EQ(b["mode"], "campain");
        EXPECT_EQ(b["level"], expectLevel);
        // The victory popup's button goes on to the next level; the game-over one replays it.
        if (b["result"] == "victory") ++expectLevel;
    }
}

TEST(Autoplay, NightmareBattleRunsToItsEnd) {
    if (!std::getenv("NOCK_BIN_DIR")) GTEST_SKIP() << "NOCK_BIN_DIR not set (run through ctest)";
    const NockRun run = RunNock("--mode nightmare --level 3 --battles 1");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    const json b = json::parse(run.lines[0]);
    ExpectWellFormed(b);
    EXPECT_EQ(b["mode"], "nightmare");
    EXPECT_EQ(b["level"], 3);
}

TEST(Autoplay, SameSeedPlaysTheSameBattles) {
    if (!std::getenv("NOCK_BIN_DIR")) GTEST_SKIP() << "NOCK_BIN_DIR not set (run through ctest)";
    const NockRun first = RunNock("--mode campain --level 2 --battles 2");
    const NockRun again = RunNock("--mode campain --level 2 --battles 2");
    // Two failed runs would both be empty and compare equal, so the count is checked first.
    ASSERT_EQ(first.lines.size(), 2u);
    // Whole lines are compared, so the battle time and every tally must repeat too, not just the
    // result.
    EXPECT_EQ(first.lines, again.lines);
}

TEST(BattleReportLine, FixedKeysFirstThenTheTallies) {
    autoplay::BattleReport r;
    r.level = 5;
    r.mode = "campain";
    r.result = "victory";
    r.score = 7300;
    r.enemies = 4;
    r.shots = 12;
    r.hits = 9;
    r.headshots = 2;
    // Seconds are printed to three decimals, so 20.51666 becomes 20.517 in the line.
    r.seconds = 20.51666;
    r.boss = true;
    // The order is appeared, attacks, died, as the expected text shows. Kinds and supports left
    // alone are still printed, with zeros.
    r.Kind(TheEnumManager::KIND_OF_CHARACTER::enemy_soldier) = {1, 2, 1};
    r.supports[static_cast<std::size_t>(TheEnumManager::SUPPORT::freeze)] = 1;
    EXPECT_EQ(
        r.JsonLine(),
        R"({"level":5,"mode":"campain","result":"victory","score":7300,"enemies":4,"shots":12,"hits":9,)"
        R"("headshots":2,"seconds":20.517,"boss":true,"kinds":{"enemy_archer":{"appeared":0,"attacks":0,)"
        R"("died":0},"enemy_magic":{"appeared":0,"attacks":0,"died":0},"enemy_soldier":{"appeared":1,)"
        R"("attacks":2,"died":1}},"supports":{"supper_arrow":0,"freeze":1,"more_hp":0,"shield":0}})");
    // A newline inside the text would break the rule of one battle per line that readers of the
    // output rely on.
    EXPECT_EQ(r.JsonLine().find('\n'), std::string::npos);
}

}  // namespace
