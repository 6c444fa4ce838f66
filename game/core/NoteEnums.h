#pragma once
// Note identifiers. The note dialog `Note` aliases it: `using NOTE = NoteEnums::NOTE;`
// Callers pass the member name as text.
#include <cstdint>

#include "game/core/EnumText.h"

namespace NoteEnums {
enum class NOTE : std::int32_t { not_enough_coin = 0, not_enough_level_to_unlock = 1, no_login = 4 };
}

template <>
struct EnumTable<NoteEnums::NOTE> {
    using E = NoteEnums::NOTE;
    static constexpr std::array entries{GAME_ENUM_ENTRY(not_enough_coin),
                                        GAME_ENUM_ENTRY(not_enough_level_to_unlock),
                                        GAME_ENUM_ENTRY(no_login)};
};
