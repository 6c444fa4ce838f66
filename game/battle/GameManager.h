#pragma once
// The battle status record the battle controller carries.
#include "game/core/GameManagerEnums.h"

class GameManager {
  public:
    using GAME_STATUS = GameManagerEnums::GAME_STATUS;

    GAME_STATUS CURRENT_GAME_STATUS = GAME_STATUS::loading;

    void SetStatus(GAME_STATUS _gamestatus);
    bool IsCurrent(GAME_STATUS _gamestatus) const;
};
