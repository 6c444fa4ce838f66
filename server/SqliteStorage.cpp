/*
 * Stores players, their actions and their stats in SQLite over two connections. A change goes as a
 * lambda to batcher_, which works on writer_ through begin(), runOne(), commit() and rollback(); a
 * read takes readMutex_ and steps a statement on reader_, seeing only what has been committed.
 * Query borrows one kept statement for the length of a scope, so two live Query objects on one
 * connection must not share the same SQL pointer. SQLite errors leave as StorageError, except that
 * reachable() answers false and rollback() stays silent.
 */
#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include "server/Schema.h"
#include "server/StatsSchema.h"

namespace nock::server {
namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw StorageError("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// A kept statement in use: parameters bound, rows stepped; reset for the next use on scope exit.
class Query {
  public:
    Query(SqliteConnection& c, const char* sql) : db_(c.db()), stmt_(c.statement(sql)) {}
    // A select left standing on a row would keep its old WAL snapshot open, so later reads would
    // miss new commits. Bindings survive a reset and are cleared separately.
    ~Query() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so text may be a temporary.
        check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Query& bind(int index, int64_t value) {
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
        // sqlite3_column_text comes first because it may convert the value; sqlite3_column_bytes
        // then gives the length of that text. A NULL column reads as an empty string. The bytes
        // are copied since the pointer dies with the next step or reset.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : "";
    }

  private:
    void check(int rc) const {
        if (rc != SQLITE_OK) fail(db_, "bind");
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

PlayerRow readPlayer(const Query& q) {
    return PlayerRow{q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.integer(5), q.integer(6)};
}

std::optional<PlayerRow> findIn(SqliteConnection& c, const std::string& uid) {
    static constexpr const char* kSelectPlayer =
        "SELECT id, uid, token_hash, gameinfo, reg_ip, created_at, updated_at FROM players WHERE uid = ?1";
    Query q(c, kSelectPlayer);
    q.bind(1, uid);
    if (!q.step()) return std::nullopt;
    return readPlayer(q);
}

// Everything older than the newest ?2 rows of player ?1 goes, in the same commit as the insert.
#define NOCK_TRIM(table)                                                          \
    "DELETE FROM " table " WHERE player_id = ?1 AND id <= (SELECT id FROM " table \
    " WHERE player_id = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)"

constexpr const char* kInsertGameAction =
    "INSERT INTO game_actions (player_id, type, details, created_at) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kInsertAdAction =
    "INSERT INTO ad_actions (player_id, type, ad_id, created_at) VALUES (?1, ?2, ?3, ?4)";
// With ?2 = 3 and ids 1 to 5, the subquery skips 5, 4 and 3 and yields 2, so ids 1 and 2 are
// deleted. With three rows or fewer it yields NULL, the comparison is not true and nothing goes.
constexpr const char* kTrimGameActions = NOCK_TRIM("game_actions");
constexpr const char* kTrimAdActions = NOCK_TRIM("ad_actions");
#undef NOCK_TRIM

}  // namespace

SqliteConnection::SqliteConnection(const std::string& file) {
    // Each connection is used by one thread at a time, under its owner's lock.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still hands back a handle; the message is copied from it before
        // the close frees it.
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StorageError("sqlite: cannot open " + file + ": " + msg);
    }
    // Another server process may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, 10000);
    try {
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    } catch (...) {
        // A constructor that throws gets no destructor call, so the handle is closed here.
        sqlite3_close(db_);
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

sqlite3_stmt* SqliteConnection::statement(const char* sql) {
    // The key is the pointer, not the text: equal SQL at two addresses is prepared twice, and new
    // SQL at a reused address would find the old statement. Pass string literals, not built
    // strings.
    auto& stmt = statements_[sql];
    if (!stmt && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        statements_.erase(sql);
        fail(db_, "prepare");
    }
    return stmt;
}

void SqliteConnection::exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "unknown";
        sqlite3_free(err);
        throw StorageError("sqlite: " + msg);
    }
}

SqliteStorage::SqliteStorage(const std::string& file, size_t queuedWrites) : writer_(file) {
    writer_.exec(schemaSql("INTEGER PRIMARY KEY AUTOINCREMENT"));
    writer_.exec(statsSchemaSql());
    // The reader opens once the schema exists. The batcher comes last because it is handed this
    // object, whose callbacks use writer_.
    reader_ = std::make_unique<SqliteConnection>(file);
    batcher_ = std::make_unique<WriteBatcher>(static_cast<BatchTransaction&>(*this), queuedWrites);
}

SqliteStorage::~SqliteStorage() {
    batcher_.reset();  // writes already queued are written first
}

void SqliteStorage::begin() {
    // IMMEDIATE takes the write lock at the start, where the busy timeout can wait for it. A
    // deferred transaction that reads first can fail at its first write without waiting, when
    // another process has committed since that read.
    writer_.exec("BEGIN IMMEDIATE");
}

void SqliteStorage::commit() {
    writer_.exec("COMMIT");
}

void SqliteStorage::rollback() noexcept {
    // ROLLBACK is an error when no transaction is open, which a nonzero autocommit tells.
    // sqlite3_exec is called directly because exec() throws.
    if (!sqlite3_get_autocommit(writer_.db()))
        sqlite3_exec(writer_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteStorage::runOne(const std::function<void()>& write) {
    // While the transaction stays open, the savepoint confines a failing write: its changes are
    // undone and the exception passed on, but earlier writes of the batch remain. ROLLBACK TO
    // leaves the savepoint in place, hence the RELEASE after it.
    writer_.exec("SAVEPOINT one");
    try {
        write();
    } catch (...) {
        // An error that ended the whole transaction fails the batch in commit().
        if (!sqlite3_get_autocommit(writer_.db())) {
            sqlite3_exec(writer_.db(), "ROLLBACK TO one; RELEASE one", nullptr, nullptr, nullptr);
        }
        throw;
    }
    writer_.exec("RELEASE one");
}

std::optional<PlayerRow> SqliteStorage::findPlayer(const std::string& uid) {
    std::lock_guard lock(readMutex_);
    return findIn(*reader_, uid);
}

PlayerRow SqliteStorage::findOrCreatePlayer(const std::string& uid, const std::string& tokenHash,
                                            const std::string& regIp, int64_t nowMs) {
    // A known player is answered without queuing a write; tokenHash and regIp are then ignored.
    if (auto found = findPlayer(uid)) return *found;
    std::optional<PlayerRow> created;
    // The second lookup and the insert run under the write lock from begin(), so no other process
    // can add the uid between them. On writer_ the lookup also sees players made earlier in the
    // same batch. The result is read right after write() returns, so the lambda must have run by
    // then.
    batcher_->write([&] {
        // Another request or process may have made it since; its binding stands.
        created = findIn(writer_, uid);
        if (created) return;
        Query q(writer_,
                "INSERT INTO players (uid, token_hash, gameinfo, reg_ip, created_at, updated_at) "
                "VALUES (?1, ?2, '', ?3, ?4, ?4)");
        q.bind(1, uid).bind(2, tokenHash).bind(3, regIp).bind(4, nowMs);
        q.step();
        created = PlayerRow{sqlite3_last_insert_rowid(writer_.db()), uid, tokenHash, "", regIp, nowMs, nowMs};
    });
    if (!created) throw StorageError("sqlite: player vanished after insert");
    return *created;
}

bool SqliteStorage::updateGameinfo(int64_t playerId, const std::string& gameinfo, int64_t nowMs) {
    bool updated = false;
    batcher_->write([&] {
        Query q(writer_, "UPDATE players SET gameinfo = ?1, updated_at = ?2 WHERE id = ?3");
        q.bind(1, gameinfo).bind(2, nowMs).bind(3, playerId);
        q.step();
        // Counts matched rows even if the text is unchanged, so false means no player has this id.
        // Read it before another insert, update or delete on writer_ replaces the count.
        updated = sqlite3_changes(writer_.db()) > 0;
    });
    return updated;
}

void SqliteStorage::addAction(const char* insert, const char* trim, int64_t playerId, int type,
                              const std::string& text, int64_t nowMs) {
    batcher_->write([&] {
        Query q(writer_, insert);
        q.bind(1, playerId).bind(2, static_cast<int64_t>(type)).bind(3, text).bind(4, nowMs);
        q.step();
        // Trimming follows the insert, so the new row counts among those kept. A limit of 0 or
        // less trims nothing.
        if (actionsKept_ > 0) {
            Query d(writer_, trim);
            d.bind(1, playerId).bind(2, actionsKept_);
            d.step();
        }
    });
}

void SqliteStorage::addGameAction(int64_t playerId, int type, const std::string& details, int64_t nowMs) {
    addAction(kInsertGameAction, kTrimGameActions, playerId, type, details, nowMs);
}

void SqliteStorage::addAdAction(int64_t playerId, int type, const std::string& adId, int64_t nowMs) {
    addAction(kInsertAdAction, kTrimAdActions, playerId, type, adId, nowMs);
}

std::vector<ActionRow> SqliteStorage::actions(const char* sql, int64_t playerId) {
    // Held until the last row is copied, since all reads share this connection and its statements.
    std::lock_guard lock(readMutex_);
    Query q(*reader_, sql);
    q.bind(1, playerId);
    std::vector<ActionRow> rows;
    while (q.step()) {
        rows.push_back(ActionRow{q.integer(0), static_cast<int>(q.integer(1)), q.text(2), q.integer(3)});
    }
    return rows;
}

std::vector<ActionRow> SqliteStorage::gameActions(int64_t playerId) {
    static constexpr const char* kSql =
        "SELECT player_id, type, details, created_at FROM game_actions WHERE player_id = ?1 ORDER BY id";
    return actions(kSql, playerId);
}

std::vector<ActionRow> SqliteStorage::adActions(int64_t playerId) {
    static constexpr const char* kSql =
        "SELECT player_id, type, ad_id, created_at FROM ad_actions WHERE player_id = ?1 ORDER BY id";
    return actions(kSql, playerId);
}

int64_t SqliteStorage::playerCount() {
    std::lock_guard lock(readMutex_);
    Query q(*reader_, "SELECT COUNT(*) FROM players");
    q.step();
    return q.integer(0);
}

void SqliteStorage::updateStats(int64_t playerId, const std::string& stats, int64_t nowMs) {
    batcher_->write([&] {
        Query q(writer_, kUpsertStatsSql);
        q.bind(1, playerId).bind(2, stats).bind(3, nowMs);
        q.step();
    });
}

std::optional<std::string> SqliteStorage::stats(int64_t playerId) {
    std::lock_guard lock(readMutex_);
    Query q(*reader_, kSelectStatsSql);
    q.bind(1, playerId);
    if (!q.step()) return std::nullopt;
    return q.text(0);
}

bool SqliteStorage::reachable() {
    try {
        std::lock_guard lock(readMutex_);
        // Counting sqlite_master makes SQLite read the database, which selecting a constant would
        // not.
        Query q(*reader_, "SELECT COUNT(*) FROM sqlite_master");
        return q.step();
    } catch (const StorageError&) {
        return false;
    }
}

}  // namespace nock::server
