#pragma once
// Group commit: writes that arrive while the previous commit is under way are gathered and written
// by one thread in one transaction, with one flush to disk. Each caller is answered only after the
// commit that holds its write, so an answered write is exactly as durable as one committed alone.
// The queue in front of the writer is bounded: when it is full the caller is refused at once.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "server/Storage.h"

namespace nock::server {

// The transaction a batch is written in, as a backend opens it on its own connection.
class BatchTransaction {
  public:
    virtual ~BatchTransaction() = default;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
    // One write inside the batch: a failing write is undone alone and fails only its caller.
    virtual void runOne(const std::function<void()>& write) = 0;
};

class WriteBatcher {
  public:
    // capacity: writes waiting at most; maxBatch: writes in one transaction at most.
    WriteBatcher(BatchTransaction& transaction, size_t capacity, size_t maxBatch = 1024);
    ~WriteBatcher();
    WriteBatcher(const WriteBatcher&) = delete;
    WriteBatcher& operator=(const WriteBatcher&) = delete;

    // Runs write on the writer thread inside the next batch and returns once that batch is
    // committed. Throws the write's own error, the commit's error, or StorageBusy when full.
    void write(std::function<void()> write);

    // Batches committed or failed so far, and the writes they held.
    size_t batches();
    size_t writes();
    // Writes waiting for the next batch, and writes in the batch being written now.
    size_t queued();
    size_t writing();

  private:
    struct Pending {
        std::function<void()> work;
        std::exception_ptr error;
        bool done = false;
    };
    void run();
    void writeBatch(std::deque<Pending*>& batch);

    BatchTransaction& transaction_;
    const size_t capacity_;
    const size_t maxBatch_;
    std::mutex mutex_;
    std::condition_variable wake_;      // the writer: work arrived or stop
    std::condition_variable finished_;  // the callers: a batch ended
    std::deque<Pending*> queue_;
    bool stopping_ = false;
    size_t batches_ = 0;
    size_t writes_ = 0;
    size_t writing_ = 0;
    std::thread thread_;
};

}  // namespace nock::server
