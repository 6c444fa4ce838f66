#pragma once
// The players' statistics sit in a table of their own beside the records: existing databases
// gain it without touching the players table, and a record update never rewrites them.
#include <string>

namespace nock::server {

inline std::string statsSchemaSql() {
    return "CREATE TABLE IF NOT EXISTS player_stats ("
           " player_id BIGINT PRIMARY KEY REFERENCES players(id),"
           " stats TEXT NOT NULL,"
           " updated_at BIGINT NOT NULL);";
}

inline constexpr const char* kUpsertStatsSql =
    "INSERT INTO player_stats (player_id, stats, updated_at) VALUES ($1, $2, $3) "
    "ON CONFLICT (player_id) DO UPDATE SET stats = excluded.stats, updated_at = excluded.updated_at";
inline constexpr const char* kSelectStatsSql = "SELECT stats FROM player_stats WHERE player_id = $1";

}  // namespace nock::server
