#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace nock::server {

std::unique_ptr<Storage> openStorage(const std::string& spec, int poolSize) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (spec.rfind(kSqlite, 0) == 0) {
        const std::string file = spec.substr(kSqlite.size());
        if (file.empty()) throw StorageError("sqlite: no file named in '" + spec + "'");
        return std::make_unique<SqliteStorage>(file);
    }
    if (spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresStorage>(spec, poolSize < 1 ? 1 : poolSize);
    }
    throw StorageError("unknown database kind (use sqlite:FILE or postgresql://...)");
}

}  // namespace nock::server
