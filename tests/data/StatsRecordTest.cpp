// The statistics record: its text round trip, what a text it refuses looks like, and the sums.
#include <gtest/gtest.h>

#include "game/data/StatsRecord.h"

namespace {

TEST(StatsRecord, RoundTripsAndAddsBattlesKeepingTheLastOnes) {
    StatsRecord r;
    // The numbers are shots, hits, the count behind HeadshotShare, deflected and longestKill.
    r.weapons[0] = {10, 7, 3, 1, 9.5f};
    r.weapons[4] = {2, 1, 1, 0, 3.25f};
    r.OfferScore(TheEnumManager::GAME_MODE::campain, 3, 2500);
    r.OfferScore(TheEnumManager::GAME_MODE::campain, 3, 1200);  // lower: kept at 2500
    r.OfferScore(TheEnumManager::GAME_MODE::nightmare, 12, 800);
    // More battles than the record keeps, so the oldest drop out. The last has i = 19 and 19 % 11
    // = 8 hits.
    for (int i = 0; i < 20; ++i) r.AddBattle({10, i % 11});
    ASSERT_EQ(r.recent.size(), StatsRecord::kRecentBattles);
    EXPECT_EQ(r.recent.back().hits, 19 % 11);
    // Best scores are keyed by mode name and level, joined by a colon.
    EXPECT_EQ(r.bestScores.at("campain:3"), 2500);
    const auto back = StatsRecord::FromJson(r.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);

    const WeaponStats t = r.Total();
    EXPECT_EQ(t.shots, 12);
    EXPECT_EQ(t.hits, 8);
    // Counts are summed over the weapons (10 + 2 shots, 7 + 1 hits), but longestKill is the larger
    // of 9.5 and 3.25.
    EXPECT_FLOAT_EQ(t.longestKill, 9.5f);
    EXPECT_FLOAT_EQ(StatsRecord::Accuracy(t.shots, t.hits), 8.0f / 12.0f);
    // No shots gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(StatsRecord::Accuracy(0, 0), 0.0f);
    // (3 + 1) / 8 hits = 0.5.
    EXPECT_FLOAT_EQ(StatsRecord::HeadshotShare(t), 0.5f);

    StatsRecord more;
    more.weapons[0] = {5, 5, 0, 2, 12.0f};
    more.OfferScore(TheEnumManager::GAME_MODE::campain, 3, 3000);
    // Add sums the counts, as in 10 + 5 = 15 shots, and keeps the higher longestKill and best
    // score.
    r.Add(more);
    EXPECT_EQ(r.weapons[0].shots, 15);
    EXPECT_EQ(r.weapons[0].deflected, 3);
    EXPECT_FLOAT_EQ(r.weapons[0].longestKill, 12.0f);
    EXPECT_EQ(r.bestScores.at("campain:3"), 3000);
}

TEST(StatsRecord, RefusesTextsNoGameMadeAndIgnoresUnknownKeys) {
    EXPECT_TRUE(StatsRecord::FromJson("{}"));
    EXPECT_TRUE(StatsRecord::FromJson(R"({"later":{"x":1}})"));
    // 4294967296 is 2^32, which would become a harmless-looking 0 if it were cut to 32 bits.
    const char* refused[] = {
        "",
        "[]",
        R"({"weapons":[]})",
        R"({"weapons":{"0":{"shots":-1}}})",
        R"({"weapons":{"0":{"shots":1.5}}})",
        R"({"weapons":{"99":{"shots":1}}})",  // no such weapon
        R"({"weapons":{"0x":{"shots":1}}})",
        R"({"weapons":{"0":{"longestKill":-3}}})",
        R"({"weapons":{"0":{"hits":4294967296}}})",
        R"({"bestScores":{"campain:1":"many"}})",
        R"({"recent":[{"shots":1,"hits":-2}]})",
        R"({"recent":{}})",
    };
    for (const char* text : refused) EXPECT_FALSE(StatsRecord::FromJson(text)) << text;
    EXPECT_FALSE(StatsRecord::FromJson(std::string(StatsRecord::kMaxTextBytes + 1, ' ')));
}

}  // namespace
