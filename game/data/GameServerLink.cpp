/*
 * Picks the server that requests go to and publishes its address in HttpHelper::baseUrl, so open
 * must run before the first request. The data folder is set first, for both kinds of server.
 */
#include "game/data/GameServerLink.h"

#include "engine/core/Log.h"
#include "game/data/DataFolder.h"
#include "game/data/HttpHelper.h"

bool GameServerLink::open(const std::string& serverUrl, const std::filesystem::path& dataFolder) {
    setPersistentDataPath(dataFolder);
    if (!serverUrl.empty()) {
        // Strip a trailing slash, since the operation paths start with one.
        std::string url = serverUrl;
        while (!url.empty() && url.back() == '/') url.pop_back();
        HttpHelper::baseUrl = url;
        return true;
    }
    if (!server_.start(dataFolder.string())) {
        nock::logLine("embedded game server did not start: " + server_.error());
        return false;
    }
    // The address is read only after a successful start.
    HttpHelper::baseUrl = server_.baseUrl();
    nock::logLine("embedded game server at " + HttpHelper::baseUrl);
    return true;
}
