/*
 * Holds the loader of the game information to two things: the shipped file must parse, and texts
 * given inline show which keys are taken, skipped or refused.
 */
#include <gtest/gtest.h>

#include "game/data/InfoGame.h"

namespace {

TEST(InfoGame, ShippedSettingsLoad) {
    std::string error;
    const auto info = InfoGame::LoadFile(InfoGame::DefaultPath(), &error);
    ASSERT_TRUE(info.has_value()) << error;
    EXPECT_EQ(info->NAME_GAME, "Nock");
    EXPECT_FALSE(info->strEmailReport.empty());
}

TEST(InfoGame, KnownKeysAreReadOthersIgnoredAndWrongTypesRefused) {
    const auto info = InfoGame::FromJson(R"({"strAdsC":"c-1","later":5,"strLinkLike":"https://x"})");
    ASSERT_TRUE(info.has_value());
    InfoGame expected;
    expected.strAdsC = "c-1";
    // The whole objects are compared, so a skipped `later` that altered some other field would
    // show.
    expected.strLinkLike = "https://x";
    EXPECT_EQ(*info, expected);
    std::string error;
    EXPECT_FALSE(InfoGame::FromJson(R"({"strPolicy":7})", &error).has_value());
    EXPECT_NE(error.find("strPolicy"), std::string::npos);
    EXPECT_FALSE(InfoGame::FromJson("[", &error).has_value());
}

}  // namespace
