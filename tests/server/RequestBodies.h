#pragma once
// The login and save requests that the server tests send over HTTP.
#include <nlohmann/json.hpp>
#include <string>

#include "tests/server/HttpProbe.h"

namespace nock::testing {

inline const std::string kLogin = "/game/api/user/login";
inline const std::string kUpdate = "/game/api/user/updateGameinfo";
inline const std::string kAuthLine = bearer("device-secret");  // the header line of one device's secret

inline std::string loginBody(const std::string& uid) {
    return nlohmann::json{{"channelId", 1}, {"gameId", 1}, {"uid", uid}}.dump();
}

// A save that sets the player's coins.
inline std::string updateBody(const std::string& uid, int coins) {
    return nlohmann::json{{"uid", uid}, {"gameinfo", nlohmann::json{{"iCoin", coins}}.dump()}}.dump();
}

}  // namespace nock::testing
