/*
 * Pins the names, numbers and table sizes of the game's enumerations, so that a change which would
 * alter text or messages fails here first. Two helpers do most of the work: one sends chosen names
 * through the lookup templates and back, the other compares the size of a member table with the
 * number of different values in it. The counts catch a member added or lost, and the samples catch
 * a shift in the values.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/core/AdsEnums.h"
#include "game/core/DataManagerEnums.h"
#include "game/core/GameManagerEnums.h"
#include "game/core/NoteEnums.h"
#include "game/core/ReportEnums.h"
#include "game/core/SoundEnums.h"
#include "game/core/TheEnumManager.h"
#include "game/core/UiManagerEnums.h"

namespace {

using M = TheEnumManager;

// No field uses E; it ties a list of samples to one enumeration. The value is a plain int, so the
// expected number stands here by itself and cannot follow a change in the enumeration.
template <class E>
struct Sample {
    const char* name;
    int value;
};

// Parsing a name must give the declared value, and the value must name the member back.
template <class E>
void expectMembers(std::initializer_list<Sample<E>> samples) {
    for (const Sample<E>& s : samples) {
        const auto member = enumFromName<E>(s.name);
        // A failure leaves only this helper: the rest of the list is skipped and the calling test
        // goes on to its next enumeration. Without the stop, an empty optional would be
        // dereferenced below.
        ASSERT_TRUE(member.has_value()) << s.name;
        EXPECT_EQ(toInt(*member), s.value) << s.name;
        EXPECT_EQ(toString(*member), s.name);
    }
}

// Two members with the same number would still give the full table size but a smaller set, so both
// sizes are compared with the count.
template <class E>
void expectCountAndDistinctValues(std::size_t count) {
    std::set<int> values;
    for (const auto& entry : enumMembers<E>()) values.insert(toInt(entry.value));
    EXPECT_EQ(enumMembers<E>().size(), count);
    EXPECT_EQ(values.size(), count);
}

TEST(Enumerations, MemberCounts) {
    expectCountAndDistinctValues<M::GAME_MODE>(2);
    expectCountAndDistinctValues<M::POOL>(18);
    expectCountAndDistinctValues<M::KIND_OF_ITEM>(4);
    expectCountAndDistinctValues<M::WEAPON>(25);
    expectCountAndDistinctValues<M::SHIELD>(9);
    expectCountAndDistinctValues<M::HAT>(9);
    expectCountAndDistinctValues<M::KIND_OF_ITEM_STRONG>(3);
    expectCountAndDistinctValues<M::ARMOR>(7);
    expectCountAndDistinctValues<M::SUPPORT>(4);
    expectCountAndDistinctValues<M::KIND_OF_CHARACTER>(4);
    expectCountAndDistinctValues<M::KIND_OF_ARROW>(2);
    expectCountAndDistinctValues<M::COLLIDER>(6);
    expectCountAndDistinctValues<M::SPEED>(3);
    expectCountAndDistinctValues<GameManagerEnums::GAME_STATUS>(4);
    expectCountAndDistinctValues<TheDataManagerEnums::MODE>(2);
    expectCountAndDistinctValues<TheUiManagerEnums::POP_UP>(13);
    expectCountAndDistinctValues<TheUiManagerEnums::SCENE>(2);
    expectCountAndDistinctValues<TheSoundManagerEnums::SOUND>(42);
    expectCountAndDistinctValues<TheAdsManagerEnums::REWARED_VIDEO>(8);
    expectCountAndDistinctValues<NoteEnums::NOTE>(3);
    expectCountAndDistinctValues<GameActionType>(5);
    expectCountAndDistinctValues<AdActionType>(3);
    // SCORE cannot go through the helper: its seven members have only four different values (50,
    // 1000, 300 and 200), so the set check would fail.
    EXPECT_EQ(enumMembers<M::SCORE>().size(), 7u);  // four members share 50
}

TEST(Enumerations, NamesAndValuesThatGoOnTheWireOrIntoText) {
    expectMembers<M::GAME_MODE>({{"campain", 0}, {"nightmare", 1}});
    expectMembers<M::POOL>({{"effect_explosion_yellow", 0},
                            {"main_character_weapon", 9},
                            {"fireball_yellow", 10},
                            {"eff_boss", 11},
                            {"effect_explosion_Freeze", 15},
                            {"effect_explosion_Boss", 17}});
    // A number inside a name is not its value: weapon_14 is 13. fireball_yellow is 14 here but 10
    // in POOL, so a name has a meaning only together with its enumeration.
    expectMembers<M::WEAPON>({{"weapon_defaul", 0},
                              {"weapon_14", 13},
                              {"fireball_yellow", 14},
                              {"soldier_weapon_1", 15},
                              {"soldier_weapon_7", 21},
                              {"fireball_blue", 22},
                              {"fireball_boss", 24}});
    expectMembers<M::SHIELD>({{"none", 0}, {"shield_8", 8}});
    expectMembers<M::HAT>({{"none", 0}, {"hat_5", 5}, {"hat_8", 8}});
    expectMembers<M::ARMOR>({{"none", 0}, {"armor_6", 6}});
    expectMembers<M::SUPPORT>({{"supper_arrow", 0}, {"freeze", 1}, {"more_hp", 2}, {"shield", 3}});
    expectMembers<M::KIND_OF_CHARACTER>(
        {{"character", 0}, {"enemy_magic", 1}, {"enemy_archer", 2}, {"enemy_soldier", 3}});
    expectMembers<M::KIND_OF_ARROW>({{"fireball", 0}, {"arrow", 1}});
    expectMembers<M::COLLIDER>({{"is_body", 0}, {"is_player_shield", 3}, {"is_drop_item", 5}});
    expectMembers<M::SCORE>({{"hit_weapon", 50}, {"headshot", 1000}, {"kill_enemy", 300}, {"hit_body", 200}});
    expectMembers<TheUiManagerEnums::POP_UP>(
        {{"setting", 0}, {"video_reward", 8}, {"loading", 9}, {"tutorial", 12}});
    expectMembers<TheUiManagerEnums::SCENE>({{"Menu", 0}, {"Gameplay", 1}});
    expectMembers<TheAdsManagerEnums::REWARED_VIDEO>(
        {{"Null", 0}, {"free_gem", 1}, {"gift_4", 5}, {"continue_game", 6}, {"x2_giftcoin", 7}});
    expectMembers<NoteEnums::NOTE>(
        {{"not_enough_coin", 0}, {"not_enough_level_to_unlock", 1}, {"no_login", 4}});
    expectMembers<GameActionType>({{"FIRST_ENTER_GAME", 7},
                                   {"FIRST_PASS_SCENE", 2},
                                   {"SCENE_SUCCESS", 5},
                                   {"SCENE_FAIL", 6},
                                   {"FIRST_ENTER_SCENE", 1}});
    expectMembers<AdActionType>({{"FIRST_LOOK_AD", 1}, {"LOOK_AD_COMPLETE", 2}, {"LOOK_AD", 3}});
    expectMembers<GameManagerEnums::GAME_STATUS>({{"loading", 0}, {"victory", 3}});
    expectMembers<TheDataManagerEnums::MODE>({{"Release", 0}, {"Debug", 1}});
}

TEST(Enumerations, SharedScoreValuesAddUp) {
    EXPECT_EQ(toInt(M::SCORE::hit_hat), 50);
    EXPECT_EQ(toInt(M::SCORE::hit_shield), 50);
    EXPECT_EQ(toInt(M::SCORE::hit_fireball), 50);
    int score = 0;
    score += toInt(M::SCORE::headshot);
    EXPECT_EQ(score, 1000);
}

TEST(Enumerations, SoundsInValueOrderMapToTheirResourcePaths) {
    using SOUND = TheSoundManagerEnums::SOUND;
    int expected = 0;
    // The table itself must be in value order, from 0 without gaps, so its 42 members end at 41.
    // The path is built from the member's name, so renaming a sound also changes its path.
    for (const auto& entry : enumMembers<SOUND>()) {
        EXPECT_EQ(toInt(entry.value), expected++) << entry.name;
        EXPECT_EQ(TheSoundManagerEnums::SoundPath(entry.value), "Sounds/" + std::string(entry.name));
    }
    EXPECT_EQ(enumMembers<SOUND>().back().value, SOUND::sfx_drop_shield);
    // The suffix runs against the value here: 8 sits at 30 and 1 at 37, so a value cannot be found
    // by adding the suffix to a base.
    EXPECT_EQ(toInt(SOUND::sfx_body_blood_8), 30);
    EXPECT_EQ(toInt(SOUND::sfx_body_blood_1), 37);
    EXPECT_EQ(toInt(SOUND::sfx_hit_hat), 38);
    EXPECT_EQ(TheSoundManagerEnums::SoundPath(SOUND::ui_click_next), "Sounds/ui_click_next");
}

TEST(Enumerations, UnknownNamesAndValuesAreRefused) {
    EXPECT_FALSE(enumFromName<M::WEAPON>("weapon_default").has_value());
    EXPECT_FALSE(enumFromName<M::SUPPORT>("super_arrow").has_value());
    // 25 is one past the last weapon, fireball_boss at 24. In NOTE the hole is inside the range:
    // its values are 0, 1 and 4, so a range check alone would let 2 through.
    EXPECT_FALSE(enumFromValue<M::WEAPON>(25).has_value());
    EXPECT_FALSE(enumFromValue<NoteEnums::NOTE>(2).has_value());
    EXPECT_EQ(enumFromValue<NoteEnums::NOTE>(4), NoteEnums::NOTE::no_login);
    EXPECT_EQ(toString(static_cast<M::HAT>(42)), "");
}

}  // namespace
