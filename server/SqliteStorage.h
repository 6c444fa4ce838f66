#pragma once
// SQLite backend in WAL mode with synchronous=FULL, so that every answered write survives a power
// cut. All writes go through one writer connection that commits them in batches (group commit);
// reads use a connection of their own and never wait for a write. Statements are prepared once
// per connection.

#include <memory>
#include <mutex>
#include <unordered_map>

#include "server/Storage.h"
#include "server/WriteBatcher.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nock::server {

// One SQLite connection and the statements prepared on it.
class SqliteConnection {
  public:
    explicit SqliteConnection(const std::string& file);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* db() const { return db_; }
    // The statement for sql, prepared on first use and kept; sql must outlive the connection.
    sqlite3_stmt* statement(const char* sql);
    void exec(const std::string& sql);

  private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

class SqliteStorage final : public Storage, private BatchTransaction {
  public:
    explicit SqliteStorage(const std::string& file, size_t queuedWrites = 4096);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    std::optional<PlayerRow> findPlayer(const std::string& uid) override;
    PlayerRow findOrCreatePlayer(const std::string& uid, const std::string& tokenHash,
                                 const std::string& regIp, int64_t nowMs) override;
    bool updateGameinfo(int64_t playerId, const std::string& gameinfo, int64_t nowMs) override;
    void addGameAction(int64_t playerId, int type, const std::string& details, int64_t nowMs) override;
    void addAdAction(int64_t playerId, int type, const std::string& adId, int64_t nowMs) override;
    std::vector<ActionRow> gameActions(int64_t playerId) override;
    std::vector<ActionRow> adActions(int64_t playerId) override;
    int64_t playerCount() override;
    bool reachable() override;
    void updateStats(int64_t playerId, const std::string& stats, int64_t nowMs) override;
    std::optional<std::string> stats(int64_t playerId) override;

    WriteBatcher& batcher() { return *batcher_; }

  private:
    void begin() override;
    void commit() override;
    void rollback() noexcept override;
    void runOne(const std::function<void()>& write) override;

    void addAction(const char* insert, const char* trim, int64_t playerId, int type, const std::string& text,
                   int64_t nowMs);
    std::vector<ActionRow> actions(const char* sql, int64_t playerId);

    SqliteConnection writer_;  // used by the batcher's thread only, once the schema is made
    std::mutex readMutex_;
    std::unique_ptr<SqliteConnection> reader_;
    std::unique_ptr<WriteBatcher> batcher_;
};

}  // namespace nock::server
