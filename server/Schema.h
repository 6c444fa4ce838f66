#pragma once
// The one schema of every backend. Only the key column differs in spelling, since SQLite and
// PostgreSQL name an auto-numbered key differently; types and columns are the same.

#include <string>

namespace nock::server {

inline std::string schemaSql(const std::string& idColumn) {
    return "CREATE TABLE IF NOT EXISTS players ("
           " id " +
           idColumn +
           ","
           " uid TEXT NOT NULL UNIQUE,"
           " token_hash TEXT NOT NULL,"
           " gameinfo TEXT NOT NULL DEFAULT '',"
           " reg_ip TEXT NOT NULL DEFAULT '',"
           " created_at BIGINT NOT NULL,"
           " updated_at BIGINT NOT NULL);"
           "CREATE TABLE IF NOT EXISTS game_actions ("
           " id " +
           idColumn +
           ","
           " player_id BIGINT NOT NULL REFERENCES players(id),"
           " type INTEGER NOT NULL,"
           " details TEXT NOT NULL,"
           " created_at BIGINT NOT NULL);"
           "CREATE TABLE IF NOT EXISTS ad_actions ("
           " id " +
           idColumn +
           ","
           " player_id BIGINT NOT NULL REFERENCES players(id),"
           " type INTEGER NOT NULL,"
           " ad_id TEXT NOT NULL,"
           " created_at BIGINT NOT NULL);"
           "CREATE INDEX IF NOT EXISTS game_actions_player ON game_actions(player_id);"
           "CREATE INDEX IF NOT EXISTS ad_actions_player ON ad_actions(player_id);";
}

}  // namespace nock::server
