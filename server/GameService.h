#pragma once
// The four operations of the game server, free of HTTP: each takes the request body and the
// Authorization header and gives the status and JSON answer. Nothing is stored unless the body
// is valid and the bearer secret matches the one bound to the player.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/RateLimiter.h"
#include "server/Storage.h"

namespace nock::server {

struct Reply {
    int status = 200;
    std::string body;
    int retryAfterSeconds = 0;  // set with 429: when the caller may try again
};

struct ServiceLimits {
    int actionsPerPlayerPerMinute = 120;  // game and ad actions together; 0: no limit
    int newIdsPerAddressPerMinute = 60;   // 0: no limit
    // The cache of bindings forgets everything when it would grow past this.
    size_t rememberedBytes = size_t{16} << 20;
};

class GameService {
  public:
    using Clock = std::function<int64_t()>;  // milliseconds since the epoch

    explicit GameService(Storage& storage, Clock clock = {}, ServiceLimits limits = {});

    Reply login(const std::string& body, const std::string& authorization, const std::string& remoteAddr);
    Reply updateGameinfo(const std::string& body, const std::string& authorization);
    Reply addGameAction(const std::string& body, const std::string& authorization);
    Reply addAdAction(const std::string& body, const std::string& authorization);
    // The player's statistics, beside the record (GameServiceStats.cpp).
    Reply updateStats(const std::string& body, const std::string& authorization);
    Reply getStats(const std::string& body, const std::string& authorization);

    static Reply error(int status, const std::string& message);

    // What the cache of bindings holds now, in bytes as it counts them.
    size_t rememberedBytes();

  private:
    // The player's id when the secret matches its binding; otherwise throws the 401 reply.
    int64_t authorize(const std::string& uid, const std::string& authorization);
    // Runs op and turns every failure into its reply.
    Reply guarded(const std::function<Reply()>& op);
    // Throws the 429 reply when the authorized player has used up its actions of this minute.
    void countAction(int64_t playerId);

    struct Binding {
        int64_t playerId = 0;
        std::string tokenHash;
    };
    // Bindings never change once made, so every server process may remember them: an update
    // then costs one statement. Bounded in bytes by forgetting everything now and then.
    static size_t costOf(const std::string& uid, const std::string& tokenHash);
    std::optional<Binding> rememberedBinding(const std::string& uid);
    void remember(const PlayerRow& player);
    void forget(const std::string& uid);

    Storage& storage_;
    Clock clock_;
    ServiceLimits limits_;
    RateLimiter actions_;
    RateLimiter newIds_;
    std::mutex bindingsMutex_;
    std::unordered_map<std::string, Binding> bindings_;
    size_t bindingsBytes_ = 0;
};

}  // namespace nock::server
