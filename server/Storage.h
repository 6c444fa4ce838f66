#pragma once
// The game server's storage: players with their bound token hash and record, and the action rows.
// Every backend keeps the same schema and the same behaviour; the test suite runs against each.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nock::server {

struct PlayerRow {
    int64_t id = 0;
    std::string uid;
    std::string tokenHash;  // hex SHA-256 of the bearer secret bound at the first login
    std::string gameinfo;   // the record's text form, empty until the first update
    std::string regIp;
    int64_t createdAtMs = 0;
    int64_t updatedAtMs = 0;
};

struct ActionRow {
    int64_t playerId = 0;
    int type = 0;
    std::string text;  // details of a game action, ad slot of an ad action
    int64_t createdAtMs = 0;
};

// Any failure of the database itself; the caller answers 500 and nothing is stored.
struct StorageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The writer's queue is full: nothing was stored, and the caller may try again in a moment.
struct StorageBusy : StorageError {
    using StorageError::StorageError;
};

// How a backend writes: writes that arrive together share one transaction and one flush, behind
// a queue of at most queuedWrites; reads use connections of their own.
struct StorageOptions {
    int poolSize = 8;  // connections a backend may keep for reads (PostgreSQL)
    size_t queuedWrites = 4096;
};

class Storage {
  public:
    virtual ~Storage() = default;

    virtual std::optional<PlayerRow> findPlayer(const std::string& uid) = 0;
    // Creates the player bound to tokenHash unless it exists already; returns the stored row either
    // way, so two racing first logins agree on one binding.
    virtual PlayerRow findOrCreatePlayer(const std::string& uid, const std::string& tokenHash,
                                         const std::string& regIp, int64_t nowMs) = 0;
    // Each write is durable once it returns. False when no such player exists (nothing written).
    virtual bool updateGameinfo(int64_t playerId, const std::string& gameinfo, int64_t nowMs) = 0;
    virtual void addGameAction(int64_t playerId, int type, const std::string& details, int64_t nowMs) = 0;
    virtual void addAdAction(int64_t playerId, int type, const std::string& adId, int64_t nowMs) = 0;

    // Read-back for tools and tests, oldest first.
    virtual std::vector<ActionRow> gameActions(int64_t playerId) = 0;
    virtual std::vector<ActionRow> adActions(int64_t playerId) = 0;
    virtual int64_t playerCount() = 0;
    // True while the database answers a trivial query.
    virtual bool reachable() = 0;

    // The player's statistics (a JSON text kept beside the record). A store that keeps none
    // throws StorageError, which the caller answers with 500.
    virtual void updateStats(int64_t playerId, const std::string& stats, int64_t nowMs);
    virtual std::optional<std::string> stats(int64_t playerId);

    // From now on each player keeps only its newest n game actions and newest n ad actions, so
    // what one player can make the database hold is bounded; 0 keeps everything. Set before use.
    void setActionsKept(int64_t n) { actionsKept_ = n < 0 ? 0 : n; }

  protected:
    int64_t actionsKept_ = 0;
};

// "sqlite:FILE" or a "postgresql://" (or "postgres://") connection URL. Throws StorageError.
std::unique_ptr<Storage> openStorage(const std::string& spec, StorageOptions options = {});
std::unique_ptr<Storage> openStorage(const std::string& spec, int poolSize);

}  // namespace nock::server
