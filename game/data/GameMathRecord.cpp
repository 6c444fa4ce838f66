// The formulas' overloads that read the player's progress: the current level and the game mode of
// the live record at the moment of use.
#include "game/core/GameMath.h"
#include "game/data/PlayerRecordHost.h"

namespace {
int currentLevel() {
    return PlayerRecordHost::Record().CURRENT_LEVEL();
}
}  // namespace

int GameMath::CalcGiftcoin(int _score) {
    return CalcGiftcoin(_score, currentLevel());
}

int GameMath::GetNumberShotOfMagic(bool isBoss, nock::Random& random) {
    return GetNumberShotOfMagic(isBoss, currentLevel(), random);
}

bool GameMath::ConfigHitCharacterOfArcherShot(nock::Random& random) {
    return ConfigHitCharacterOfArcherShot(PlayerRecordHost::Record().eGAME_MODE, random);
}

int GameMath::GetNumberEnemyEachLevel(nock::Random& random) {
    return GetNumberEnemyEachLevel(currentLevel(), random);
}

bool GameMath::IsBossLevel() {
    return IsBossLevel(currentLevel());
}
