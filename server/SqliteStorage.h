#pragma once
// SQLite backend: one connection behind a mutex (SQLite admits one writer at a time anyway),
// WAL journal and synchronous=FULL so that every answered write survives a power cut.

#include <mutex>

#include "server/Storage.h"

struct sqlite3;

namespace nock::server {

class SqliteStorage final : public Storage {
  public:
    explicit SqliteStorage(const std::string& file);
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

  private:
    std::optional<PlayerRow> findPlayerLocked(const std::string& uid);
    void addAction(const char* table, const char* textColumn, int64_t playerId, int type,
                   const std::string& text, int64_t nowMs);
    std::vector<ActionRow> actions(const char* sql, int64_t playerId);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace nock::server
