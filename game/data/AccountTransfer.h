#pragma once
// Moving the player's account to this device with a recovery code: the code is decoded, the game
// server is asked whether it knows that account (with the code's own secret), and only then does
// this device take it over and log in again as that player.
#include <functional>
#include <string>

#include "game/data/LocalAccountProvider.h"
#include "game/data/Texts.h"

namespace nock {
class Engine;
}

namespace account_transfer {

inline constexpr const char* kCheckPath = "/api/user/stats";  // answers 401 for an unknown account
inline constexpr TextKey kUnknownText{"account.unknown"};
inline constexpr TextKey kNoServerText{"account.no_server"};

struct Result {
    bool ok = false;
    LocalAccountProvider::Account account;  // when ok
    std::string message;                    // for the player when not
};

// Decodes `code` and asks the server; `done` runs on the main thread (at once for a malformed code).
void Check(nock::Engine& engine, const std::string& code, std::function<void(const Result&)> done);

// Makes this device the checked account's and starts the login over. False when the account
// files cannot be written (nothing changed then).
bool Apply(nock::Engine& engine, const LocalAccountProvider::Account& account);

}  // namespace account_transfer
