#include "server/GameService.h"

#include "server/Requests.h"
#include "server/TokenHash.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <iostream>

namespace nock::server {
namespace {

using nlohmann::ordered_json;

struct Unauthorized {
    std::string message;
};

int64_t systemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Reply ok() {
    ordered_json j;
    j["resultCode"] = 200;
    j["message"] = "ok";
    return Reply{200, j.dump()};
}

std::string secretHash(const std::string& authorization) {
    const auto secret = bearerSecret(authorization);
    if (!secret) throw Unauthorized{"missing bearer token"};
    return hashToken(*secret);
}

}  // namespace

GameService::GameService(Storage& storage, Clock clock)
    : storage_(storage), clock_(clock ? std::move(clock) : Clock(systemNowMs)) {}

Reply GameService::error(int status, const std::string& message) {
    ordered_json j;
    j["resultCode"] = status;
    j["message"] = message;
    return Reply{status, j.dump()};
}

Reply GameService::guarded(const std::function<Reply()>& op) {
    try {
        return op();
    } catch (const BadRequest& e) {
        return error(400, e.what());
    } catch (const Unauthorized& e) {
        return error(401, e.message);
    } catch (const StorageError& e) {
        std::cerr << "nock-server: storage failure: " << e.what() << '\n';
        return error(500, "storage failure");
    }
}

PlayerRow GameService::authorize(const std::string& uid, const std::string& authorization) {
    const std::string hash = secretHash(authorization);
    const auto player = storage_.findPlayer(uid);
    if (!player) throw Unauthorized{"unknown player; log in first"};
    if (!sameHash(player->tokenHash, hash)) throw Unauthorized{"token does not match this player"};
    return *player;
}

Reply GameService::login(const std::string& body, const std::string& authorization,
                         const std::string& remoteAddr) {
    return guarded([&] {
        const LoginRequest req = readLoginRequest(body);
        const std::string hash = secretHash(authorization);
        const PlayerRow player = storage_.findOrCreatePlayer(req.uid, hash, remoteAddr, clock_());
        if (!sameHash(player.tokenHash, hash)) {
            throw Unauthorized{"token does not match this player"};
        }
        ordered_json data;
        data["uid"] = player.id;
        data["name"] = "";
        data["channelId"] = req.channelId;
        data["gameId"] = req.gameId;
        data["status"] = 0;
        data["gameinfo"] = player.gameinfo;
        data["regIp"] = player.regIp;
        ordered_json j;
        j["resultCode"] = 200;
        j["message"] = "ok";
        j["data"] = std::move(data);
        return Reply{200, j.dump()};
    });
}

Reply GameService::updateGameinfo(const std::string& body, const std::string& authorization) {
    return guarded([&] {
        const UpdateRequest req = readUpdateRequest(body);
        const PlayerRow player = authorize(req.uid, authorization);
        storage_.updateGameinfo(player.id, req.gameinfo, clock_());
        return ok();
    });
}

Reply GameService::addGameAction(const std::string& body, const std::string& authorization) {
    return guarded([&] {
        const ActionRequest req = readGameActionRequest(body);
        const PlayerRow player = authorize(req.uid, authorization);
        storage_.addGameAction(player.id, req.type, req.text, clock_());
        return ok();
    });
}

Reply GameService::addAdAction(const std::string& body, const std::string& authorization) {
    return guarded([&] {
        const ActionRequest req = readAdActionRequest(body);
        const PlayerRow player = authorize(req.uid, authorization);
        storage_.addAdAction(player.id, req.type, req.text, clock_());
        return ok();
    });
}

}  // namespace nock::server
