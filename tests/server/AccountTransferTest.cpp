// Moving an account with its recovery code, against the real server: a known code brings the
// other device's progress here, an unknown or malformed one is refused and changes nothing, and
// the secret never reaches the log.
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/data/AccountTransfer.h"
#include "game/data/DataFolder.h"
#include "game/data/LocalAccountProvider.h"
#include "game/data/RecoveryCode.h"
#include "tests/server/LiveGame.h"

namespace nock::testing {
namespace {

class AccountTransferTest : public ::testing::Test {
  protected:
    void SetUp() override { game_.startServer(); }

    // A first run of another device (on the same server), whose record is then given `coins`.
    LocalAccountProvider::Account OtherDevice(int coins) {
        TempDir other;
        LiveGame device(other);
        device.startGame();
        EXPECT_TRUE(device.runUntil([&] { return device.data().canSave && !device.data().saveInFlight(); }));
        device.data().THE_DATA_PLAYER.iCoin = coins;
        device.data().SaveDataPlayer();
        EXPECT_TRUE(device.runUntil([&] { return !device.data().saveInFlight(); }));
        auto account =
            LocalAccountProvider::ParseAccount(ReadFile(other.path() / LocalAccountProvider::kFileName));
        device.quitGame();
        return *account;
    }
    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::optional<account_transfer::Result> CheckCode(const std::string& code) {
        std::optional<account_transfer::Result> result;
        account_transfer::Check(game_.engine(), code, [&](const account_transfer::Result& r) { result = r; });
        game_.runUntil([&] { return result.has_value(); });
        return result;
    }

    TempDir dir_;
    LiveGame game_{dir_};
};

TEST_F(AccountTransferTest, AKnownCodeBringsTheOtherDevicesProgressHere) {
    const LocalAccountProvider::Account other = OtherDevice(4321);
    setPersistentDataPath(dir_.path());
    game_.startGame();
    ASSERT_TRUE(game_.runUntil([&] { return game_.data().canSave; }));
    const std::string mine = game_.data().THE_DATA_PLAYER.uid;
    ASSERT_NE(mine, other.id);

    LogCapture log;
    const auto result = CheckCode(*recovery_code::Encode(other));
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->ok) << result->message;
    ASSERT_TRUE(account_transfer::Apply(game_.engine(), result->account));
    ASSERT_TRUE(
        game_.runUntil([&] { return game_.data().canSave && game_.data().THE_DATA_PLAYER.uid == other.id; }));
    EXPECT_EQ(game_.data().THE_DATA_PLAYER.iCoin, 4321);
    EXPECT_EQ(LocalAccountProvider::ParseAccount(ReadFile(dir_.path() / LocalAccountProvider::kFileName)),
              other);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(other.secret), std::string::npos) << line;
}

TEST_F(AccountTransferTest, UnknownAndMalformedCodesAreRefusedAndChangeNothing) {
    game_.startGame();
    ASSERT_TRUE(game_.runUntil([&] { return game_.data().canSave; }));
    const std::string before = ReadFile(dir_.path() / LocalAccountProvider::kFileName);
    const LocalAccountProvider::Account stranger{std::string(32, 'a'), std::string(64, 'b')};
    auto result = CheckCode(*recovery_code::Encode(stranger));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->message, account_transfer::kUnknownText);
    // The right id with a wrong secret is no better.
    auto mine = *LocalAccountProvider::ParseAccount(before);
    result = CheckCode(*recovery_code::Encode({mine.id, std::string(64, 'c')}));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    result = CheckCode("bakotu mirela");
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_FALSE(result->message.empty());
    EXPECT_EQ(ReadFile(dir_.path() / LocalAccountProvider::kFileName), before);
}

}  // namespace
}  // namespace nock::testing
