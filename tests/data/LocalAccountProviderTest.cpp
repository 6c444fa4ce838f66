// The local account service: a stable id, a private secret, and no silent replacement of a
// damaged account.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "game/data/LocalAccountProvider.h"
#include "tests/server/TempDir.h"

namespace {

using nock::testing::TempDir;
namespace fs = std::filesystem;

std::string loginOnce(LocalAccountProvider& account) {
    std::string answer = "(none)";
    account.login([&](const std::string& a) { answer = a; });
    return answer;
}

TEST(LocalAccountProvider, FirstLoginMakesAStableIdAndAPrivateSecret) {
    TempDir dir;
    LocalAccountProvider first(dir.path());
    EXPECT_FALSE(first.isLogin());
    EXPECT_TRUE(first.bearerSecret().empty());
    const std::string id = loginOnce(first);
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(first.isLogin());
    const std::string secret = first.bearerSecret();
    EXPECT_EQ(secret.size(), 64u);
    EXPECT_EQ(fs::status(first.file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A later run of the same device: already logged in, same id and secret.
    LocalAccountProvider again(dir.path());
    EXPECT_TRUE(again.isLogin());
    EXPECT_EQ(loginOnce(again), id);
    EXPECT_EQ(again.bearerSecret(), secret);
}

TEST(LocalAccountProvider, DevicesGetDifferentAccounts) {
    std::set<std::string> ids, secrets;
    for (int i = 0; i < 8; ++i) {
        TempDir dir;
        LocalAccountProvider account(dir.path());
        ids.insert(loginOnce(account));
        secrets.insert(account.bearerSecret());
    }
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_EQ(secrets.size(), 8u);
}

TEST(LocalAccountProvider, LogoutEndsTheSessionButKeepsTheAccount) {
    TempDir dir;
    LocalAccountProvider account(dir.path());
    const std::string id = loginOnce(account);
    account.logout();
    EXPECT_FALSE(account.isLogin());
    EXPECT_TRUE(account.bearerSecret().empty());
    EXPECT_EQ(loginOnce(account), id);
    EXPECT_TRUE(account.isLogin());
}

TEST(LocalAccountProvider, DamagedAccountFailsAndIsLeftForRepair) {
    const std::vector<std::string> damaged = {
        "",
        "{not json",
        R"({"id":"abc"})",
        R"({"id":5,"secret":"x"})",
        R"({"id":"0123456789abcdef0123456789abcdef","secret":"short"})",
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        TempDir dir;
        const fs::path file = dir.path() / LocalAccountProvider::kFileName;
        std::ofstream(file) << text;
        LocalAccountProvider account(dir.path());
        EXPECT_FALSE(account.isLogin());
        EXPECT_EQ(loginOnce(account), "fail");
        EXPECT_TRUE(account.bearerSecret().empty());
        std::ifstream in(file);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, text) << "a damaged account is never overwritten";
    }
}

TEST(LocalAccountProvider, FolderThatCannotBeWrittenFails) {
    TempDir dir;
    const fs::path blocker = dir.path() / "file";
    std::ofstream(blocker) << "x";
    LocalAccountProvider account(blocker / "sub");
    EXPECT_EQ(loginOnce(account), "fail");
    EXPECT_FALSE(account.isLogin());
}

TEST(LocalAccountProvider, WidenedPermissionsAreClosedAgain) {
    TempDir dir;
    {
        LocalAccountProvider account(dir.path());
        loginOnce(account);
    }
    const fs::path file = dir.path() / LocalAccountProvider::kFileName;
    fs::permissions(file, fs::perms::others_read | fs::perms::group_read, fs::perm_options::add);
    LocalAccountProvider account(dir.path());
    EXPECT_TRUE(account.isLogin());
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
}

}  // namespace
