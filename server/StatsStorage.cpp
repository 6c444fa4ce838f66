/*
 * Default bodies for the two statistics calls: a backend that overrides neither refuses both with
 * StorageError.
 */
#include "server/Storage.h"

namespace nock::server {

void Storage::updateStats(int64_t, const std::string&, int64_t) {
    throw StorageError("this store keeps no statistics");
}

std::optional<std::string> Storage::stats(int64_t) {
    throw StorageError("this store keeps no statistics");
}

}  // namespace nock::server
