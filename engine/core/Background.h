#pragma once
// Work the main thread hands off and collects later. On the desktop one worker thread runs it;
// where there are no threads to be had (the browser) nothing runs until someone waits, and the
// waiting thread then runs the work itself. Either way wait() returns once the work is done, and
// work the worker had not begun when it stopped is run by whoever waits for it, so no job is ever
// lost with its worker.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace nock {

class BackgroundJob {
  public:
    explicit BackgroundJob(std::function<void()> work);
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Runs the work on this thread when nobody has begun it, else waits for it to end. An
    // exception the work threw comes out here.
    void wait();
    bool done() const;
    // Runs the work when nobody has begun it; false when someone has.
    bool runIfPending();

  private:
    enum class State { Pending, Running, Done };
    void run(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable finished_;
    State state_ = State::Pending;
    std::function<void()> work_;
    std::exception_ptr error_;
};

class Background {
  public:
    // False where threads may not be made: jobs then run when first waited for.
    static constexpr bool kThreads =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        false;
#else
        true;
#endif

    explicit Background(bool threads = kThreads);
    // Ends after the job in hand; jobs not begun are left to their waiters.
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Queues the work (first in, first out) and returns its job.
    std::shared_ptr<BackgroundJob> post(std::function<void()> work);
    bool threaded() const {
        return worker_.joinable();
    }

  private:
    void workLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<BackgroundJob>> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace nock
