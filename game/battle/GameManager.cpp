/*
 * Stores and compares the battle status; no change of status is refused.
 */
#include "game/battle/GameManager.h"

void GameManager::SetStatus(GAME_STATUS _gamestatus) {
    CURRENT_GAME_STATUS = _gamestatus;
}

bool GameManager::IsCurrent(GAME_STATUS _gamestatus) const {
    return CURRENT_GAME_STATUS == _gamestatus;
}
