// The statistics endpoints: stored beside the record, read back whole.
#include <nlohmann/json.hpp>

#include "server/GameService.h"
#include "server/Requests.h"

namespace nock::server {

// The body is read before the token is checked, so an invalid body gives 400 even when the token
// is wrong too. Does not call countAction(), so saving statistics takes nothing from the action
// allowance.
Reply GameService::updateStats(const std::string& body, const std::string& authorization) {
    return guarded([&] {
        const StatsRequest req = readStatsRequest(body);
        const int64_t playerId = authorize(req.uid, authorization);
        storage_.updateStats(playerId, req.stats, clock_());
        nlohmann::ordered_json j;
        j["resultCode"] = 200;
        j["message"] = "ok";
        return Reply{200, j.dump()};
    });
}

Reply GameService::getStats(const std::string& body, const std::string& authorization) {
    return guarded([&] {
        const std::string uid = readUidRequest(body);
        const int64_t playerId = authorize(uid, authorization);
        nlohmann::ordered_json j;
        j["resultCode"] = 200;
        j["message"] = "ok";
        // The inner braces form a name and value pair, giving {"stats": ...}. A player with
        // nothing stored gets "" and status 200.
        j["data"] = {{"stats", storage_.stats(playerId).value_or("")}};
        return Reply{200, j.dump()};
    });
}

}  // namespace nock::server
