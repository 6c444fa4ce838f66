#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include "server/Schema.h"

namespace nock::server {
namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw StorageError("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// One prepared statement with bound parameters; finalized on scope exit.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail(db, "prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& text) {
        check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, int64_t value) {
        check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // True while a row is available.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(db_, "step");
    }
    int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : "";
    }

  private:
    void check(int rc) const {
        if (rc != SQLITE_OK) fail(db_, "bind");
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void execAll(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "unknown";
        sqlite3_free(err);
        throw StorageError("sqlite: " + msg);
    }
}

PlayerRow readPlayer(const Statement& s) {
    return PlayerRow{s.integer(0), s.text(1), s.text(2), s.text(3), s.text(4), s.integer(5), s.integer(6)};
}

constexpr const char* kSelectPlayer =
    "SELECT id, uid, token_hash, gameinfo, reg_ip, created_at, updated_at FROM players "
    "WHERE uid = ?1";

}  // namespace

SqliteStorage::SqliteStorage(const std::string& file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StorageError("sqlite: cannot open " + file + ": " + msg);
    }
    try {
        // Another server process may hold the write lock for a moment.
        sqlite3_busy_timeout(db_, 10000);
        execAll(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
        execAll(db_, schemaSql("INTEGER PRIMARY KEY AUTOINCREMENT"));
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

SqliteStorage::~SqliteStorage() {
    sqlite3_close(db_);
}

std::optional<PlayerRow> SqliteStorage::findPlayerLocked(const std::string& uid) {
    Statement s(db_, kSelectPlayer);
    s.bind(1, uid);
    if (!s.step()) return std::nullopt;
    return readPlayer(s);
}

std::optional<PlayerRow> SqliteStorage::findPlayer(const std::string& uid) {
    std::lock_guard lock(mutex_);
    return findPlayerLocked(uid);
}

PlayerRow SqliteStorage::findOrCreatePlayer(const std::string& uid, const std::string& tokenHash,
                                            const std::string& regIp, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    if (auto found = findPlayerLocked(uid)) return *found;
    Statement s(db_,
                "INSERT INTO players (uid, token_hash, gameinfo, reg_ip, created_at, updated_at) "
                "VALUES (?1, ?2, '', ?3, ?4, ?4) ON CONFLICT(uid) DO NOTHING");
    s.bind(1, uid).bind(2, tokenHash).bind(3, regIp).bind(4, nowMs);
    s.step();
    // Another process sharing the file may have won the race; its binding stands.
    if (auto found = findPlayerLocked(uid)) return *found;
    throw StorageError("sqlite: player vanished after insert");
}

bool SqliteStorage::updateGameinfo(int64_t playerId, const std::string& gameinfo, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "UPDATE players SET gameinfo = ?1, updated_at = ?2 WHERE id = ?3");
    s.bind(1, gameinfo).bind(2, nowMs).bind(3, playerId);
    s.step();
    return sqlite3_changes(db_) > 0;
}

void SqliteStorage::addAction(const char* table, const char* textColumn, int64_t playerId, int type,
                              const std::string& text, int64_t nowMs) {
    const std::string t = table;
    const std::string insert =
        "INSERT INTO " + t + " (player_id, type, " + textColumn + ", created_at) VALUES (?1, ?2, ?3, ?4)";
    // Everything older than the newest actionsKept_ rows of this player goes, in the same commit.
    const std::string trim = "DELETE FROM " + t + " WHERE player_id = ?1 AND id <= (SELECT id FROM " + t +
                             " WHERE player_id = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)";
    std::lock_guard lock(mutex_);
    execAll(db_, "BEGIN IMMEDIATE");
    try {
        Statement s(db_, insert.c_str());
        s.bind(1, playerId).bind(2, static_cast<int64_t>(type)).bind(3, text).bind(4, nowMs);
        s.step();
        if (actionsKept_ > 0) {
            Statement d(db_, trim.c_str());
            d.bind(1, playerId).bind(2, actionsKept_);
            d.step();
        }
        execAll(db_, "COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteStorage::addGameAction(int64_t playerId, int type, const std::string& details, int64_t nowMs) {
    addAction("game_actions", "details", playerId, type, details, nowMs);
}

void SqliteStorage::addAdAction(int64_t playerId, int type, const std::string& adId, int64_t nowMs) {
    addAction("ad_actions", "ad_id", playerId, type, adId, nowMs);
}

std::vector<ActionRow> SqliteStorage::actions(const char* sql, int64_t playerId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, sql);
    s.bind(1, playerId);
    std::vector<ActionRow> rows;
    while (s.step()) {
        rows.push_back(ActionRow{s.integer(0), static_cast<int>(s.integer(1)), s.text(2), s.integer(3)});
    }
    return rows;
}

std::vector<ActionRow> SqliteStorage::gameActions(int64_t playerId) {
    return actions(
        "SELECT player_id, type, details, created_at FROM game_actions "
        "WHERE player_id = ?1 ORDER BY id",
        playerId);
}

std::vector<ActionRow> SqliteStorage::adActions(int64_t playerId) {
    return actions(
        "SELECT player_id, type, ad_id, created_at FROM ad_actions "
        "WHERE player_id = ?1 ORDER BY id",
        playerId);
}

int64_t SqliteStorage::playerCount() {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT COUNT(*) FROM players");
    s.step();
    return s.integer(0);
}

}  // namespace nock::server

namespace nock::server {

bool SqliteStorage::reachable() {
    try {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT COUNT(*) FROM sqlite_master");
        return s.step();
    } catch (const StorageError&) {
        return false;
    }
}

}  // namespace nock::server
