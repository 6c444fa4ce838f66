#pragma once
// What the game needs from an account service: the three calls of the publisher's SDK and the
// secret that proves the account to the game server. The SDK answers a login with the account
// id or with "fail".
#include <functional>
#include <string>

class AccountProvider {
  public:
    using LoginAnswer = std::function<void(const std::string& idOrFail)>;

    virtual ~AccountProvider() = default;
    virtual bool isLogin() = 0;
    virtual void login(LoginAnswer answer) = 0;
    virtual void logout() = 0;
    // Sent as "Authorization: Bearer <secret>"; empty while no one is logged in. Never logged,
    // shown, or put in a body.
    virtual std::string bearerSecret() const = 0;
    // The id of the account at hand, when the service can tell it before a login answer; empty
    // otherwise. Where it differs from the "uid" preference, the account is right.
    virtual std::string accountId() const { return {}; }
    // True once this run had to make a new account because no valid one was left.
    virtual bool madeNewAccount() const { return false; }
    // Writes back whatever the service keeps on the device, should it have gone while the game
    // runs; the game calls it when it saves.
    virtual void keepAccount() {}
};
