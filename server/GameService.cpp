/*
 * Carries out the player operations, each inside guarded(), which turns thrown failures into
 * replies. An operation reads the body, checks the bearer secret against the player's binding and
 * only then writes. Bindings are cached in a map shared by all calls under bindingsMutex_: lookups
 * and logins fill it, and an update that finds the player gone removes the entry.
 */
#include "server/GameService.h"

#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

#include "server/Requests.h"
#include "server/TokenHash.h"

namespace nock::server {
namespace {

using nlohmann::ordered_json;

// Neither this nor TooMany derives from std::exception, so the catch in GameServer::onWorker()
// would miss them: throw them only beneath guarded().
struct Unauthorized {
    std::string message;
};

struct TooMany {
    std::string message;
    int retryAfterSeconds = 0;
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

// The rest of the service handles only the hash; the secret itself goes no further than this
// function.
std::string secretHash(const std::string& authorization) {
    const auto secret = bearerSecret(authorization);
    if (!secret) throw Unauthorized{"missing bearer token"};
    return hashToken(*secret);
}

}  // namespace

GameService::GameService(Storage& storage, Clock clock, ServiceLimits limits)
    : storage_(storage),
      clock_(clock ? std::move(clock) : Clock(systemNowMs)),
      limits_(limits),
      actions_(limits.actionsPerPlayerPerMinute),
      newIds_(limits.newIdsPerAddressPerMinute) {}

Reply GameService::error(int status, const std::string& message) {
    ordered_json j;
    j["resultCode"] = status;
    j["message"] = message;
    return Reply{status, j.dump()};
}

// StorageBusy is caught ahead of StorageError so that it keeps its 503 and retry time. Storage
// details go to stderr, not to the client. Exceptions not listed here pass on to the caller.
Reply GameService::guarded(const std::function<Reply()>& op) {
    try {
        return op();
    } catch (const BadRequest& e) {
        return error(400, e.what());
    } catch (const Unauthorized& e) {
        return error(401, e.message);
    } catch (const TooMany& e) {
        Reply r = error(429, e.message);
        r.retryAfterSeconds = e.retryAfterSeconds;
        return r;
    } catch (const StorageBusy&) {
        Reply r = error(503, "server busy; try again");
        r.retryAfterSeconds = 1;
        return r;
    } catch (const StorageError& e) {
        std::cerr << "nock-server: storage failure: " << e.what() << '\n';
        return error(500, "storage failure");
    }
}

std::optional<GameService::Binding> GameService::rememberedBinding(const std::string& uid) {
    {
        // The lock ends before the storage is asked, so a slow query does not block other lookups.
        // Two threads may then both query the same player; remember() ignores the second. The
        // binding is returned as a copy because another thread may erase the entry once the lock
        // is gone.
        std::lock_guard lock(bindingsMutex_);
        const auto it = bindings_.find(uid);
        if (it != bindings_.end()) return it->second;
    }
    const auto player = storage_.findPlayer(uid);
    if (!player) return std::nullopt;
    remember(*player);
    return Binding{player->id, player->tokenHash};
}

// remember() adds this sum and forget() subtracts it, so both must compute it the same way or
// bindingsBytes_ drifts.
size_t GameService::costOf(const std::string& uid, const std::string& tokenHash) {
    // The strings plus the map node and bucket around them, roughly.
    return uid.size() + tokenHash.size() + sizeof(Binding) + 96;
}

size_t GameService::rememberedBytes() {
    std::lock_guard lock(bindingsMutex_);
    return bindingsBytes_;
}

void GameService::remember(const PlayerRow& player) {
    const size_t cost = costOf(player.uid, player.tokenHash);
    std::lock_guard lock(bindingsMutex_);
    // Without this check emplace() would keep the old entry, but its cost would be added a second
    // time.
    if (bindings_.count(player.uid)) return;
    // With a limit of 1000, 900 held and a cost of 200, the sum 1100 is too much: everything is
    // dropped and the new entry starts again at 200. Dropped players cost one query at their next
    // request.
    if (bindingsBytes_ + cost > limits_.rememberedBytes) {
        bindings_.clear();
        bindingsBytes_ = 0;
    }
    // An entry larger than the whole limit is not kept at all.
    if (cost > limits_.rememberedBytes) return;
    bindings_.emplace(player.uid, Binding{player.id, player.tokenHash});
    bindingsBytes_ += cost;
}

void GameService::forget(const std::string& uid) {
    std::lock_guard lock(bindingsMutex_);
    const auto it = bindings_.find(uid);
    if (it == bindings_.end()) return;
    // Must come before erase(), which invalidates the iterator.
    bindingsBytes_ -= costOf(it->first, it->second.tokenHash);
    bindings_.erase(it);
}

void GameService::countAction(int64_t playerId) {
    // acquire() gives 0 when the action is allowed, otherwise the seconds to wait, which reach the
    // client as the retry time.
    if (const int wait = actions_.acquire(std::to_string(playerId), clock_())) {
        throw TooMany{"too many actions; try again later", wait};
    }
}

// The token is read first, so a request without one fails before any lookup. Unknown players are
// not cached: each such request asks the storage again.
int64_t GameService::authorize(const std::string& uid, const std::string& authorization) {
    const std::string hash = secretHash(authorization);
    const auto binding = rememberedBinding(uid);
    if (!binding) throw Unauthorized{"unknown player; log in first"};
    if (!sameHash(binding->tokenHash, hash)) throw Unauthorized{"token does not match this player"};
    return binding->playerId;
}

Reply GameService::login(const std::string& body, const std::string& authorization,
                         const std::string& remoteAddr) {
    return guarded([&] {
        const LoginRequest req = readLoginRequest(body);
        const std::string hash = secretHash(authorization);
        // Only ids that neither the cache nor the storage knows use up the address's allowance;
        // returning players log in freely.
        if (!rememberedBinding(req.uid)) {
            // A new id: each address may make only so many a minute.
            if (const int wait = newIds_.acquire(addressBucket(remoteAddr), clock_())) {
                throw TooMany{"too many new players from this address; try again later", wait};
            }
        }
        const PlayerRow player = storage_.findOrCreatePlayer(req.uid, hash, remoteAddr, clock_());
        // The row holds the hash bound in storage, not the caller's, so it may be remembered even
        // when the check below fails.
        remember(player);
        if (!sameHash(player.tokenHash, hash)) {
            throw Unauthorized{"token does not match this player"};
        }
        ordered_json data;
        // The answer's "uid" is the numeric id from storage, not the uid string of the request.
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
        const int64_t playerId = authorize(req.uid, authorization);
        if (!storage_.updateGameinfo(playerId, req.gameinfo, clock_())) {
            // The player was removed from the database behind this process's back.
            forget(req.uid);
            throw Unauthorized{"unknown player; log in first"};
        }
        return ok();
    });
}

Reply GameService::addGameAction(const std::string& body, const std::string& authorization) {
    return guarded([&] {
        const ActionRequest req = readGameActionRequest(body);
        const int64_t playerId = authorize(req.uid, authorization);
        // Counted after authorize(), so a wrong token cannot use up someone else's allowance, and
        // before the write, so a failed write still counts.
        countAction(playerId);
        storage_.addGameAction(playerId, req.type, req.text, clock_());
        return ok();
    });
}

Reply GameService::addAdAction(const std::string& body, const std::string& authorization) {
    return guarded([&] {
        const ActionRequest req = readAdActionRequest(body);
        const int64_t playerId = authorize(req.uid, authorization);
        // Shares its counter with game actions: at a limit of 120, 100 game actions leave 20 ad
        // actions in that minute.
        countAction(playerId);
        storage_.addAdAction(playerId, req.type, req.text, clock_());
        return ok();
    });
}

}  // namespace nock::server
