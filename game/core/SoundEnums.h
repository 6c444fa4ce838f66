/*
 * Lists the sound effects and pairs each value with its name, so that code can pass a compact
 * value around and SoundPath can turn it into a resource path when the clip is needed. The path
 * comes from the table at the end, not from the enumeration itself, so the two lists have to
 * change together. The values run from 0 to 41 without gaps.
 */
#pragma once
// Sound effects. `TheSoundManager` aliases it: `using SOUND = TheSoundManagerEnums::SOUND;`
// Each clip lives at "Sounds/" + member name, so the names double as the sound file names.
#include <cstdint>
#include <string>

#include "game/core/EnumText.h"

namespace TheSoundManagerEnums {
// Renaming a member also changes the path its clip is looked up under, so the clip must be renamed
// with it.
enum class SOUND : std::int32_t {
    ui_click_next = 0,
    ui_click_back = 1,
    ui_victory = 2,
    ui_gameover = 3,
    ui_highscore = 4,
    ui_show_popup = 5,
    ui_use_weapon = 6,
    ui_use_hat = 7,
    ui_use_shield = 8,
    ui_use_armor = 9,
    ui_step_coin = 10,
    ui_start_battle = 11,
    sfx_support_morehp = 12,
    sfx_support_freeze = 13,
    sfx_support_shield = 14,
    sfx_support_super_arrow = 15,
    sfx_coin = 16,
    sfx_throw_arrow = 17,
    sfx_hit_body = 18,
    sfx_headshot = 19,
    sfx_axe = 20,
    sfx_fireball = 21,
    sfx_weapon_hit_weapon = 22,
    sfx_weapon_hit_ground = 23,
    sfx_soldier_die = 24,
    sfx_ice_break = 25,
    sfx_human_die = 26,
    sfx_hit_enemy_ground = 27,
    sfx_explosion = 28,
    sfx_enemy_appear = 29,
    // The blood sounds run downwards on purpose.
    sfx_body_blood_8 = 30,
    // The number in a blood name is 38 minus its value, here 38 - 31 = 7; code that picks one by
    // arithmetic has to count the same way.
    sfx_body_blood_7 = 31,
    sfx_body_blood_6 = 32,
    sfx_body_blood_5 = 33,
    sfx_body_blood_4 = 34,
    sfx_body_blood_3 = 35,
    sfx_body_blood_2 = 36,
    sfx_body_blood_1 = 37,
    sfx_hit_hat = 38,
    sfx_hit_shield = 39,
    sfx_drop_hat = 40,
    sfx_drop_shield = 41,
};

// Resource path of a sound's clip: "Sounds/" followed by the member name.
std::string SoundPath(SOUND sound);
}  // namespace TheSoundManagerEnums

// toString accepts only types whose table has entries, so this specialisation must be visible
// wherever a sound is turned into text.
template <>
struct EnumTable<TheSoundManagerEnums::SOUND> {
    using E = TheSoundManagerEnums::SOUND;
    // The array's size follows from the entries, so the compiler does not notice a forgotten
    // member. Its name would come back empty and SoundPath would return just "Sounds/".
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(ui_click_next),
        GAME_ENUM_ENTRY(ui_click_back),
        GAME_ENUM_ENTRY(ui_victory),
        GAME_ENUM_ENTRY(ui_gameover),
        GAME_ENUM_ENTRY(ui_highscore),
        GAME_ENUM_ENTRY(ui_show_popup),
        GAME_ENUM_ENTRY(ui_use_weapon),
        GAME_ENUM_ENTRY(ui_use_hat),
        GAME_ENUM_ENTRY(ui_use_shield),
        GAME_ENUM_ENTRY(ui_use_armor),
        GAME_ENUM_ENTRY(ui_step_coin),
        GAME_ENUM_ENTRY(ui_start_battle),
        GAME_ENUM_ENTRY(sfx_support_morehp),
        GAME_ENUM_ENTRY(sfx_support_freeze),
        GAME_ENUM_ENTRY(sfx_support_shield),
        GAME_ENUM_ENTRY(sfx_support_super_arrow),
        GAME_ENUM_ENTRY(sfx_coin),
        GAME_ENUM_ENTRY(sfx_throw_arrow),
        GAME_ENUM_ENTRY(sfx_hit_body),
        GAME_ENUM_ENTRY(sfx_headshot),
        GAME_ENUM_ENTRY(sfx_axe),
        GAME_ENUM_ENTRY(sfx_fireball),
        GAME_ENUM_ENTRY(sfx_weapon_hit_weapon),
        GAME_ENUM_ENTRY(sfx_weapon_hit_ground),
        GAME_ENUM_ENTRY(sfx_soldier_die),
        GAME_ENUM_ENTRY(sfx_ice_break),
        GAME_ENUM_ENTRY(sfx_human_die),
        GAME_ENUM_ENTRY(sfx_hit_enemy_ground),
        GAME_ENUM_ENTRY(sfx_explosion),
        GAME_ENUM_ENTRY(sfx_enemy_appear),
        GAME_ENUM_ENTRY(sfx_body_blood_8),
        GAME_ENUM_ENTRY(sfx_body_blood_7),
        GAME_ENUM_ENTRY(sfx_body_blood_6),
        GAME_ENUM_ENTRY(sfx_body_blood_5),
        GAME_ENUM_ENTRY(sfx_body_blood_4),
        GAME_ENUM_ENTRY(sfx_body_blood_3),
        GAME_ENUM_ENTRY(sfx_body_blood_2),
        GAME_ENUM_ENTRY(sfx_body_blood_1),
        GAME_ENUM_ENTRY(sfx_hit_hat),
        GAME_ENUM_ENTRY(sfx_hit_shield),
        GAME_ENUM_ENTRY(sfx_drop_hat),
        GAME_ENUM_ENTRY(sfx_drop_shield),
    };
};
