#pragma once
// PostgreSQL backend: a small pool of connections with prepared statements, so several stateless
// server processes can share one database. Commits are durable with the server's defaults
// (synchronous_commit on, fsync on).

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <vector>

#include "server/Storage.h"

namespace nock::server {

class PostgresStorage final : public Storage {
  public:
    PostgresStorage(const std::string& url, int poolSize);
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

  private:
    using Connection = pqxx::connection;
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
};

}  // namespace nock::server
