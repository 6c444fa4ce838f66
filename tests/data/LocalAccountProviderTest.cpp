// The local account service: a stable id, a private secret, a second copy that mends a damaged
// or lost file, and damaged bytes kept aside rather than written over.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "game/data/LocalAccountProvider.h"
#include "tests/server/TempDir.h"

namespace {

using nock::testing::TempDir;
namespace fs = std::filesystem;

// A missing file reads as an empty string, not an exception, so a file that was never written
// shows up as a failed comparison. Binary mode keeps each byte as stored, NULs included.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Relies on the callback running before login() returns, because the answer is handed back
// straight away. "(none)" is left when no callback ran at all, which keeps that case apart from
// the "fail" of a refused login.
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
    // The mask drops bits outside read, write and execute; what remains must be exactly 0600, so
    // group and others get nothing.
    EXPECT_EQ(fs::status(first.file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A later run of the same device: already logged in, same id and secret.
    LocalAccountProvider again(dir.path());
    EXPECT_TRUE(again.isLogin());
    EXPECT_EQ(loginOnce(again), id);
    EXPECT_EQ(again.bearerSecret(), secret);
}

// Each round has its own folder, so no account file is shared. A set keeps equal strings once, so
// a size of 8 means that no two rounds agreed.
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

// Logging out hides the id's secret and the login state, but the next login on the same object
// must bring back the old id, not make a new one.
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

// With no valid copy left, the damaged bytes are kept aside for a repair by hand and the device
// starts afresh: failing every login instead would leave the player unable to save anything.
TEST(LocalAccountProvider, DamagedAccountWithoutACopyIsSetAsideAndANewOneMade) {
    // One way of being invalid per entry: nothing at all, broken JSON, no secret, an id that is a
    // number, a short secret, a NUL with more behind it, and a check that does not match. The
    // sixth needs the explicit length 5 (quote, brace, NUL, two braces): without it the string
    // would end at the NUL and the text would be a valid account.
    const std::vector<std::string> damaged = {
        "",
        "{not json",
        R"({"id":"abc"})",
        R"({"id":5,"secret":"x"})",
        R"({"id":"0123456789abcdef0123456789abcdef","secret":"short"})",
        std::string(R"({"id":"0123456789abcdef0123456789abcdef","secret":")") + std::string(64, 'a') +
            std::string("\"}\0{}", 5),
        R"({"id":"0123456789abcdef0123456789abcdef","secret":")" + std::string(64, 'a') +
            R"(","check":"00"})",
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        TempDir dir;
        const fs::path file = dir.path() / LocalAccountProvider::kFileName;
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the provider is constructed.
        std::ofstream(file, std::ios::binary) << text;
        LocalAccountProvider account(dir.path());
        // Damaged bytes alone do not count as a login; the replacement account comes only from the
        // login() call below.
        EXPECT_FALSE(account.isLogin());
        const std::string id = loginOnce(account);
        EXPECT_EQ(id.size(), 32u);
        EXPECT_TRUE(account.madeNewAccount());
        EXPECT_EQ(readFile(file.string() + ".damaged"), text) << "the damaged bytes are kept";
        // The main file and the copy must both hold the new account, or the next damaged file
        // would have nothing to be mended from.
        EXPECT_EQ(LocalAccountProvider::ParseAccount(readFile(file))->id, id);
        EXPECT_EQ(LocalAccountProvider::ParseAccount(readFile(account.copyFile()))->id, id);
    }
}

// Both files written, then either cut short at every byte or with a byte flipped: the other
// always brings the same account back, and the damaged one is mended from it.
TEST(LocalAccountProvider, DamagedFileFallsBackToTheOtherAtEveryByte) {
    TempDir dir;
    std::string id, secret;
    {
        LocalAccountProvider first(dir.path());
        id = loginOnce(first);
        secret = first.bearerSecret();
    }
    const fs::path file = dir.path() / LocalAccountProvider::kFileName;
    const std::string whole = readFile(file);
    // Both files hold the same bytes, which lets `whole` stand as the expected content of either
    // one below.
    ASSERT_EQ(readFile(dir.path() / LocalAccountProvider::kCopyName), whole);
    std::vector<std::string> variants;
    // Cuts run from 0 bytes to one short of the full length, so the undamaged text is not among
    // them. With the flips, a file of n bytes gives 2n variants, each tried on both files.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) variants.push_back(whole.substr(0, cut));
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string flipped = whole;
        // Flipping the lowest bit changes the byte whatever it was: '0' (0x30) becomes '1' (0x31),
        // a digit that still looks plausible and leaves the JSON well formed.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
        variants.push_back(flipped);
    }
    for (const char* damagedName : {LocalAccountProvider::kFileName, LocalAccountProvider::kCopyName}) {
        SCOPED_TRACE(damagedName);
        const fs::path damaged = dir.path() / damagedName;
        // One side is a path, so this compares the names as text and not as pointers.
        const fs::path other =
            damagedName == file.filename() ? dir.path() / LocalAccountProvider::kCopyName : file;
        for (const std::string& text : variants) {
            std::ofstream(damaged, std::ios::binary | std::ios::trunc) << text;
            LocalAccountProvider again(dir.path());
            EXPECT_TRUE(again.isLogin()) << text;
            EXPECT_EQ(loginOnce(again), id) << text;
            EXPECT_EQ(again.bearerSecret(), secret);
            EXPECT_FALSE(again.madeNewAccount());
            // Mending goes one way: the good file must come through unchanged, never overwritten
            // with the damaged text.
            EXPECT_EQ(readFile(other), whole);
            // A cut newline or a flipped key name of the check leaves the same account readable.
            if (!LocalAccountProvider::ParseAccount(text)) {
                EXPECT_EQ(readFile(damaged), whole) << "mended from the other file";
            }
            // A variant that still parses may be left in place, so the file is restored by hand.
            // When the outer loop moves to the second name, this file becomes `other` and must
            // equal `whole`.
            std::ofstream(damaged, std::ios::binary | std::ios::trunc) << whole;
        }
    }
}

TEST(LocalAccountProvider, EitherFileAloneKeepsTheAccountAndTheOtherIsWrittenAgain) {
    for (const char* lost : {LocalAccountProvider::kFileName, LocalAccountProvider::kCopyName}) {
        SCOPED_TRACE(lost);
        TempDir dir;
        std::string id;
        {
            LocalAccountProvider first(dir.path());
            id = loginOnce(first);
        }
        // Read before the removal, since the file about to be lost may be this very one.
        const std::string whole = readFile(dir.path() / LocalAccountProvider::kFileName);
        fs::remove(dir.path() / lost);
        LocalAccountProvider again(dir.path());
        EXPECT_TRUE(again.isLogin());
        EXPECT_EQ(loginOnce(again), id);
        // Equal bytes, not merely the same id: secret and check have to come back too.
        EXPECT_EQ(readFile(dir.path() / lost), whole);
    }
}

// Both files deleted while the game runs: the account in hand writes them again at the next
// login, so the next run still finds it.
TEST(LocalAccountProvider, FilesDeletedMidRunAreWrittenAgainFromTheAccountInHand) {
    TempDir dir;
    LocalAccountProvider account(dir.path());
    const std::string id = loginOnce(account);
    fs::remove(account.file());
    fs::remove(account.copyFile());
    EXPECT_TRUE(account.isLogin());
    EXPECT_EQ(loginOnce(account), id);
    // A second provider on the folder knows only what is on disk, so this shows that the files
    // really were rewritten and not just remembered by `account`.
    LocalAccountProvider next(dir.path());
    EXPECT_EQ(loginOnce(next), id);
    EXPECT_FALSE(next.madeNewAccount());
}

TEST(LocalAccountProvider, ReadOnlyFilesAreStillRead) {
    TempDir dir;
    std::string id;
    {
        LocalAccountProvider first(dir.path());
        id = loginOnce(first);
    }
    // Without an option argument the permissions are replaced, not added to, which leaves 0400. A
    // login must therefore not depend on being able to open the files for writing.
    fs::permissions(dir.path() / LocalAccountProvider::kFileName, fs::perms::owner_read);
    fs::permissions(dir.path() / LocalAccountProvider::kCopyName, fs::perms::owner_read);
    LocalAccountProvider again(dir.path());
    EXPECT_EQ(loginOnce(again), id);
    EXPECT_FALSE(again.madeNewAccount());
}

// A regular file stands where a parent folder is needed, so "sub" cannot be created by any user.
// Taking away write permission instead would not stop a test run as root.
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
    // Adding keeps the owner's bits, so 0600 becomes 0644. No login() follows: constructing the
    // provider and asking isLogin() must be enough to close the file again.
    fs::permissions(file, fs::perms::others_read | fs::perms::group_read, fs::perm_options::add);
    LocalAccountProvider account(dir.path());
    EXPECT_TRUE(account.isLogin());
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
}

}  // namespace
