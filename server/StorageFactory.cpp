/*
 * Picks the backend from the prefix of the spec, matched from its first character and
 * case-sensitively. The overload with a bare pool size puts it into default options and goes
 * through the same choice.
 */
#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace nock::server {

std::unique_ptr<Storage> openStorage(const std::string& spec, StorageOptions options) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (spec.rfind(kSqlite, 0) == 0) {
        const std::string file = spec.substr(kSqlite.size());
        if (file.empty()) throw StorageError("sqlite: no file named in '" + spec + "'");
        return std::make_unique<SqliteStorage>(file, options.queuedWrites);
    }
    if (spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0) {
        // The whole URL is handed on, scheme included; a pool size of 0 or -3 becomes 1.
        return std::make_unique<PostgresStorage>(spec, options.poolSize < 1 ? 1 : options.poolSize,
                                                 options.queuedWrites);
    }
    throw StorageError("unknown database kind (use sqlite:FILE or postgresql://...)");
}

std::unique_ptr<Storage> openStorage(const std::string& spec, int poolSize) {
    StorageOptions options;
    options.poolSize = poolSize;
    return openStorage(spec, options);
}

}  // namespace nock::server
