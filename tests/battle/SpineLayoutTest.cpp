// Campaign layout files: what the parser refuses (with the fault named) and what the shipped
// layouts hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/content/levels/LevelLayout.h"

namespace spine_test {
namespace {

using KIND = TheEnumManager::KIND_OF_CHARACTER;

// One malformed layout per case. The name becomes the test's suffix, the text goes to the parser
// unchanged, and the fault is searched for in the message.
struct RefusedCase {
    const char* name;
    const char* text;
    const char* fault;  // part of the message
};

class SpineLayoutRefusal : public ::testing::TestWithParam<RefusedCase> {};

// Checks both halves of a refusal: no layout comes back, and the message contains the case's fault
// as a substring, so a case can quote a few words and leave the rest of the wording free. An error
// left empty fails too, because find returns npos for any fault that has text. The whole message
// is printed on a mismatch.
TEST_P(SpineLayoutRefusal, IsRefusedWithItsFaultNamed) {
    std::string error;
    auto layout = ParseLevelLayout(GetParam().text, &error);
    EXPECT_FALSE(layout.has_value());
    EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

// Carries neither move_style nor speed, so the field test below can check what an archer without
// them reads as.
constexpr const char* kArcher = R"({"kind":"enemy_archer","template":"Characters/EnemyArcher_square"})";

// Each text is meant to be wrong in one place only: the level cases carry a complete enemy, and
// the enemy cases a valid level. Positions in the messages count from zero, so second_enemy_bad
// puts a good mage first and expects "enemy 1". The lambda turns the case name into the test name,
// so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, SpineLayoutRefusal,
    ::testing::Values(
        RefusedCase{"cut_off", R"({"level": 1, "enemies": [)", "not valid JSON"},
        RefusedCase{"array", "[1, 2]", "not a JSON object"},
        RefusedCase{"no_level", R"({"enemies": [{"kind":"enemy_magic","template":"m"}]})", "\"level\""},
        RefusedCase{"level_zero", R"({"level": 0, "enemies": [{"kind":"enemy_magic","template":"m"}]})",
                    "\"level\""},
        RefusedCase{"level_text", R"({"level": "3", "enemies": [{"kind":"enemy_magic","template":"m"}]})",
                    "\"level\""},
        RefusedCase{"no_enemies", R"({"level": 2, "enemies": []})", "\"enemies\""},
        RefusedCase{"enemies_object", R"({"level": 2, "enemies": {}})", "\"enemies\""},
        RefusedCase{"enemy_number", R"({"level": 2, "enemies": [7]})", "enemy 0: not an object"},
        RefusedCase{"no_kind", R"({"level": 2, "enemies": [{"template":"m"}]})", "enemy 0: no \"kind\""},
        RefusedCase{"kind_number", R"({"level": 2, "enemies": [{"kind": 2, "template":"m"}]})",
                    "\"kind\" is not a string"},
        RefusedCase{"unknown_kind", R"({"level": 2, "enemies": [{"kind":"dragon","template":"m"}]})",
                    "unknown kind \"dragon\""},
        RefusedCase{"player_kind", R"({"level": 2, "enemies": [{"kind":"character","template":"m"}]})",
                    "player's kind"},
        RefusedCase{"no_template", R"({"level": 2, "enemies": [{"kind":"enemy_magic"}]})", "no \"template\""},
        RefusedCase{"empty_template", R"({"level": 2, "enemies": [{"kind":"enemy_magic","template":""}]})",
                    "no \"template\""},
        RefusedCase{
            "mage_move_style",
            R"({"level": 2, "enemies": [{"kind":"enemy_magic","template":"m","move_style":"square"}]})",
            "only archers have a move style"},
        RefusedCase{"soldier_speed",
                    R"({"level": 2, "enemies": [{"kind":"enemy_soldier","template":"s","speed":"fast"}]})",
                    "only archers have a walking speed"},
        RefusedCase{"unknown_speed",
                    R"({"level": 2, "enemies": [{"kind":"enemy_archer","template":"a","speed":"warp"}]})",
                    "unknown speed \"warp\""},
        RefusedCase{
            "second_enemy_bad",
            R"({"level": 2, "enemies": [{"kind":"enemy_magic","template":"m"}, {"kind":"enemy_archer"}]})",
            "enemy 1: no \"template\""}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(SpineLayout, ReadsEveryFieldOfAnEnemy) {
    // The text is joined from a raw literal, kArcher and the closing brackets. The std::string
    // wrapper is needed because two C strings can't be added.
    auto layout = ParseLevelLayout(R"({"level": 7, "enemies": [
        {"kind":"enemy_archer","template":"Characters/EnemyArcher_square","move_style":"square","speed":"fast"},
        {"kind":"enemy_soldier","template":"Characters/EnemySoldier"},
        )" + std::string(kArcher) + "]}");
    // The two ASSERT lines stop the test before an empty optional is dereferenced or a missing
    // entry is indexed.
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->level, 7);
    ASSERT_EQ(layout->enemies.size(), 3u);
    EXPECT_EQ(layout->enemies[0].kind, KIND::enemy_archer);
    EXPECT_EQ(layout->enemies[0].templatePath, "Characters/EnemyArcher_square");
    EXPECT_EQ(layout->enemies[0].moveStyle, "square");
    EXPECT_EQ(layout->enemies[0].speed, TheEnumManager::SPEED::fast);
    EXPECT_EQ(layout->enemies[1].kind, KIND::enemy_soldier);
    // Fields left out stay unset instead of taking a default, both for a soldier, who may not have
    // them, and for an archer, who may.
    EXPECT_FALSE(layout->enemies[1].moveStyle.has_value());
    EXPECT_FALSE(layout->enemies[2].speed.has_value());
}

// The shipped campaign: levels 1 to 30, one file each, growing and mixing the kinds.
TEST(SpineLayout, TheShippedCampaignCoversLevelsOneToThirtyAndGrows) {
    const std::filesystem::path dir = std::filesystem::path(NOCK_ASSETS_DIR) / "levels";
    // Keyed by the level written inside the file, not by the file name. The map's ascending order
    // is what lets the loop below compare each level with the one before it.
    std::map<int, LevelLayout> byLevel;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto layout = ParseLevelLayout(text.str(), &error);
        ASSERT_TRUE(layout.has_value()) << entry.path() << ": " << error;
        // emplace reports false when the key is already there, so two files claiming the same
        // level are caught here instead of one hiding the other.
        EXPECT_TRUE(byLevel.emplace(layout->level, *layout).second) << "level " << layout->level << " twice";
    }
    // Thirty distinct whole numbers with 1 as the lowest and 30 as the highest leave no room for a
    // gap, so these three checks together prove full coverage.
    ASSERT_EQ(byLevel.size(), 30u);
    EXPECT_EQ(byLevel.begin()->first, 1);
    EXPECT_EQ(byLevel.rbegin()->first, 30);
    std::set<KIND> firstTen;
    std::size_t previous = 0;
    for (const auto& [level, layout] : byLevel) {
        // A level may repeat the size of the one before but not shrink. Starting from zero lets
        // the first level pass.
        EXPECT_GE(layout.enemies.size(), previous) << "level " << level;
        previous = layout.enemies.size();
        if (level <= 10)
            for (const LayoutEnemy& e : layout.enemies) firstTen.insert(e.kind);
        // Levels 1 and 2 may use a single kind; from level 3 on, each file needs at least two.
        if (level >= 3) {
            std::set<KIND> kinds;
            for (const LayoutEnemy& e : layout.enemies) kinds.insert(e.kind);
            EXPECT_GE(kinds.size(), 2u) << "level " << level << " mixes no kinds";
        }
    }
    EXPECT_EQ(firstTen.size(), 3u);  // archers, mages and soldiers all meet the player early
    // Strictly more than double: if level 1 held 2 enemies, level 30 would need at least 5.
    EXPECT_GT(byLevel.at(30).enemies.size(), 2 * byLevel.at(1).enemies.size());
}

}  // namespace
}  // namespace spine_test
