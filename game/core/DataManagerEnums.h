#pragma once
// Build mode of the player-data owner. `TheDataManager` aliases it: `using MODE = TheDataManagerEnums::MODE;`
#include <cstdint>

#include "game/core/EnumText.h"

namespace TheDataManagerEnums {
enum class MODE : std::int32_t { Release = 0, Debug = 1 };
}

template <>
struct EnumTable<TheDataManagerEnums::MODE> {
    using E = TheDataManagerEnums::MODE;
    static constexpr std::array entries{GAME_ENUM_ENTRY(Release), GAME_ENUM_ENTRY(Debug)};
};
