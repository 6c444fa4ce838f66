/*
 * Stores players, their actions and their stats in PostgreSQL along two paths. Reads borrow a
 * connection from a fixed set of slots, waiting if none is free, and give the slot back even on
 * failure. Writes are closures handed to the batcher, which calls back into begin(), runOne(),
 * commit() and rollback() here; each closure runs in a subtransaction of the shared batch.
 * Database errors leave both paths as StorageError.
 */
#include "server/PostgresStorage.h"

#include <pqxx/pqxx>

#include "server/Schema.h"
#include "server/StatsSchema.h"

namespace nock::server {
namespace {

// Any constant works; it only keeps two processes from creating the schema at the same moment.
constexpr int64_t kSchemaLockKey = 0x4e6f636b;  // "Nock"

// Prepared statements belong to one database session, so connect() runs this for every new
// connection. The row readers below take columns by position; a changed SELECT list must be
// matched there.
void prepareStatements(pqxx::connection& c) {
    c.prepare("find_player",
              "SELECT id, uid, token_hash, gameinfo, reg_ip, created_at, updated_at "
              "FROM players WHERE uid = $1");
    c.prepare("insert_player",
              "INSERT INTO players (uid, token_hash, gameinfo, reg_ip, created_at, updated_at) "
              "VALUES ($1, $2, '', $3, $4, $4) ON CONFLICT (uid) DO NOTHING");
    c.prepare("update_gameinfo", "UPDATE players SET gameinfo = $1, updated_at = $2 WHERE id = $3");
    c.prepare("add_game_action",
              "INSERT INTO game_actions (player_id, type, details, created_at) "
              "VALUES ($1, $2, $3, $4)");
    c.prepare("add_ad_action",
              "INSERT INTO ad_actions (player_id, type, ad_id, created_at) "
              "VALUES ($1, $2, $3, $4)");
    c.prepare("game_actions",
              "SELECT player_id, type, details, created_at FROM game_actions "
              "WHERE player_id = $1 ORDER BY id");
    c.prepare("ad_actions",
              "SELECT player_id, type, ad_id, created_at FROM ad_actions "
              "WHERE player_id = $1 ORDER BY id");
    c.prepare("player_count", "SELECT COUNT(*) FROM players");
    c.prepare("upsert_stats", kUpsertStatsSql);
    c.prepare("select_stats", kSelectStatsSql);
    // Everything older than the newest $2 rows of the player goes.
    for (const std::string table : {"game_actions", "ad_actions"}) {
        // With $2 = 3 and ids 1 to 5, the subquery skips 5, 4 and 3 and yields 2, so 1 and 2 go.
        // With three rows or fewer it yields NULL, the comparison is not true and nothing is
        // deleted.
        c.prepare("trim_" + table, "DELETE FROM " + table +
                                       " WHERE player_id = $1 AND id <= (SELECT id FROM " + table +
                                       " WHERE player_id = $1 ORDER BY id DESC LIMIT 1 OFFSET $2)");
    }
}

// Reads run outside an explicit transaction: one round trip each.
std::optional<PlayerRow> findIn(pqxx::transaction_base& tx, const std::string& uid) {
    const pqxx::result r = tx.exec_prepared("find_player", uid);
    if (r.empty()) return std::nullopt;
    const pqxx::row row = r[0];
    return PlayerRow{row[0].as<int64_t>(),     row[1].as<std::string>(), row[2].as<std::string>(),
                     row[3].as<std::string>(), row[4].as<std::string>(), row[5].as<int64_t>(),
                     row[6].as<int64_t>()};
}

std::vector<ActionRow> readActions(const pqxx::result& r) {
    std::vector<ActionRow> rows;
    for (const auto& row : r) {
        // Both action tables select the same shape, so details and ad_id land in the same field.
        rows.push_back(ActionRow{row[0].as<int64_t>(), row[1].as<int>(), row[2].as<std::string>(),
                                 row[3].as<int64_t>()});
    }
    return rows;
}

}  // namespace

PostgresStorage::PostgresStorage(const std::string& url, int poolSize, size_t queuedWrites) : url_(url) {
    auto first = connect();
    try {
        pqxx::work tx(*first);
        // Taken first in the transaction and held until it ends: a second process waits here until
        // the first has committed its schema.
        tx.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLockKey);
        tx.exec(schemaSql("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"));
        tx.exec(statsSchemaSql());
        tx.commit();
    } catch (const std::exception& e) {
        throw StorageError(std::string("postgresql: cannot create the schema: ") + e.what());
    }
    idle_.push_back(std::move(first));
    // The count starts at 1 because the first connection is already in the pool. A poolSize of 4
    // opens five connections in all, the writer included; 0 still leaves one slot.
    for (int i = 1; i < poolSize; ++i) idle_.push_back(connect());
    writer_ = connect();
    // Made last, since its callbacks use writer_, which has to exist by then.
    batcher_ = std::make_unique<WriteBatcher>(static_cast<BatchTransaction&>(*this), queuedWrites);
}

PostgresStorage::~PostgresStorage() {
    // Done here rather than left to member destruction, because the remaining batches still call
    // this object's begin() and commit().
    batcher_.reset();  // writes already queued are written first
}

void PostgresStorage::begin() {
    try {
        // A writer lost in an earlier batch is replaced here, so one broken connection fails the
        // batch it hit and not the later ones.
        if (!writer_ || !writer_->is_open()) writer_ = connect();
        batch_ = std::make_unique<pqxx::work>(*writer_);
    } catch (const pqxx::broken_connection& e) {
        writer_.reset();
        throw StorageError(std::string("postgresql: connection lost: ") + e.what());
    } catch (const StorageError&) {
        writer_.reset();
        throw;
    } catch (const std::exception& e) {
        throw StorageError(std::string("postgresql: ") + e.what());
    }
}

void PostgresStorage::commit() {
    try {
        batch_->commit();
        batch_.reset();
    } catch (const pqxx::broken_connection& e) {
        // The transaction refers to its connection, so it has to go first.
        batch_.reset();
        writer_.reset();
        throw StorageError(std::string("postgresql: connection lost: ") + e.what());
    } catch (const std::exception& e) {
        batch_.reset();
        throw StorageError(std::string("postgresql: ") + e.what());
    }
}

void PostgresStorage::rollback() noexcept {
    try {
        // batch_ may be empty: begin() can fail before making it, and commit() drops it on
        // failure.
        if (batch_) batch_->abort();
    } catch (...) {
        writer_.reset();  // made again for the next batch
    }
    batch_.reset();
}

void PostgresStorage::runOne(const std::function<void()>& write) {
    // No savepoint is needed at this level, because the closure from PostgresStorage::write()
    // opens its own subtransaction.
    write();
}

void PostgresStorage::write(const std::function<void(pqxx::transaction_base&)>& fn) {
    // The closure holds references to the caller's locals, and callers read their results right
    // after this returns. Both depend on the batcher returning only once the closure has run.
    batcher_->write([&] {
        try {
            // A failing write is undone to here and the rest of the batch goes on.
            pqxx::subtransaction one(*batch_);
            // If fn throws, `one` is destroyed uncommitted, which rolls back to its savepoint; the
            // error goes on to the batcher as a StorageError.
            fn(one);
            one.commit();
        } catch (const pqxx::broken_connection& e) {
            throw StorageError(std::string("postgresql: connection lost: ") + e.what());
        } catch (const StorageError&) {
            throw;
        } catch (const std::exception& e) {
            throw StorageError(std::string("postgresql: ") + e.what());
        }
    });
}

std::unique_ptr<PostgresStorage::Connection> PostgresStorage::connect() {
    try {
        auto c = std::make_unique<Connection>(url_);
        prepareStatements(*c);
        return c;
    } catch (const std::exception& e) {
        throw StorageError(std::string("postgresql: cannot connect: ") + e.what());
    }
}

std::unique_ptr<PostgresStorage::Connection> PostgresStorage::acquire() {
    std::unique_ptr<Connection> c;
    {
        std::unique_lock lock(mutex_);
        // There is no time limit: with every slot lent out, the caller waits until release() wakes
        // it.
        available_.wait(lock, [&] { return !idle_.empty(); });
        c = std::move(idle_.back());
        idle_.pop_back();
    }
    // An empty or closed slot is reconnected after the mutex is let go, so a slow connect does not
    // hold up the other readers.
    if (c && c->is_open()) return c;
    try {
        return connect();
    } catch (...) {
        // Without this each failed connect would shrink the pool, until acquire() waited forever.
        release(nullptr);  // keep the slot for the next try
        throw;
    }
}

void PostgresStorage::release(std::unique_ptr<Connection> c) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(c));
    available_.notify_one();
}

void PostgresStorage::withConnection(const std::function<void(Connection&)>& fn) {
    auto c = acquire();
    try {
        // fn keeps its transaction as a local, so that has ended before the connection goes back
        // to the pool.
        fn(*c);
    } catch (const pqxx::broken_connection& e) {
        // The slot returns empty and the next acquire() that takes it reconnects. Other errors
        // leave the connection usable, so it is returned as it is.
        release(nullptr);
        throw StorageError(std::string("postgresql: connection lost: ") + e.what());
    } catch (const std::exception& e) {
        release(std::move(c));
        throw StorageError(std::string("postgresql: ") + e.what());
    }
    release(std::move(c));
}

void PostgresStorage::updateStats(int64_t playerId, const std::string& stats, int64_t nowMs) {
    write([&](pqxx::transaction_base& tx) { tx.exec_prepared("upsert_stats", playerId, stats, nowMs); });
}

std::optional<std::string> PostgresStorage::stats(int64_t playerId) {
    std::optional<std::string> found;
    withConnection([&](Connection& c) {
        pqxx::nontransaction tx(c);
        const pqxx::result r = tx.exec_prepared("select_stats", playerId);
        if (!r.empty()) found = r[0][0].as<std::string>();
    });
    return found;
}

std::optional<PlayerRow> PostgresStorage::findPlayer(const std::string& uid) {
    std::optional<PlayerRow> found;
    withConnection([&](Connection& c) {
        pqxx::nontransaction tx(c);
        found = findIn(tx, uid);
    });
    return found;
}

PlayerRow PostgresStorage::findOrCreatePlayer(const std::string& uid, const std::string& tokenHash,
                                              const std::string& regIp, int64_t nowMs) {
    // A known player costs one pooled read and does not wait for a write batch.
    if (auto found = findPlayer(uid)) return *found;
    std::optional<PlayerRow> found;
    write([&](pqxx::transaction_base& tx) {
        // A racing first login of the same id (on any process) leaves one row; its binding
        // stands and is what both see.
        tx.exec_prepared("insert_player", uid, tokenHash, regIp, nowMs);
        // Read back in the same write, since the insert does nothing when the uid exists. The row
        // may therefore carry another token hash than the one passed in.
        found = findIn(tx, uid);
    });
    if (!found) throw StorageError("postgresql: player vanished after insert");
    return *found;
}

bool PostgresStorage::updateGameinfo(int64_t playerId, const std::string& gameinfo, int64_t nowMs) {
    bool updated = false;
    write([&](pqxx::transaction_base& tx) {
        // No row with this id means zero affected rows and a false result, not an error.
        updated = tx.exec_prepared("update_gameinfo", gameinfo, nowMs, playerId).affected_rows() > 0;
    });
    return updated;
}

void PostgresStorage::addAction(const char* insert, const char* trim, int64_t playerId, int type,
                                const std::string& text, int64_t nowMs) {
    write([&](pqxx::transaction_base& tx) {
        // Insert comes before trim so that the new row counts among those kept. Both share one
        // subtransaction: if the trim fails, the insert is undone too.
        tx.exec_prepared(insert, playerId, type, text, nowMs);
        // Zero or less keeps the whole history.
        if (actionsKept_ > 0) tx.exec_prepared(trim, playerId, actionsKept_);
    });
}

void PostgresStorage::addGameAction(int64_t playerId, int type, const std::string& details, int64_t nowMs) {
    // These names must match those made in prepareStatements(), where the trim name is "trim_"
    // plus the table name.
    addAction("add_game_action", "trim_game_actions", playerId, type, details, nowMs);
}

void PostgresStorage::addAdAction(int64_t playerId, int type, const std::string& adId, int64_t nowMs) {
    addAction("add_ad_action", "trim_ad_actions", playerId, type, adId, nowMs);
}

std::vector<ActionRow> PostgresStorage::actions(const char* statement, int64_t playerId) {
    std::vector<ActionRow> rows;
    withConnection([&](Connection& c) {
        pqxx::nontransaction tx(c);
        // Rows come oldest first, by id; a player without any gives an empty vector.
        rows = readActions(tx.exec_prepared(statement, playerId));
    });
    return rows;
}

std::vector<ActionRow> PostgresStorage::gameActions(int64_t playerId) {
    return actions("game_actions", playerId);
}

std::vector<ActionRow> PostgresStorage::adActions(int64_t playerId) {
    return actions("ad_actions", playerId);
}

int64_t PostgresStorage::playerCount() {
    int64_t n = 0;
    withConnection([&](Connection& c) {
        pqxx::nontransaction tx(c);
        // exec_prepared1 throws unless exactly one row comes back, which COUNT(*) without grouping
        // guarantees.
        n = tx.exec_prepared1("player_count")[0].as<int64_t>();
    });
    return n;
}

bool PostgresStorage::reachable() {
    try {
        // Goes through the pool, so it also waits for a free slot. If a pooled connection breaks
        // during the probe, this call reports false and leaves the slot empty; a later one that
        // takes it reconnects.
        withConnection([](Connection& c) {
            pqxx::nontransaction tx(c);
            tx.exec("SELECT 1");
        });
        return true;
    } catch (const StorageError&) {
        return false;
    }
}

}  // namespace nock::server
