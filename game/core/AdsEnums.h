#pragma once
// What a rewarded video pays. `TheAdsManager` aliases it: `using REWARED_VIDEO =
// TheAdsManagerEnums::REWARED_VIDEO;` The member names double as note identifiers of the note dialog.
#include <cstdint>

#include "game/core/EnumText.h"

namespace TheAdsManagerEnums {
enum class REWARED_VIDEO : std::int32_t {
    Null = 0,
    free_gem = 1,
    gift_1 = 2,
    gift_2 = 3,
    gift_3 = 4,
    gift_4 = 5,
    continue_game = 6,
    x2_giftcoin = 7,
};
}

template <>
struct EnumTable<TheAdsManagerEnums::REWARED_VIDEO> {
    using E = TheAdsManagerEnums::REWARED_VIDEO;
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(Null),          GAME_ENUM_ENTRY(free_gem),    GAME_ENUM_ENTRY(gift_1),
        GAME_ENUM_ENTRY(gift_2),        GAME_ENUM_ENTRY(gift_3),      GAME_ENUM_ENTRY(gift_4),
        GAME_ENUM_ENTRY(continue_game), GAME_ENUM_ENTRY(x2_giftcoin),
    };
};
