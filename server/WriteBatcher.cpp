/*
 * Callers block in write() while one thread drains the queue in batches, each inside one
 * transaction. The queue holds pointers to records on the callers' own stacks, which stay valid
 * because write() leaves its wait only once done is set. The mutex guards the queue, counters and
 * flags but is released during the transaction, so new writes can gather meanwhile.
 */
#include "server/WriteBatcher.h"

namespace nock::server {

WriteBatcher::WriteBatcher(BatchTransaction& transaction, size_t capacity, size_t maxBatch)
    : transaction_(transaction),
      capacity_(capacity < 1 ? 1 : capacity),
      maxBatch_(maxBatch < 1 ? 1 : maxBatch),
      thread_([this] { run(); }) {}

WriteBatcher::~WriteBatcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // The join lasts until run() has emptied the queue.
    thread_.join();
}

void WriteBatcher::write(std::function<void()> work) {
    Pending pending{std::move(work), nullptr, false};
    std::unique_lock lock(mutex_);
    if (stopping_) throw StorageError("storage is closing");
    if (queue_.size() >= capacity_) throw StorageBusy("too many writes waiting");
    queue_.push_back(&pending);
    wake_.notify_one();
    finished_.wait(lock, [&] { return pending.done; });
    if (pending.error) std::rethrow_exception(pending.error);
}

size_t WriteBatcher::batches() {
    std::lock_guard lock(mutex_);
    return batches_;
}

size_t WriteBatcher::writes() {
    std::lock_guard lock(mutex_);
    return writes_;
}

size_t WriteBatcher::queued() {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

size_t WriteBatcher::writing() {
    std::lock_guard lock(mutex_);
    return writing_;
}

void WriteBatcher::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Writes already queued are still written on the way out; their callers are waiting.
        if (queue_.empty()) return;
        std::deque<Pending*> batch;
        while (!queue_.empty() && batch.size() < maxBatch_) {
            batch.push_back(queue_.front());
            queue_.pop_front();
        }
        writing_ = batch.size();
        // From here until the lock is retaken, the batch's records belong to this thread alone;
        // their callers read error only after seeing done.
        lock.unlock();
        writeBatch(batch);
        lock.lock();
        writing_ = 0;
        ++batches_;
        writes_ += batch.size();
        for (Pending* p : batch) p->done = true;
        // All callers share this condition, and each checks its own done flag, so waking just one
        // could wake the wrong one.
        finished_.notify_all();
    }
}

void WriteBatcher::writeBatch(std::deque<Pending*>& batch) {
    try {
        transaction_.begin();
        for (Pending* p : batch) {
            try {
                transaction_.runOne(p->work);
            } catch (...) {
                p->error = std::current_exception();
            }
        }
        transaction_.commit();
    } catch (...) {
        // Nothing of the batch is stored: every write in it fails, also those that went well.
        transaction_.rollback();
        const auto error = std::current_exception();
        // Overwrites the errors of single writes as well; a failing begin() also ends here.
        for (Pending* p : batch) p->error = error;
    }
}

}  // namespace nock::server
