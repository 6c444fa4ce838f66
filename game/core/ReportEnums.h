/*
 * Numbers progress events and ad views in two separate code sets, each with a name table for the
 * EnumText lookups.
 */
#pragma once
// Actions reported to the game server. The values are the wire codes (not in declaration order).
#include <cstdint>

#include "game/core/EnumText.h"

// Give each new member an explicit value: one left bare after SCENE_SUCCESS would silently become
// 6, the same as SCENE_FAIL.
enum class GameActionType : std::int32_t {
    FIRST_ENTER_GAME = 7,
    FIRST_PASS_SCENE = 2,
    SCENE_SUCCESS = 5,
    SCENE_FAIL = 6,
    FIRST_ENTER_SCENE = 1,
};

// Codes overlap with GameActionType, so a number means nothing without its type.
enum class AdActionType : std::int32_t { FIRST_LOOK_AD = 1, LOOK_AD_COMPLETE = 2, LOOK_AD = 3 };

template <>
struct EnumTable<GameActionType> {
    using E = GameActionType;
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(FIRST_ENTER_GAME), GAME_ENUM_ENTRY(FIRST_PASS_SCENE),  GAME_ENUM_ENTRY(SCENE_SUCCESS),
        GAME_ENUM_ENTRY(SCENE_FAIL),       GAME_ENUM_ENTRY(FIRST_ENTER_SCENE),
    };
};

template <>
struct EnumTable<AdActionType> {
    using E = AdActionType;
    static constexpr std::array entries{GAME_ENUM_ENTRY(FIRST_LOOK_AD), GAME_ENUM_ENTRY(LOOK_AD_COMPLETE),
                                        GAME_ENUM_ENTRY(LOOK_AD)};
};
