#pragma once
// Popups and scenes. `TheUiManager` aliases both:
//   using POP_UP = TheUiManagerEnums::POP_UP;  using SCENE = TheUiManagerEnums::SCENE;
// A POP_UP value is the popup's index in the popup manager's list.
#include <cstdint>

#include "game/core/EnumText.h"

namespace TheUiManagerEnums {
enum class POP_UP : std::int32_t {
    setting = 0,
    pause = 1,
    note = 2,
    about_us = 3,
    shop = 4,
    victory = 5,
    gameover = 6,
    rate = 7,
    video_reward = 8,
    loading = 9,
    reward = 10,
    check_in = 11,
    tutorial = 12,
};

enum class SCENE : std::int32_t { Menu = 0, Gameplay = 1 };
}  // namespace TheUiManagerEnums

template <>
struct EnumTable<TheUiManagerEnums::POP_UP> {
    using E = TheUiManagerEnums::POP_UP;
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(setting),  GAME_ENUM_ENTRY(pause),  GAME_ENUM_ENTRY(note),
        GAME_ENUM_ENTRY(about_us), GAME_ENUM_ENTRY(shop),   GAME_ENUM_ENTRY(victory),
        GAME_ENUM_ENTRY(gameover), GAME_ENUM_ENTRY(rate),   GAME_ENUM_ENTRY(video_reward),
        GAME_ENUM_ENTRY(loading),  GAME_ENUM_ENTRY(reward), GAME_ENUM_ENTRY(check_in),
        GAME_ENUM_ENTRY(tutorial),
    };
};

template <>
struct EnumTable<TheUiManagerEnums::SCENE> {
    using E = TheUiManagerEnums::SCENE;
    static constexpr std::array entries{GAME_ENUM_ENTRY(Menu), GAME_ENUM_ENTRY(Gameplay)};
};
