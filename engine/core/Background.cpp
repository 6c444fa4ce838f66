/*
 * Runs posted work once, on the worker thread or on the first thread that waits for it. Each job's
 * own mutex guards the step from Pending to Running, so worker and waiter may race for it and one
 * wins; the queue has a separate mutex.
 */
#include "engine/core/Background.h"

namespace nock {

BackgroundJob::BackgroundJob(std::function<void()> work) : work_(std::move(work)) {}

// Called with the lock held and returns with it held. It is released during the work so that
// done() can answer meanwhile.
void BackgroundJob::run(std::unique_lock<std::mutex>& lock) {
    state_ = State::Running;
    std::function<void()> work = std::move(work_);
    lock.unlock();
    std::exception_ptr error;
    try {
        work();
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    error_ = error;
    state_ = State::Done;
    finished_.notify_all();
}

void BackgroundJob::wait() {
    std::unique_lock lock(mutex_);
    if (state_ == State::Pending) run(lock);
    finished_.wait(lock, [this] { return state_ == State::Done; });
    // The error stays stored, so every later wait throws it again. runIfPending does not throw it,
    // which keeps the worker alive.
    if (error_) std::rethrow_exception(error_);
}

bool BackgroundJob::done() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done;
}

bool BackgroundJob::runIfPending() {
    std::unique_lock lock(mutex_);
    if (state_ != State::Pending) return false;
    run(lock);
    return true;
}

Background::Background(bool threads) {
    if (threads) worker_ = std::thread([this] { workLoop(); });
}

Background::~Background() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the worker cannot miss the wake-up between its check and its
        // sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<BackgroundJob> Background::post(std::function<void()> work) {
    auto job = std::make_shared<BackgroundJob>(std::move(work));
    if (!worker_.joinable()) return job;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void Background::workLoop() {
    for (;;) {
        std::shared_ptr<BackgroundJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job->runIfPending();  // a waiter may have taken it already
    }
}

}  // namespace nock
