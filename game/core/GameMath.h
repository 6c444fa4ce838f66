#pragma once
// The game's balancing: unlock levels, unit prices, coins from a score, enemies per generated level,
// boss levels, enemy aim and mage volleys, speed values.
//
// Formulas that depend on the current level or mode have two forms: one that reads the live player
// record at the moment of the call (what the game uses) and one that takes the level or mode (what
// the record-reading form calls, and what tests use). Random draws take the engine's generator.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/core/TheEnumManager.h"

class GameMath {
  public:
    GameMath() = delete;

    // Radians to degrees for the battle's aim and flight angles. One float step above
    // nock::kRadToDeg (180/pi rounded to nearest); kept, so the angles and replays stay as they are.
    static constexpr float RAD_TO_DEG = 57.29578f;

    static inline const nock::Vec2 HIDING_POS{1000.0f, 1000.0f};
    static inline const nock::Vec2 MAIN_CHARACTER_POS{-6.57f, -3.66f};

    static constexpr int UNIT_PRICE_WEAPON_DAMAGE = 12;
    static constexpr int UNIT_PRICE_HAT_DEFENSE = 130;
    static constexpr int UNIT_PRICE_SHIELD_DEFENSE = 150;
    static constexpr int UNIT_PRICE_ARMOR_HP = 3;

    // TheDataManager.isTest: every unlock level reads 0 while it is set. Off in shipped builds.
    static inline bool isTest = false;

    static inline int _randArcherShot = 0;                      // last draw of ConfigHitCharacterOfArcherShot
    static inline int _configprobailityHitTargetOfArcher = 10;  // campaign threshold

    // The overloads without a level or mode read them from the player record at the moment of use;
    // they are defined with the record, in game/data/GameMathRecord.cpp.

    // Unlock levels by enumeration value; all 0 while the test switch is set.
    static int GetLevelToUnlockWeapon(int _index);
    static int GetLevelToUnlockHat(int _index);
    static int GetLevelToUnlockShield(int _index);
    static int GetLevelToUnlockArmor(int _index);

    // Coins a battle score pays: score / divisor by level, never less than 10.
    static int CalcGiftcoin(int _score);
    static int CalcGiftcoin(int _score, int level);

    // Fireballs in one mage volley (1 to 3); a boss always throws 3. Draws even when the level
    // makes the draw irrelevant, so the generator advances the same way at every level.
    static int GetNumberShotOfMagic(bool isBoss, nock::Random& random);
    static int GetNumberShotOfMagic(bool isBoss, int level, nock::Random& random);
    static int NumberShotOfMagicForDraw(int level, int r);

    // Whether an enemy archer aims at the player this time; stores the draw in _randArcherShot.
    static bool ConfigHitCharacterOfArcherShot(nock::Random& random);
    static bool ConfigHitCharacterOfArcherShot(TheEnumManager::GAME_MODE mode, nock::Random& random);
    static bool HitCharacterForDraw(TheEnumManager::GAME_MODE mode, int r);

    // Enemy count of a generated level; levels 20 to 24 and from 100 on draw 60 to 79 anew each call.
    static int GetNumberEnemyEachLevel(nock::Random& random);
    static int GetNumberEnemyEachLevel(int level, nock::Random& random);

    static bool IsBossLevel();
    static bool IsBossLevel(int level);

    static float GetSpeed(TheEnumManager::SPEED _speed);

    // Real to integer, truncating toward zero; saturates instead of overflowing on huge levels.
    static int TruncToInt(float value);
    // A wide integer narrowed to int, saturating at its ends.
    static int ClampToInt(std::int64_t value);

    // A uniform draw from 0 to 100, both ends included.
    static int Draw0To100(nock::Random& random) { return random.range(0, 101); }
};
