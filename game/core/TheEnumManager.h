/*
 * Gives the game's shared enums fixed integer values and pairs each one with an EnumTable that
 * lists its members, so that a value can also be handled as text. Catalog loading depends on both
 * halves: it turns member names from JSON into values, then walks the members to check that
 * records exist for them. The support event uses the same names for its log line. A new member
 * therefore belongs in the enum and in its table further down, and a renamed one changes the text
 * that authored data has to contain.
 */
#pragma once
// The shared kinds of the game. TheEnumManager only scopes them: no data, no behaviour.
// Values are fixed: several go on the wire, into the player record or are used as indices.
#include <cstdint>

#include "game/core/EnumText.h"

struct TheEnumManager {
    TheEnumManager() = delete;

    enum class GAME_MODE : std::int32_t { campain = 0, nightmare = 1 };

    // Value 0 is also the kind that a default-constructed PoolingObject carries. The fireball
    // names recur in WEAPON with other numbers, for example fireball_yellow is 10 here and 14
    // there, so a cast from one enum to the other picks the wrong kind. Pools are found by
    // comparing kinds, so their order in the manager's list need not follow these numbers.
    enum class POOL : std::int32_t {
        effect_explosion_yellow = 0,
        arrow_detail = 1,
        effect_blood = 2,
        effect_text_score = 3,
        effect_smock = 4,
        effect_freeze = 5,
        effect_freeze_break = 6,
        drop_item = 7,
        item_text = 8,
        main_character_weapon = 9,
        fireball_yellow = 10,
        eff_boss = 11,
        fireball_blue = 12,
        fireball_freeze = 13,
        fireball_boss = 14,
        effect_explosion_Freeze = 15,
        effect_explosion_Blue = 16,
        effect_explosion_Boss = 17,
    };

    // `shield` is 1 here but 3 in SUPPORT: the two numberings are separate and must not be cast
    // into each other.
    enum class KIND_OF_ITEM : std::int32_t { weapon = 0, shield = 1, hat = 2, outfit = 3 };

    // There is no `none` here: value 0 is a real weapon, and the catalog must hold a record for it
    // as for the other 24. The number in a name is not the value: weapon_2 is 1 and weapon_14 is
    // 13, while soldier_weapon_1 is 15 and soldier_weapon_7 is 21. The fireballs are split, yellow
    // at 14 and the rest from 22 to 24, so no unbroken range covers just them.
    enum class WEAPON : std::int32_t {
        weapon_defaul = 0,
        weapon_2 = 1,
        weapon_3 = 2,
        weapon_4 = 3,
        weapon_5 = 4,
        weapon_6 = 5,
        weapon_7 = 6,
        weapon_8 = 7,
        weapon_9 = 8,
        weapon_10 = 9,
        weapon_11 = 10,
        weapon_12 = 11,
        weapon_13 = 12,
        weapon_14 = 13,
        fireball_yellow = 14,
        soldier_weapon_1 = 15,
        soldier_weapon_2 = 16,
        soldier_weapon_3 = 17,
        soldier_weapon_4 = 18,
        soldier_weapon_5 = 19,
        soldier_weapon_6 = 20,
        soldier_weapon_7 = 21,
        fireball_blue = 22,
        fireball_freeze = 23,
        fireball_boss = 24,
    };

    // In SHIELD, HAT and ARMOR, `none` means the slot is empty; it has no catalog entry.
    enum class SHIELD : std::int32_t {
        none = 0,
        shield_1 = 1,
        shield_2 = 2,
        shield_3 = 3,
        shield_4 = 4,
        shield_5 = 5,
        shield_6 = 6,
        shield_7 = 7,
        shield_8 = 8,
    };

    // Unlike in WEAPON, the number in a name equals its value, so hat_3 is 3. The catalog needs
    // one record for each of hat_1 to hat_8 and refuses one for `none`.
    enum class HAT : std::int32_t {
        none = 0,
        hat_1 = 1,
        hat_2 = 2,
        hat_3 = 3,
        hat_4 = 4,
        hat_5 = 5,
        hat_6 = 6,
        hat_7 = 7,
        hat_8 = 8,
    };

    enum class KIND_OF_ITEM_STRONG : std::int32_t { weak = 0, medium = 1, strong = 2 };

    // Ends at 6 where SHIELD and HAT end at 8, so the three cannot share an upper bound. The
    // catalog keeps the matching records under "LIST_ARRMO".
    enum class ARMOR : std::int32_t {
        none = 0,
        armor_1 = 1,
        armor_2 = 2,
        armor_3 = 3,
        armor_4 = 4,
        armor_5 = 5,
        armor_6 = 6,
    };

    // Value 0 is a usable support, not an empty slot, so zero cannot stand for "no support".
    enum class SUPPORT : std::int32_t { supper_arrow = 0, freeze = 1, more_hp = 2, shield = 3 };

    // `character` is the player; every other kind is an enemy.
    enum class KIND_OF_CHARACTER : std::int32_t {
        character = 0,
        enemy_magic = 1,
        enemy_archer = 2,
        enemy_soldier = 3,
    };

    enum class KIND_OF_ARROW : std::int32_t { fireball = 0, arrow = 1 };

    enum class COLLIDER : std::int32_t {
        is_body = 0,
        is_weapon = 1,
        is_enemy_ground = 2,
        is_player_shield = 3,
        is_ground = 4,
        is_drop_item = 5,
    };

    // Score awards; four members share 50, so a value never maps back to one member.
    enum class SCORE : std::int32_t {
        // Because of the shared value, hit_weapon and hit_hat cannot both be case labels of one
        // switch: the compiler rejects the duplicate.
        hit_weapon = 50,
        hit_fireball = 50,
        headshot = 1000,
        hit_hat = 50,
        hit_shield = 50,
        kill_enemy = 300,
        hit_body = 200,
    };

    enum class SPEED : std::int32_t { slow = 0, medium = 1, fast = 2 };
};

// E gives the entries their enum, so each is written with the bare member name. The array's length
// is deduced from the list, so no count has to be kept in step.
template <>
struct EnumTable<TheEnumManager::GAME_MODE> {
    using E = TheEnumManager::GAME_MODE;
    static constexpr std::array entries{GAME_ENUM_ENTRY(campain), GAME_ENUM_ENTRY(nightmare)};
};

template <>
struct EnumTable<TheEnumManager::POOL> {
    using E = TheEnumManager::POOL;
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(effect_explosion_yellow),
        GAME_ENUM_ENTRY(arrow_detail),
        GAME_ENUM_ENTRY(effect_blood),
        GAME_ENUM_ENTRY(effect_text_score),
        GAME_ENUM_ENTRY(effect_smock),
        GAME_ENUM_ENTRY(effect_freeze),
        GAME_ENUM_ENTRY(effect_freeze_break),
        GAME_ENUM_ENTRY(drop_item),
        GAME_ENUM_ENTRY(item_text),
        GAME_ENUM_ENTRY(main_character_weapon),
        GAME_ENUM_ENTRY(fireball_yellow),
        GAME_ENUM_ENTRY(eff_boss),
        GAME_ENUM_ENTRY(fireball_blue),
        GAME_ENUM_ENTRY(fireball_freeze),
        GAME_ENUM_ENTRY(fireball_boss),
        GAME_ENUM_ENTRY(effect_explosion_Freeze),
        GAME_ENUM_ENTRY(effect_explosion_Blue),
        GAME_ENUM_ENTRY(effect_explosion_Boss),
    };
};

template <>
struct EnumTable<TheEnumManager::KIND_OF_ITEM> {
    using E = TheEnumManager::KIND_OF_ITEM;
    static constexpr std::array entries{GAME_ENUM_ENTRY(weapon), GAME_ENUM_ENTRY(shield),
                                        GAME_ENUM_ENTRY(hat), GAME_ENUM_ENTRY(outfit)};
};

// The catalog loader walks the members listed for this enum to demand their records, so a weapon
// left out here would have neither a readable name nor a required record.
template <>
struct EnumTable<TheEnumManager::WEAPON> {
    using E = TheEnumManager::WEAPON;
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(weapon_defaul),    GAME_ENUM_ENTRY(weapon_2),
        GAME_ENUM_ENTRY(weapon_3),         GAME_ENUM_ENTRY(weapon_4),
        GAME_ENUM_ENTRY(weapon_5),         GAME_ENUM_ENTRY(weapon_6),
        GAME_ENUM_ENTRY(weapon_7),         GAME_ENUM_ENTRY(weapon_8),
        GAME_ENUM_ENTRY(weapon_9),         GAME_ENUM_ENTRY(weapon_10),
        GAME_ENUM_ENTRY(weapon_11),        GAME_ENUM_ENTRY(weapon_12),
        GAME_ENUM_ENTRY(weapon_13),        GAME_ENUM_ENTRY(weapon_14),
        GAME_ENUM_ENTRY(fireball_yellow),  GAME_ENUM_ENTRY(soldier_weapon_1),
        GAME_ENUM_ENTRY(soldier_weapon_2), GAME_ENUM_ENTRY(soldier_weapon_3),
        GAME_ENUM_ENTRY(soldier_weapon_4), GAME_ENUM_ENTRY(soldier_weapon_5),
        GAME_ENUM_ENTRY(soldier_weapon_6), GAME_ENUM_ENTRY(soldier_weapon_7),
        GAME_ENUM_ENTRY(fireball_blue),    GAME_ENUM_ENTRY(fireball_freeze),
        GAME_ENUM_ENTRY(fireball_boss),
    };
};

// `none` is listed although it has no catalog record: the loader meets it on its walk over the
// members and uses it to refuse a record for the empty slot.
template <>
struct EnumTable<TheEnumManager::SHIELD> {
    using E = TheEnumManager::SHIELD;
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(none),     GAME_ENUM_ENTRY(shield_1), GAME_ENUM_ENTRY(shield_2),
        GAME_ENUM_ENTRY(shield_3), GAME_ENUM_ENTRY(shield_4), GAME_ENUM_ENTRY(shield_5),
        GAME_ENUM_ENTRY(shield_6), GAME_ENUM_ENTRY(shield_7), GAME_ENUM_ENTRY(shield_8),
    };
};

template <>
struct EnumTable<TheEnumManager::HAT> {
    using E = TheEnumManager::HAT;
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(none),  GAME_ENUM_ENTRY(hat_1), GAME_ENUM_ENTRY(hat_2),
        GAME_ENUM_ENTRY(hat_3), GAME_ENUM_ENTRY(hat_4), GAME_ENUM_ENTRY(hat_5),
        GAME_ENUM_ENTRY(hat_6), GAME_ENUM_ENTRY(hat_7), GAME_ENUM_ENTRY(hat_8),
    };
};

template <>
struct EnumTable<TheEnumManager::KIND_OF_ITEM_STRONG> {
    using E = TheEnumManager::KIND_OF_ITEM_STRONG;
    static constexpr std::array entries{GAME_ENUM_ENTRY(weak), GAME_ENUM_ENTRY(medium),
                                        GAME_ENUM_ENTRY(strong)};
};

template <>
struct EnumTable<TheEnumManager::ARMOR> {
    using E = TheEnumManager::ARMOR;
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(none),    GAME_ENUM_ENTRY(armor_1), GAME_ENUM_ENTRY(armor_2),
        GAME_ENUM_ENTRY(armor_3), GAME_ENUM_ENTRY(armor_4), GAME_ENUM_ENTRY(armor_5),
        GAME_ENUM_ENTRY(armor_6),
    };
};

template <>
struct EnumTable<TheEnumManager::SUPPORT> {
    using E = TheEnumManager::SUPPORT;
    static constexpr std::array entries{GAME_ENUM_ENTRY(supper_arrow), GAME_ENUM_ENTRY(freeze),
                                        GAME_ENUM_ENTRY(more_hp), GAME_ENUM_ENTRY(shield)};
};

// These names appear in catalog faults, for example "catalog: enemy_archer: LIST_PREFAB is empty".
template <>
struct EnumTable<TheEnumManager::KIND_OF_CHARACTER> {
    using E = TheEnumManager::KIND_OF_CHARACTER;
    static constexpr std::array entries{GAME_ENUM_ENTRY(character), GAME_ENUM_ENTRY(enemy_magic),
                                        GAME_ENUM_ENTRY(enemy_archer), GAME_ENUM_ENTRY(enemy_soldier)};
};

template <>
struct EnumTable<TheEnumManager::KIND_OF_ARROW> {
    using E = TheEnumManager::KIND_OF_ARROW;
    static constexpr std::array entries{GAME_ENUM_ENTRY(fireball), GAME_ENUM_ENTRY(arrow)};
};

template <>
struct EnumTable<TheEnumManager::COLLIDER> {
    using E = TheEnumManager::COLLIDER;
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(is_body),          GAME_ENUM_ENTRY(is_weapon), GAME_ENUM_ENTRY(is_enemy_ground),
        GAME_ENUM_ENTRY(is_player_shield), GAME_ENUM_ENTRY(is_ground), GAME_ENUM_ENTRY(is_drop_item),
    };
};

// Seven names cover four distinct values: 50, 1000, 300 and 200. Going from name to value is
// exact, so hit_hat gives 50.
template <>
struct EnumTable<TheEnumManager::SCORE> {
    using E = TheEnumManager::SCORE;
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(hit_weapon), GAME_ENUM_ENTRY(hit_fireball), GAME_ENUM_ENTRY(headshot),
        GAME_ENUM_ENTRY(hit_hat),    GAME_ENUM_ENTRY(hit_shield),   GAME_ENUM_ENTRY(kill_enemy),
        GAME_ENUM_ENTRY(hit_body),
    };
};

template <>
struct EnumTable<TheEnumManager::SPEED> {
    using E = TheEnumManager::SPEED;
    static constexpr std::array entries{GAME_ENUM_ENTRY(slow), GAME_ENUM_ENTRY(medium),
                                        GAME_ENUM_ENTRY(fast)};
};
