#pragma once
// PostgreSQL backend, so several stateless server processes can share one database. Reads use a
// pool of connections; writes go through one writer connection that commits them in batches
// (group commit). Statements are prepared on every connection. Commits are durable with the
// server's defaults (synchronous_commit on, fsync on).

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <pqxx/transaction>
#include <vector>

#include "server/Storage.h"
#include "server/WriteBatcher.h"

namespace nock::server {

class PostgresStorage final : public Storage, private BatchTransaction {
  public:
    PostgresStorage(const std::string& url, int poolSize, size_t queuedWrites = 4096);
    ~PostgresStorage() override;
    PostgresStorage(const PostgresStorage&) = delete;
    PostgresStorage& operator=(const PostgresStorage&) = delete;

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

  private:
    using Connection = pqxx::connection;
    void begin() override;
    void commit() override;
    void rollback() noexcept override;
    void runOne(const std::function<void()>& write) override;
    // Runs fn inside the writer's open transaction, as one write of the next batch.
    void write(const std::function<void(pqxx::transaction_base&)>& fn);

    // Runs fn on a pooled connection, reconnecting a slot whose connection broke; database errors
    // become StorageError.
    void withConnection(const std::function<void(Connection&)>& fn);
    std::unique_ptr<Connection> acquire();
    void release(std::unique_ptr<Connection> c);
    std::unique_ptr<Connection> connect();
    std::vector<ActionRow> actions(const char* statement, int64_t playerId);
    void addAction(const char* insert, const char* trim, int64_t playerId, int type, const std::string& text,
                   int64_t nowMs);

    std::string url_;
    std::mutex mutex_;
    std::condition_variable available_;
    // One entry per slot; an empty entry is a slot whose connection must be made again.
    std::vector<std::unique_ptr<Connection>> idle_;
    // The writer's connection and its open transaction, used by the batcher's thread only.
    std::unique_ptr<Connection> writer_;
    std::unique_ptr<pqxx::work> batch_;
    std::unique_ptr<WriteBatcher> batcher_;
};

}  // namespace nock::server
