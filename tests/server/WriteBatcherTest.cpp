// Group commit: which writes share a commit, when each caller hears back, and what a failure or a
// full queue does to them.
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "server/GameService.h"
#include "server/SqliteStorage.h"
#include "server/WriteBatcher.h"
#include "tests/server/Backends.h"

namespace nock::testing {
namespace {

using server::StorageBusy;
using server::StorageError;
using server::WriteBatcher;

// Records what each commit held; a commit can be held back and made to fail.
class RecordingTransaction final : public server::BatchTransaction {
  public:
    void begin() override { open_.clear(); }
    void runOne(const std::function<void()>& write) override { write(); }
    void commit() override {
        std::unique_lock lock(mutex_);
        ++commitsStarted_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_; });
        if (commitsStarted_ == failingCommit_) throw StorageError("disk full");
        committed_.push_back(open_);
    }
    void rollback() noexcept override { open_.clear(); }

    // Called by a write on the writer thread.
    void wrote(int id) { open_.insert(id); }

    void hold(bool held) {
        std::lock_guard lock(mutex_);
        held_ = held;
        changed_.notify_all();
    }
    void failCommitNumber(int n) { failingCommit_ = n; }
    void waitForCommit(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return commitsStarted_ >= n; });
    }
    bool isCommitted(int id) {
        std::lock_guard lock(mutex_);
        for (const auto& c : committed_)
            if (c.count(id)) return true;
        return false;
    }
    std::vector<std::set<int>> committed() {
        std::lock_guard lock(mutex_);
        return committed_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int commitsStarted_ = 0;
    int failingCommit_ = 0;
    std::set<int> open_;  // writer thread only
    std::vector<std::set<int>> committed_;
};

enum class Outcome { Pending, Committed, Failed, Busy };

class WriteBatcherTest : public ::testing::Test {
  protected:
    // A failed check may leave a commit held: let it go before the writer is stopped.
    ~WriteBatcherTest() override {
        tx_.hold(false);
        for (auto& t : threads_) t.join();
        batcher_.reset();
    }

    WriteBatcher& make(size_t capacity) {
        batcher_ = std::make_unique<WriteBatcher>(tx_, capacity);
        return *batcher_;
    }

    // Starts write `id` on a thread of its own; `fails` makes the write itself throw.
    void start(WriteBatcher& batcher, int id, bool fails = false) {
        outcomes_[id] = Outcome::Pending;
        threads_.emplace_back([this, &batcher, id, fails] { outcomes_[id] = run(batcher, id, fails); });
    }

    Outcome run(WriteBatcher& batcher, int id, bool fails) {
        try {
            batcher.write([this, id, fails] {
                if (fails) throw StorageError("constraint failed");
                tx_.wrote(id);
            });
            // Answered: the commit holding this write must have ended already.
            return tx_.isCommitted(id) ? Outcome::Committed : Outcome::Pending;
        } catch (const StorageBusy&) {
            return Outcome::Busy;
        } catch (const StorageError&) {
            return Outcome::Failed;
        }
    }

    void joinAll() {
        for (auto& t : threads_) t.join();
        threads_.clear();
    }

    static void waitUntil(const std::function<bool()>& condition) {
        while (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    RecordingTransaction tx_;
    std::unique_ptr<WriteBatcher> batcher_;
    std::array<std::atomic<Outcome>, 16> outcomes_{};
    std::vector<std::thread> threads_;
};

TEST_F(WriteBatcherTest, WritesArrivingDuringACommitShareTheNextAndHearBackOnlyAfterIt) {
    WriteBatcher& batcher = make(100);
    tx_.hold(true);
    start(batcher, 0);
    tx_.waitForCommit(1);
    for (int id = 1; id <= 5; ++id) start(batcher, id);
    waitUntil([&] { return batcher.queued() == 5; });
    for (int id = 0; id <= 5; ++id) EXPECT_EQ(outcomes_[id], Outcome::Pending) << id;
    tx_.hold(false);
    joinAll();
    for (int id = 0; id <= 5; ++id) EXPECT_EQ(outcomes_[id], Outcome::Committed) << id;
    EXPECT_EQ(tx_.committed(), (std::vector<std::set<int>>{{0}, {1, 2, 3, 4, 5}}));
    EXPECT_EQ(batcher.batches(), 2u);
    EXPECT_EQ(batcher.writes(), 6u);
}

TEST_F(WriteBatcherTest, AFailingCommitFailsEveryWriteOfItsBatchAndNoOther) {
    WriteBatcher& batcher = make(100);
    tx_.failCommitNumber(2);
    tx_.hold(true);
    start(batcher, 0);
    tx_.waitForCommit(1);
    for (int id = 1; id <= 3; ++id) start(batcher, id);
    waitUntil([&] { return batcher.queued() == 3; });
    tx_.hold(false);
    joinAll();
    EXPECT_EQ(outcomes_[0], Outcome::Committed);
    for (int id = 1; id <= 3; ++id) EXPECT_EQ(outcomes_[id], Outcome::Failed) << id;
    // The writer goes on with the next batch.
    EXPECT_EQ(run(batcher, 4, false), Outcome::Committed);
    EXPECT_EQ(tx_.committed(), (std::vector<std::set<int>>{{0}, {4}}));
}

TEST_F(WriteBatcherTest, AFailingWriteFailsAloneAndTheRestOfItsBatchIsCommitted) {
    WriteBatcher& batcher = make(100);
    tx_.hold(true);
    start(batcher, 0);
    tx_.waitForCommit(1);
    start(batcher, 1);
    start(batcher, 2, /*fails=*/true);
    start(batcher, 3);
    waitUntil([&] { return batcher.queued() == 3; });
    tx_.hold(false);
    joinAll();
    EXPECT_EQ(outcomes_[1], Outcome::Committed);
    EXPECT_EQ(outcomes_[2], Outcome::Failed);
    EXPECT_EQ(outcomes_[3], Outcome::Committed);
    EXPECT_EQ(tx_.committed().back(), (std::set<int>{1, 3}));
}

TEST_F(WriteBatcherTest, AFullQueueRefusesAtOnceAndTheQueuedWritesStillLand) {
    WriteBatcher& batcher = make(2);
    tx_.hold(true);
    start(batcher, 0);
    tx_.waitForCommit(1);
    start(batcher, 1);
    start(batcher, 2);
    waitUntil([&] { return batcher.queued() == 2; });
    EXPECT_EQ(run(batcher, 3, false), Outcome::Busy);
    tx_.hold(false);
    joinAll();
    for (int id = 0; id <= 2; ++id) EXPECT_EQ(outcomes_[id], Outcome::Committed) << id;
    EXPECT_FALSE(tx_.isCommitted(3));
}

// On the real SQLite file: the writer stuck behind another process's write lock, its queue full,
// and a save answered 503 with a time to try again, storing nothing, while reads go on.
TEST(SqliteWriteQueue, AFullQueueAnswers503WithRetryAfterAndReadsDoNotWait) {
    TempDir dir;
    const std::string file = (dir.path() / "busy.db").string();
    server::SqliteStorage db(file, /*queuedWrites=*/1);
    server::GameService service(db);
    const std::string auth = "Bearer secret";
    auto update = [&](int coins) {
        return service.updateGameinfo(
            nlohmann::json{{"uid", "device-a"}, {"gameinfo", "{\"iCoin\":" + std::to_string(coins) + "}"}}
                .dump(),
            auth);
    };
    ASSERT_EQ(service.login(R"({"channelId":1,"gameId":1,"uid":"device-a"})", auth, "10.0.0.1").status, 200);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::atomic<int> first{0}, second{0};
    std::thread a([&] { first = update(1).status; });
    while (db.batcher().writing() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread b([&] { second = update(2).status; });
    while (db.batcher().queued() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const server::Reply refused = update(3);
    EXPECT_EQ(refused.status, 503) << refused.body;
    EXPECT_EQ(refused.retryAfterSeconds, 1);
    // The read connection is not held up by the stuck writer.
    EXPECT_TRUE(db.findPlayer("device-a").has_value());
    EXPECT_EQ(first, 0);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    a.join();
    b.join();
    EXPECT_EQ(first, 200);
    EXPECT_EQ(second, 200);
    EXPECT_EQ(db.findPlayer("device-a")->gameinfo, R"({"iCoin":2})");
}

// Many players writing at once: each player's writes land in the order it made them, and the
// concurrent first logins of one id agree on one binding.
class BatchedStorageTest : public BackendTest {};

TEST_P(BatchedStorageTest, ConcurrentWritersKeepEachPlayersOrder) {
    auto db = open();
    constexpr int kPlayers = 8, kWrites = 25;
    std::vector<int64_t> ids(kPlayers);
    std::vector<std::thread> threads;
    std::vector<server::PlayerRow> rivals(kPlayers);
    for (int p = 0; p < kPlayers; ++p) {
        threads.emplace_back([&, p] {
            rivals[p] = db->findOrCreatePlayer("shared", "hash-" + std::to_string(p), "", 1);
            ids[p] = db->findOrCreatePlayer("player-" + std::to_string(p), "h", "", 1).id;
            for (int n = 0; n < kWrites; ++n) {
                db->addGameAction(ids[p], 1, std::to_string(n), n);
                ASSERT_TRUE(db->updateGameinfo(ids[p], std::to_string(n), n));
            }
        });
    }
    for (auto& t : threads) t.join();
    for (int p = 0; p < kPlayers; ++p) {
        EXPECT_EQ(rivals[p].id, rivals[0].id);
        EXPECT_EQ(rivals[p].tokenHash, rivals[0].tokenHash);
        const auto rows = db->gameActions(ids[p]);
        ASSERT_EQ(rows.size(), static_cast<size_t>(kWrites));
        for (int n = 0; n < kWrites; ++n) EXPECT_EQ(rows[n].text, std::to_string(n)) << p;
        EXPECT_EQ(db->findPlayer("player-" + std::to_string(p))->gameinfo, std::to_string(kWrites - 1));
    }
    EXPECT_EQ(db->playerCount(), kPlayers + 1);
}

NOCK_ALL_BACKENDS(BatchedStorageTest);

}  // namespace
}  // namespace nock::testing
