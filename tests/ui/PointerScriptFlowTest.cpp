// Scripts that walk through screens: waits, keys, shots, commands and quitting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "UiKit.h"
#include "engine/input/PointerScript.h"
#include "tests/common/CaseName.h"

namespace nock::test {
namespace {

// Plays whole scripts in a headless world and checks waits, keys, shots, commands and quitting by
// counting ticks, sixty to the second. parsed turns text into a script; on an error it fails the
// test but returns an empty script, so the caller runs on. ticksUntil then steps the engine until
// a predicate holds. Conditions and commands are registered on the input under the names the
// scripts use. Other tests check the parser alone, and the last one runs a script file through the
// installed platform.
PointerScript parsed(const std::string& text) {
    std::string error;
    auto script = parsePointerScript(text, error);
    EXPECT_TRUE(script) << error;
    return script ? *script : PointerScript{};
}

// The predicate is tested after a step, so the result is at least 1 even if it held beforehand.
// When the limit runs out the result is -1, which fails the callers' lower bounds.
int ticksUntil(Engine& engine, const std::function<bool()>& done, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
        engine.step();
        if (done()) return i;
    }
    return -1;
}

struct ScriptFlowTest : ::testing::Test {
    UiWorld w;
    int clicks = 0;
    bool ready = false;
    ScriptFlowTest() {
        w.button("Play", {0.5f, 0.5f}, {0, 0}, {100, 100}, &clicks);
        // The condition reads the member when it is asked, so a test can let a waiting script go
        // on by setting ready.
        w.input->defineScriptCondition("ready", [this] { return ready; });
    }
};

TEST_F(ScriptFlowTest, TimesAfterAWaitCountFromTheMomentItHeld) {
    // The time-out of 100 is far longer than the two seconds the test holds the wait back, so the
    // wait cannot fail meanwhile.
    w.input->playScript(parsed("at 0.1 tap 640 360\nwait ready 100\nat 0.5 tap 640 360\n"));
    for (int i = 0; i < 120; ++i) w.engine.step();  // two seconds with the condition false
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(w.input->scriptFinished());
    ready = true;
    // The tap 0.5 s after the wait held is pressed on tick ~31 and released on the next one.
    const int ticks = ticksUntil(w.engine, [&] { return clicks == 2; });
    // Counted from the start of the script, the second tap would be overdue by now and would click
    // within a tick or two. The lower bound rules that out.
    EXPECT_GE(ticks, 30);
    EXPECT_LE(ticks, 33);
    EXPECT_TRUE(w.input->scriptFinished());
    EXPECT_FALSE(w.engine.quitRequested());
}

TEST_F(ScriptFlowTest, AWaitBeginsAfterTheDragBeforeItEnds) {
    // The condition holds from the start, yet the wait begins only once the drag has let go.
    ready = true;
    // The drag lasts 1.0 s, or about 60 ticks. The press after the wait is due at 0 in its own
    // stretch, so it follows within a few ticks of the release but cannot cut the drag short.
    w.input->playScript(parsed("at 0 drag 100 100 200 200 1.0\nwait ready\nat 0 down 640 360\n"));
    int released = ticksUntil(w.engine, [&] { return w.input->pointerUp(); });
    int pressedAgain = ticksUntil(w.engine, [&] { return w.input->pointerDown(); });
    EXPECT_GE(released, 60);
    EXPECT_GE(pressedAgain, 1);
    EXPECT_LE(pressedAgain, 3);
}

struct FailCase {
    const char* script;
    // Used for the name of the test instance only; the test body does not compare it with a
    // message.
    const char* name;
};

class ScriptFailTest : public ::testing::TestWithParam<FailCase> {};

TEST_P(ScriptFailTest, StopsTheRunWithExitCodeOne) {
    UiWorld w;
    int clicks = 0;
    w.button("Play", {0.5f, 0.5f}, {0, 0}, {100, 100}, &clicks);
    w.input->defineScriptCondition("never", [] { return false; });
    w.input->playScript(parsed(GetParam().script));
    // The limit of 600 ticks is ten seconds, well beyond the two-second time-out of the first
    // case.
    const int ticks = ticksUntil(
        w.engine, [&] { return w.engine.quitRequested(); }, 600);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(w.engine.exitCode(), 1);
    EXPECT_TRUE(w.input->scriptFinished());
    // Another second of steps gives a tap left in the queue time to fire.
    for (int i = 0; i < 60; ++i) w.engine.step();
    EXPECT_EQ(clicks, 0) << "nothing after the failed line is played";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptFailTest,
                         ::testing::Values(FailCase{"wait never 2\nat 0 tap 640 360\n", "did not hold"},
                                           FailCase{"wait nothing\nat 0 tap 640 360\n", "no condition"},
                                           FailCase{"at 0.1 run nothing\nat 0.2 tap 640 360\n",
                                                    "no command"}),
                         [](const auto& info) { return nock::test::caseName(info.param.name); });

TEST_F(ScriptFlowTest, KeysCommandsShotsAndQuitPlayOnTime) {
    int runs = 0;
    w.input->defineScriptCommand("count", [&] { ++runs; });
    // The process id keeps test runs that go on side by side from sharing a file. The file is
    // removed beforehand, so one left from an earlier run cannot pass for this shot.
    const std::string shot =
        (std::filesystem::temp_directory_path() / ("nock-script-shot-" + std::to_string(::getpid()) + ".png"))
            .string();
    std::filesystem::remove(shot);
    w.input->playScript(parsed("at 0.1 key Return alt\nat 0.2 run count\nat 0.3 shot " + shot +
                               "\nat 0.5 quit\nat 0.6 run count\n"));
    bool sawKey = false;
    for (int i = 0; i < 60 && !w.engine.quitRequested(); ++i) {
        w.engine.step();
        // The keys are looked at after every step and the result is kept, since the press is not
        // expected to be still listed when the loop ends.
        for (const KeyEvent& k : w.input->keysPressed()) sawKey = sawKey || (k.key == Key::Return && k.alt);
    }
    EXPECT_TRUE(sawKey);
    EXPECT_EQ(runs, 1) << "the command after quit never runs";
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(w.engine.quitRequested());
    // A scripted quit ends with 0, while a script that fails ends with 1.
    EXPECT_EQ(w.engine.exitCode(), 0);
    std::filesystem::remove(shot);
}

// However long an outside answer takes, a seeded run goes on from the same generator state.
TEST(ScriptOutsideWaitTest, RestartsTheGeneratorFromTheSeedWhenItHolds) {
    auto drawAfterWaiting = [](int ticksWaited) {
        HeadlessWorld w;
        int ticks = 0;
        // The extra argument sets this condition apart from the plain ones above: once it holds,
        // the generator starts over from its seed.
        w.input->defineScriptCondition(
            "answer", [&] { return ticks >= ticksWaited; }, true);
        w.input->playScript(parsed("wait answer\n"));
        // The runs draw 5 and 42 numbers in this loop, so without a restart they would end in
        // different generator states. After the tick on which the condition holds, each makes one
        // more draw here and then the final one, so the results must be equal.
        for (; ticks < ticksWaited + 2; ++ticks) {
            w.engine.random().range(0, 1000);  // the menu's own draws while it waits
            w.engine.step();
        }
        return w.engine.random().range(0, 1'000'000);
    };
    EXPECT_EQ(drawAfterWaiting(3), drawAfterWaiting(40));
}

struct ParseCase {
    const char* text;
    const char* error;  // null: parses
};

class ScriptVerbParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ScriptVerbParseTest, AcceptsTheWalkingVerbsAndNamesTheBadLine) {
    std::string error;
    auto script = parsePointerScript(std::string("at 0 tap 1 1\n") + GetParam().text + "\n", error);
    if (!GetParam().error) {
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(script->actions.size(), 2u);
        return;
    }
    EXPECT_FALSE(script);
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// A wait may stand alone or after a time, and its time-out is optional but must be a number above
// zero. Words left over at the end of a line are errors, as in "quit now".
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptVerbParseTest,
    ::testing::Values(ParseCase{"at 1 key Escape", nullptr}, ParseCase{"at 1 key Return alt", nullptr},
                      ParseCase{"at 1 key F11", nullptr}, ParseCase{"at 1 key Space", nullptr},
                      ParseCase{"at 1 key Tab", "key needs"},
                      ParseCase{"at 1 key Return shift", "only \"alt\""},
                      ParseCase{"at 1 shot a.png", nullptr}, ParseCase{"at 1 shot", "shot needs"},
                      ParseCase{"at 1 run autoplay-battle", nullptr}, ParseCase{"at 1 run", "run needs"},
                      ParseCase{"wait login", nullptr}, ParseCase{"wait login 5", nullptr},
                      ParseCase{"at 2 wait login 5", nullptr}, ParseCase{"wait", "wait needs"},
                      ParseCase{"wait login 0", "time-out"}, ParseCase{"wait login soon", "time-out"},
                      ParseCase{"wait login 5 6", "unexpected"}, ParseCase{"at 3 quit", nullptr},
                      ParseCase{"at 3 quit now", "unexpected"}),
    [](const auto& info) { return nock::test::caseName(info.param.text); });

TEST(ScriptStretchTest, EachStretchIsSortedAndItsWaitComesAfterItsLastAction) {
    // The tap starts last, at 2 s, but the drag from 1 s runs until 4 s. The wait is placed after
    // the latest end, not the latest start. Times after it begin again from zero, so 0.2 and 0.5
    // are not sorted in front of it.
    PointerScript s = parsed("at 2 tap 1 1\nat 1 drag 0 0 5 5 3\nwait a\nat 0.5 up 1 1\nat 0.2 down 1 1\n");
    using K = ScriptAction::Kind;
    ASSERT_EQ(s.actions.size(), 5u);
    EXPECT_EQ(s.actions[0].kind, K::Drag);
    EXPECT_EQ(s.actions[1].kind, K::Tap);
    EXPECT_EQ(s.actions[2].kind, K::Wait);
    EXPECT_DOUBLE_EQ(s.actions[2].at, 4.0) << "after the drag's end at 1 + 3 s";
    EXPECT_DOUBLE_EQ(s.actions[2].timeout, PointerScript::kDefaultWaitTimeout);
    EXPECT_EQ(s.actions[3].kind, K::Down) << "the stretch after the wait is sorted on its own";
    EXPECT_EQ(s.actions[4].kind, K::Up);
}

}  // namespace
}  // namespace nock::test

namespace nock::test {
namespace {

TEST(ScriptEndTest, AHeadlessRunStopsItsGraceAfterTheScriptEnds) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("nock-script-end-" + std::to_string(::getpid()) + ".script");
    { std::ofstream(file) << "at 0.5 tap 10 10\n"; }
    Engine engine;
    PlatformOptions o;
    o.headless = true;
    o.requireFont = false;
    o.recordUrls = true;
    // The stream was closed at the end of its block, so the text is written out before the
    // platform is given the path.
    o.scriptFile = file.string();
    o.quitAfterScriptSeconds = 1.0;
    std::string error;
    ASSERT_TRUE(installPlatform(engine, o, error)) << error;
    const int ticks = ticksUntil(
        engine, [&] { return engine.quitRequested(); }, 600);
    // The tap is pressed at about tick 30 and released on the next one; 60 ticks of grace then
    // give about 91.
    EXPECT_GE(ticks, 88);  // 0.5 s to the tap, then a second of grace
    EXPECT_LE(ticks, 93);
    EXPECT_EQ(engine.exitCode(), 0);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace nock::test
