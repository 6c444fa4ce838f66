#pragma once
// Battle status. The battle's record `GameManager` aliases it: `using GAME_STATUS =
// GameManagerEnums::GAME_STATUS;` (C++ cannot add a nested type to a class from outside, so the enumeration
// lives here).
#include <cstdint>

#include "game/core/EnumText.h"

namespace GameManagerEnums {
enum class GAME_STATUS : std::int32_t { loading = 0, playing = 1, gameover = 2, victory = 3 };
}

template <>
struct EnumTable<GameManagerEnums::GAME_STATUS> {
    using E = GameManagerEnums::GAME_STATUS;
    static constexpr std::array entries{GAME_ENUM_ENTRY(loading), GAME_ENUM_ENTRY(playing),
                                        GAME_ENUM_ENTRY(gameover), GAME_ENUM_ENTRY(victory)};
};
