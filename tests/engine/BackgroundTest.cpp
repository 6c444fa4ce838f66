// Work handed off the main thread: done once, by the worker or by whoever waits first, and never
// lost when the worker stops before it.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/Background.h"

namespace {

using nock::Background;

TEST(BackgroundTest, TheWorkerRunsJobsOffTheCallingThread) {
    Background background;
    ASSERT_TRUE(background.threaded());
    std::thread::id ranOn;
    auto job = background.post([&] { ranOn = std::this_thread::get_id(); });
    while (!job->done()) std::this_thread::yield();  // wait() would run it here if the worker had not begun
    job->wait();
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(BackgroundTest, WithoutThreadsAJobRunsWhenFirstWaitedForAndOnlyOnce) {
    Background background(/*threads=*/false);
    EXPECT_FALSE(background.threaded());
    int runs = 0;
    std::thread::id ranOn;
    auto job = background.post([&] {
        ++runs;
        ranOn = std::this_thread::get_id();
    });
    EXPECT_EQ(runs, 0);
    job->wait();
    job->wait();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(BackgroundTest, JobsTheWorkerNeverBeganAreRunByTheirWaiters) {
    std::atomic<bool> started{false}, release{false};
    std::shared_ptr<nock::BackgroundJob> blocker, queued;
    int queuedRuns = 0;
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    {
        Background background;
        blocker = background.post([&] {
            started = true;
            while (!release) std::this_thread::yield();
        });
        queued = background.post([&] { ++queuedRuns; });
        while (!started) std::this_thread::yield();
    }  // stops after the job in hand
    letGo.join();
    EXPECT_TRUE(blocker->done());
    queued->wait();
    EXPECT_EQ(queuedRuns, 1);
}

TEST(BackgroundTest, AnExceptionComesOutOfWait) {
    for (bool threads : {true, false}) {
        Background background(threads);
        auto job = background.post([] { throw std::runtime_error("broken"); });
        EXPECT_THROW(job->wait(), std::runtime_error) << threads;
    }
}

}  // namespace
