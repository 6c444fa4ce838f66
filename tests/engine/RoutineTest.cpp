// Routines and invocations: game time vs real time, time scale 0, deactivation, destruction.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Probe.h"

namespace nock::test {
namespace {

// Counts how far its routine got and at which frame each step happened.
struct Runner : Component {
    // The size tells how far a routine got, and the entries tell when. In stopsItself they are
    // plain markers, not frame numbers.
    std::vector<std::int64_t> marks;
    Routine waitGame(float s) {
        marks.push_back(time().frameCount());
        co_await WaitForSeconds{s};
        marks.push_back(time().frameCount());
    }
    Routine waitReal(float s) {
        marks.push_back(time().frameCount());
        co_await WaitForSecondsRealtime{s};
        marks.push_back(time().frameCount());
    }
    Routine everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(time().frameCount());
            co_await NextFrame{};
        }
    }
    // The routine keeps only the pointer, so the flag must outlive it.
    Routine until(bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        marks.push_back(time().frameCount());
    }
    // Two waits in a row on conditions too big for std::function's inline buffer: the second
    // takes the place of the first, which is where GCC 12's double destruction bit.
    Routine untilBoth(const bool* first, const bool* second, std::int64_t bias) {
        // bias is passed as 0 and so never decides the result; capturing it makes the closure
        // bigger.
        co_await WaitUntil{[first, second, bias] { return *first && bias == 0; }};
        marks.push_back(time().frameCount());
        co_await WaitUntil{[first, second, bias] { return *second && bias == 0; }};
        marks.push_back(time().frameCount());
    }
    Routine stopsItself() {
        marks.push_back(1);
        // The body is running at this point, so it carries on to the next co_await and is not
        // resumed after that.
        stopAllCoroutines();
        co_await NextFrame{};
        marks.push_back(2);  // never reached
    }
};

// A condition that owns something would be destroyed twice by GCC 12; it must not compile.
template <class F>
concept MakesWaitUntil = requires {
    typename WaitUntil<F>;
};
// Capturing a raw pointer owns nothing and is accepted. A shared_ptr capture, or a std::function,
// has a destructor with work to do and is refused.
static_assert(MakesWaitUntil<decltype([p = static_cast<const bool*>(nullptr)] { return *p; })>);
static_assert(!MakesWaitUntil<decltype([keep = std::make_shared<bool>()] { return *keep; })>);
static_assert(!MakesWaitUntil<std::function<bool()>>);

// The members are initialised in the order written, and each needs the one before it.
struct RoutineTest : ::testing::Test {
    Engine engine;
    GameObject* obj = engine.createObject("runner");
    Runner* r = obj->addComponent<Runner>();
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait) {
    r->startCoroutine(r->waitGame(1));
    EXPECT_EQ(r->marks.size(), 1u);
}

struct WaitCase {
    const char* name;
    bool realtime;
    float scale;
    int ticksUntilResume;  // -1: never within the run
};

class WaitTable : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTable, ResumesAfterItsOwnClock) {
    const WaitCase& c = GetParam();
    engine.time().setTimeScale(c.scale);
    r->startCoroutine(c.realtime ? r->waitReal(1) : r->waitGame(1));
    // The limit of 400 ticks ends the frozen case; the longest wait expected to finish takes 120.
    for (int i = 0; i < 400 && r->marks.size() < 2; ++i) engine.step();
    if (c.ticksUntilResume < 0) {
        EXPECT_EQ(r->marks.size(), 1u);
    } else {
        ASSERT_EQ(r->marks.size(), 2u);
        EXPECT_EQ(r->marks[1] - r->marks[0], c.ticksUntilResume);
    }
}

// One second is 60 ticks at scale 1. At half scale each tick adds half as much game time, so 120
// are needed, and at double scale 30. The realtime wait takes 60 even at scale 0.
INSTANTIATE_TEST_SUITE_P(
    Clocks, WaitTable,
    ::testing::Values(WaitCase{"game_scale1", false, 1.0f, 60}, WaitCase{"game_half", false, 0.5f, 120},
                      WaitCase{"game_double", false, 2.0f, 30}, WaitCase{"game_frozen", false, 0.0f, -1},
                      WaitCase{"real_scale1", true, 1.0f, 60}, WaitCase{"real_frozen", true, 0.0f, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, NextFrameResumesOncePerTick) {
    r->startCoroutine(r->everyFrame(3));
    stepFor(engine, 5);
    // The 0 comes from startCoroutine itself, before any tick. Ticks 1 and 2 give the rest, and
    // the spare ticks add nothing.
    EXPECT_EQ(r->marks, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(RoutineTest, WaitUntilChecksOncePerTick) {
    bool flag = false;
    r->startCoroutine(r->until(&flag));
    stepFor(engine, 3);
    EXPECT_TRUE(r->marks.empty());
    flag = true;
    engine.step();
    // Three ticks found the flag false, so the routine resumes in the fourth, with the frame count
    // already moved on.
    EXPECT_EQ(r->marks, (std::vector<std::int64_t>{4}));
}

TEST_F(RoutineTest, WaitUntilAfterWaitUntilEachResumeOnItsOwnCondition) {
    bool first = false, second = false;
    r->startCoroutine(r->untilBoth(&first, &second, 0));
    engine.step();
    first = true;
    engine.step();
    engine.step();
    second = true;
    engine.step();
    // The first flag is set before tick 2. Tick 3 finds the second still false, and tick 4 finds
    // it true.
    EXPECT_EQ(r->marks, (std::vector<std::int64_t>{2, 4}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
    r->startCoroutine(r->waitGame(0.5f));
    engine.step();
    obj->setActive(false);
    // Switching back on must not revive the routine. The 60 ticks below are twice what the wait
    // needed.
    obj->setActive(true);
    stepFor(engine, 60);
    EXPECT_EQ(r->marks.size(), 1u);
}

TEST_F(RoutineTest, DeactivatingAParentStopsAChildsRoutines) {
    GameObject* kid = engine.createObject("kid", &obj->transform());
    auto* kr = kid->addComponent<Runner>();
    kr->startCoroutine(kr->waitGame(0.1f));
    // The child's own active flag is not touched: the stop has to reach it through the parent.
    obj->setActive(false);
    obj->setActive(true);
    stepFor(engine, 20);
    EXPECT_EQ(kr->marks.size(), 1u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsRoutinesRunning) {
    r->startCoroutine(r->waitGame(0.5f));
    // Disabling the component differs from deactivating its object: the wait still ends after 30
    // ticks.
    r->setEnabled(false);
    stepFor(engine, 30);
    EXPECT_EQ(r->marks.size(), 2u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    obj->setActive(false);
    LogCapture log;
    // 0 is the id returned when a routine is refused.
    EXPECT_EQ(r->startCoroutine(r->waitGame(0)), 0u);
    EXPECT_TRUE(log.contains("inactive"));
    // waitGame was called, yet left no mark: its body runs only once startCoroutine accepts it.
    EXPECT_TRUE(r->marks.empty());
}

TEST_F(RoutineTest, StopAllAndStopOneByIdAndStopFromInside) {
    RoutineId a = r->startCoroutine(r->waitGame(0.1f));
    r->startCoroutine(r->waitGame(0.1f));
    r->stopCoroutine(a);
    stepFor(engine, 10);
    EXPECT_EQ(r->marks.size(), 3u);  // two starts, one finish
    r->marks.clear();
    r->startCoroutine(r->waitGame(0.1f));
    r->startCoroutine(r->waitGame(0.1f));
    r->stopAllCoroutines();
    stepFor(engine, 10);
    // Both starts left a mark and neither routine finished.
    EXPECT_EQ(r->marks.size(), 2u);
    r->marks.clear();
    r->startCoroutine(r->stopsItself());
    stepFor(engine, 3);
    EXPECT_EQ(r->marks, (std::vector<std::int64_t>{1}));
}

TEST_F(RoutineTest, DestructionStopsRoutinesAndFreesTheirFrames) {
    struct Holder : Component {
        std::shared_ptr<int> token = std::make_shared<int>(0);
        Routine hold() {
            auto keep = token;  // lives in the frame
            co_await WaitForSeconds{100};
        }
    };
    auto* h = obj->addComponent<Holder>();
    std::weak_ptr<int> watch = h->token;
    h->startCoroutine(h->hold());
    // startCoroutine has already run hold() to its wait, so the copy in the frame is now the only
    // owner.
    h->token.reset();
    EXPECT_FALSE(watch.expired());
    engine.destroy(obj);
    // The token is checked after a full tick, by which time the object and its routine frames must
    // be gone.
    engine.step();
    EXPECT_TRUE(watch.expired());
}

// ---------------------------------------------------------------- invocations

struct InvokeTest : RoutineTest {
    std::vector<std::string> calls;
    // The callback keeps the name pointer, not a copy, so pass string literals.
    void invokeNamed(const char* name, float delay) {
        r->invoke(name, delay, [this, name] { calls.push_back(name); });
    }
};

TEST_F(InvokeTest, DelayedInvokeRunsOnGameTimeAndStandsStillAtScaleZero) {
    invokeNamed("Attack", 0.5f);
    stepFor(engine, 10);
    engine.time().setTimeScale(0);
    stepFor(engine, 200);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(r->isInvoking("Attack"));
    engine.time().setTimeScale(1);
    // 10 ticks before the freeze and 19 after make 29. The next one completes the 30 that 0.5 s
    // needs, and the 200 frozen ticks count for nothing.
    stepFor(engine, 19);
    EXPECT_TRUE(calls.empty());
    engine.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"Attack"}));
    EXPECT_FALSE(r->isInvoking("Attack"));
    EXPECT_FALSE(r->isInvoking());
}

TEST_F(InvokeTest, RepeatingInvokeKeepsItsRateUntilCancelled) {
    int n = 0;
    // The first call comes at tick 60, then one every 30 ticks: 90 and 120 bring n to 3.
    r->invokeRepeating("Spawn", 1.0f, 0.5f, [&] { ++n; });
    stepFor(engine, 59);
    EXPECT_EQ(n, 0);
    engine.step();
    EXPECT_EQ(n, 1);
    stepFor(engine, 60);
    EXPECT_EQ(n, 3);
    r->cancelInvoke("Spawn");
    stepFor(engine, 120);
    EXPECT_EQ(n, 3);
}

TEST_F(InvokeTest, CancelByNameLeavesOthersAndCancelAllClearsThem) {
    invokeNamed("A", 0.1f);
    invokeNamed("B", 0.1f);
    // A second entry under the same name, with another delay: cancelling "A" must remove both.
    invokeNamed("A", 0.2f);
    r->cancelInvoke("A");
    EXPECT_FALSE(r->isInvoking("A"));
    EXPECT_TRUE(r->isInvoking("B"));
    stepFor(engine, 30);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
    invokeNamed("C", 0.1f);
    invokeNamed("D", 0.1f);
    r->cancelInvoke();
    stepFor(engine, 30);
    // Still just the "B" from before: neither "C" nor "D" ran.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(InvokeTest, InvokesKeepRunningWhileInactiveAndStopOnDestruction) {
    invokeNamed("WhileAway", 0.1f);
    obj->setActive(false);
    // 0.1 s is 6 ticks. Unlike routines, invokes survive deactivation of their object.
    stepFor(engine, 6);
    EXPECT_EQ(calls, (std::vector<std::string>{"WhileAway"}));
    invokeNamed("Never", 0.1f);
    engine.destroy(obj);
    stepFor(engine, 20);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(InvokeTest, AnInvokeMayScheduleAndCancelFromInsideItsCall) {
    int n = 0;
    r->invokeRepeating("Loop", 0, 1.0f / 60, [&] {
        // The third call cancels the entry it is running from and then still uses its captures, so
        // the callback must stay alive until it returns. Each of the three calls schedules one
        // echo.
        if (++n == 3) r->cancelInvoke("Loop");
        r->invoke("Echo", 0, [&] { calls.push_back("echo"); });
    });
    stepFor(engine, 10);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
}  // namespace nock::test
