/*
 * Works out battle balance from a level, an item index, a score or a random draw, using short
 * threshold ladders and small formulas. Decisions that involve chance are split in two: one method
 * draws a number from 0 to 100, and a ForDraw method turns that number into the result, so the
 * same draw gives the same answer while the settings are unchanged. The only state written here is
 * the last archer draw; the test switch and the archer threshold are read at each call.
 */
#include "game/core/GameMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// i * i as an integer, then single precision from there on. Each step is its own statement so no
// compiler fuses the multiply and add into one rounding (the table depends on float rounding).
int unlockLevel(int i, float factor, float offset) {
    // Tested before the formula because the offset alone would keep the result above 0.
    if (GameMath::isTest) return 0;
    const float square = static_cast<float>(i * i);
    const float scaled = square * factor;
    const float level = scaled + offset;
    // Weapon index 3 gives 9 * 0.8 + 5 = 12.2, so level 12.
    return GameMath::TruncToInt(level);
}
}  // namespace

int GameMath::ClampToInt(std::int64_t value) {
    // The clamp runs in 64 bits, before the narrowing, so the cast only sees values that fit.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int GameMath::TruncToInt(float value) {
    // NaN fails both range tests below, and casting it to int is undefined, so it is caught first.
    if (std::isnan(value)) return 0;
    // The bound is 2^31 because the largest int has no exact float form; anything from there up
    // would not fit the cast.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int GameMath::GetLevelToUnlockWeapon(int _index) {
    if (_index == 0) return 0;  // the starting bow is always for sale
    return unlockLevel(_index, 0.8f, 5.0f);
}

int GameMath::GetLevelToUnlockHat(int _index) {
    return unlockLevel(_index, 1.8f, 8.0f);
}

int GameMath::GetLevelToUnlockShield(int _index) {
    // This formula stays in integers and bypasses unlockLevel, so it needs its own test of the
    // switch.
    if (GameMath::isTest) return 0;
    const int square = _index * _index;
    // Twice the square plus 8: index 3 gives 9 + 9 + 8 = 26.
    return square + square + 8;
}

int GameMath::GetLevelToUnlockArmor(int _index) {
    return unlockLevel(_index, 4.0f, 8.0f);
}

int GameMath::CalcGiftcoin(int _score, int level) {
    int divisor = 190;
    if (level <= 10) {
        divisor = 140;
    } else if (level <= 20) {
        divisor = 150;
    } else if (level <= 50) {
        divisor = 160;
    }
    // Integer division drops the remainder: 3100 points at level 15 pay 3100 / 150 = 20 coins,
    // while 1000 points give 6 and are raised to 10.
    const int coins = _score / divisor;
    return coins <= 10 ? 10 : coins;
}

int GameMath::GetNumberShotOfMagic(bool isBoss, int level, nock::Random& random) {
    // A boss returns before the draw, so its volleys leave the generator untouched.
    if (isBoss) return 3;
    return NumberShotOfMagicForDraw(level, Draw0To100(random));
}

int GameMath::NumberShotOfMagicForDraw(int level, int r) {
    if (level < 10) return 1;
    // From level 10 to 30, draws 0 to 70 give one fireball, 71 to 89 two and 90 to 100 three.
    int twoFrom = 71, threeFrom = 90;
    if (level > 50) {
        twoFrom = 51;
        threeFrom = 70;
    } else if (level > 30) {
        twoFrom = 51;
        threeFrom = 80;
    }
    // The higher threshold goes first, since a draw that reaches it also reaches twoFrom.
    if (r >= threeFrom) return 3;
    return r >= twoFrom ? 2 : 1;
}

bool GameMath::ConfigHitCharacterOfArcherShot(TheEnumManager::GAME_MODE mode, nock::Random& random) {
    _randArcherShot = Draw0To100(random);
    return HitCharacterForDraw(mode, _randArcherShot);
}

bool GameMath::HitCharacterForDraw(TheEnumManager::GAME_MODE mode, int r) {
    switch (mode) {
        case TheEnumManager::GAME_MODE::campain:
            return r <= _configprobailityHitTargetOfArcher;
        case TheEnumManager::GAME_MODE::nightmare:
            // The threshold of 10 becomes 15 here; as 0 counts too, 16 of the 101 draws hit,
            // against 11 in the campaign.
            return r <= TruncToInt(static_cast<float>(_configprobailityHitTargetOfArcher) * 1.5f);
    }
    return false;
}

int GameMath::GetNumberEnemyEachLevel(int level, nock::Random& random) {
    // The first matching line wins, so the order must stay ascending; zero and negative levels
    // also get 2.
    if (level < 3) return 2;
    if (level <= 7) return 3;
    if (level <= 9) return 5;
    if (level <= 14) return 10;
    if (level <= 19) return 15;
    if (level <= 24) return random.range(60, 80);
    if (level <= 29) return 20;
    if (level <= 39) return 25;
    if (level <= 44) return 30;
    if (level <= 49) return 35;
    if (level <= 59) return 40;
    if (level <= 69) return 45;
    if (level <= 79) return 50;
    if (level <= 99) return 60;
    return random.range(60, 80);
}

bool GameMath::IsBossLevel(int level) {
    // The lower bound keeps out 0 and negative multiples of 5, which would pass the remainder
    // test.
    return level >= 1 && level % 5 == 0;
}

float GameMath::GetSpeed(TheEnumManager::SPEED _speed) {
    switch (_speed) {
        case TheEnumManager::SPEED::slow:
            return 0.8f;
        case TheEnumManager::SPEED::medium:
            return 2.0f;
        case TheEnumManager::SPEED::fast:
            return 3.5f;
    }
    return 1.0f;
}
