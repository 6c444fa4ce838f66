#pragma once
// The account service of this build, standing in for the closed SDK: a stable id of 128 random
// bits and a secret of 256 random bits, kept together in one owner-only file in the data folder,
// with a second copy beside it. The file is the one truth for the id: a damaged or lost file is
// restored from the copy (or from the account this run already holds), and a new account is made
// only when no valid copy is left anywhere.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/AccountProvider.h"

class LocalAccountProvider final : public AccountProvider {
  public:
    static constexpr const char* kFileName = "account.json";
    static constexpr const char* kCopyName = "account.json.bak";

    struct Account {
        std::string id;
        std::string secret;
        bool operator==(const Account&) const = default;
    };

    explicit LocalAccountProvider(const std::filesystem::path& folder);

    // True when a valid account is at hand (file, copy or this run's) and no logout happened.
    bool isLogin() override;
    // Reads, restores or (when nothing valid is left) makes the account and answers at once: the
    // id, or "fail" when no account can be read or written.
    void login(LoginAnswer answer) override;
    void logout() override;
    std::string bearerSecret() const override;
    std::string accountId() const override;
    bool madeNewAccount() const override { return madeNew_; }
    // Both files written again from the account in hand where they were lost or damaged.
    void keepAccount() override;
    // Takes another device's account (a recovery code): both files hold it from now on. False,
    // with nothing changed, when it is not a valid account or cannot be written.
    bool adoptAccount(const Account& account);

    // The account a file's text holds, or nothing with the fault in *error.
    static std::optional<Account> ParseAccount(std::string_view text, std::string* error = nullptr);
    static std::string AccountText(const Account& account);

    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& copyFile() const { return copy_; }

  private:
    // The valid account of the two files, mending the other one; nothing when neither holds one.
    std::optional<Account> loadAccount();
    std::optional<Account> createAccount();
    // Writes both files from `account` where they do not already hold it.
    void keepFiles(const Account& account);

    std::filesystem::path file_;
    std::filesystem::path copy_;
    std::optional<Account> account_;
    bool loggedOut_ = false;
    bool madeNew_ = false;
};
