#pragma once
// The four operations of the game server, free of HTTP: each takes the request body and the
// Authorization header and gives the status and JSON answer. Nothing is stored unless the body
// is valid and the bearer secret matches the one bound to the player.

#include "server/Storage.h"

#include <functional>
#include <string>

namespace nock::server {

struct Reply {
    int status = 200;
    std::string body;
};

class GameService {
public:
    using Clock = std::function<int64_t()>;  // milliseconds since the epoch

    explicit GameService(Storage& storage, Clock clock = {});

    Reply login(const std::string& body, const std::string& authorization,
                const std::string& remoteAddr);
    Reply updateGameinfo(const std::string& body, const std::string& authorization);
    Reply addGameAction(const std::string& body, const std::string& authorization);
    Reply addAdAction(const std::string& body, const std::string& authorization);

    static Reply error(int status, const std::string& message);

private:
    // The stored player when the secret matches its binding; otherwise throws the 401 reply.
    PlayerRow authorize(const std::string& uid, const std::string& authorization);
    // Runs op and turns every failure into its reply.
    Reply guarded(const std::function<Reply()>& op);

    Storage& storage_;
    Clock clock_;
};

}  // namespace nock::server
