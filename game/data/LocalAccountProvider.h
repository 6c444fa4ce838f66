#pragma once
// The account service of this build, standing in for the closed SDK: a stable id of 128 random
// bits and a secret of 256 random bits, kept together in one owner-only file in the data folder.
// The first login makes them; later runs read them back, so the device keeps its player.
#include <filesystem>
#include <optional>

#include "game/data/AccountProvider.h"

class LocalAccountProvider final : public AccountProvider {
  public:
    static constexpr const char* kFileName = "account.json";

    explicit LocalAccountProvider(const std::filesystem::path& folder);

    // True when this device has an account file and no logout happened in this run.
    bool isLogin() override;
    // Reads or makes the account and answers at once: the id, or "fail" when the file cannot be
    // read or written (it is never overwritten, so a damaged file keeps failing until mended).
    void login(LoginAnswer answer) override;
    void logout() override;
    std::string bearerSecret() const override;

    const std::filesystem::path& file() const { return file_; }

  private:
    struct Account {
        std::string id;
        std::string secret;
    };
    std::optional<Account> readAccount() const;
    std::optional<Account> createAccount() const;

    std::filesystem::path file_;
    std::optional<Account> account_;
    bool loggedOut_ = false;
};
