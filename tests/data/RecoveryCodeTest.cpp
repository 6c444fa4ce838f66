// Recovery codes: an account survives the trip through its words, and codes with a typing
// mistake, a missing word or stray text are refused with a message instead of naming a stranger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "game/data/RecoveryCode.h"

namespace {

const LocalAccountProvider::Account kAccount{
    "0123456789abcdef0011223344556677", "ffeeddccbbaa99887766554433221100f0e1d2c3b4a5968778695a4b3c2d1e0f"};

TEST(RecoveryCode, RoundTripsAnyValidAccountInAnyCaseAndSpacing) {
    const auto code = recovery_code::Encode(kAccount);
    ASSERT_TRUE(code);
    EXPECT_EQ(std::count(code->begin(), code->end(), ' '), recovery_code::kWords - 1);
    EXPECT_EQ(code->find(kAccount.secret), std::string::npos);
    EXPECT_EQ(recovery_code::Decode(*code).account, kAccount);

    std::string shouted = *code;
    std::transform(shouted.begin(), shouted.end(), shouted.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    std::replace(shouted.begin(), shouted.end(), ' ', '-');
    EXPECT_EQ(recovery_code::Decode("  " + shouted + "\n").account, kAccount);

    const LocalAccountProvider::Account zeros{std::string(32, '0'), std::string(64, '0')};
    EXPECT_EQ(recovery_code::Decode(*recovery_code::Encode(zeros)).account, zeros);
    EXPECT_FALSE(recovery_code::Encode({"not-hex", kAccount.secret}));
    EXPECT_FALSE(recovery_code::Encode({kAccount.id, "abc"}));
}

TEST(RecoveryCode, MalformedCodesAreRefusedWithAMessage) {
    const std::string code = *recovery_code::Encode(kAccount);
    std::string oneLetter = code;
    oneLetter[0] = oneLetter[0] == 'b' ? 'd' : 'b';  // another valid syllable: only the check sees it
    std::string swapped = code;
    const auto firstSpace = swapped.find(' ');
    std::swap(swapped[0], swapped[firstSpace + 1]);
    const std::string cases[] = {
        "",
        code.substr(0, code.rfind(' ')),  // a word short
        code + " bababa",                 // a word too many
        oneLetter,
        "x" + code.substr(1),  // not a syllable of the code
        code.substr(0, code.size() - 1) + "q",
        "你好 " + code.substr(code.find(' ') + 1),
    };
    for (const std::string& c : cases) {
        const auto decoded = recovery_code::Decode(c);
        EXPECT_FALSE(decoded.account) << c;
        EXPECT_FALSE(decoded.error.empty()) << c;
    }
    if (swapped != code) {
        EXPECT_FALSE(recovery_code::Decode(swapped).account);
    }
}

}  // namespace
