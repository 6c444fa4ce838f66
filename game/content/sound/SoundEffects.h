#pragma once
// Every sound effect of the game, rendered from a recipe and levelled.
#include <string_view>
#include <vector>

#include "game/content/sound/Synth.h"

namespace synth {

constexpr int kEffectRate = 44100;
// Every effect is levelled to this loudness (see loudnessDb), peaks kept below the ceiling.
constexpr float kEffectLoudnessDb = -15.0f;
constexpr float kEffectPeakCeiling = 0.89f;  // -1 dBFS

struct EffectRecipe {
    std::string_view name;  // the sound's name, also its resource name under "Sounds/"
    float seconds;          // rendered length
    void (*render)(Canvas&);
};

// One recipe per sound, in the order of the sound enumeration (value 0 first).
const std::vector<EffectRecipe>& effectRecipes();

// The recipe's sound, rendered at `rate` and levelled; empty when no recipe has that name.
Buffer renderEffect(std::string_view name, int rate = kEffectRate);

// The recipes, grouped by where the sounds are heard.
namespace recipes {
void clickNext(Canvas&);
void clickBack(Canvas&);
void victory(Canvas&);
void gameOver(Canvas&);
void highScore(Canvas&);
void showPopup(Canvas&);
void useWeapon(Canvas&);
void useHat(Canvas&);
void useShield(Canvas&);
void useArmor(Canvas&);
void stepCoin(Canvas&);
void startBattle(Canvas&);
void supportMoreHp(Canvas&);
void supportFreeze(Canvas&);
void supportShield(Canvas&);
void supportSuperArrow(Canvas&);
void coin(Canvas&);

void throwArrow(Canvas&);
void hitBody(Canvas&);
void headshot(Canvas&);
void axe(Canvas&);
void fireball(Canvas&);
void weaponHitWeapon(Canvas&);
void weaponHitGround(Canvas&);
void soldierDie(Canvas&);
void iceBreak(Canvas&);
void humanDie(Canvas&);
void hitEnemyGround(Canvas&);
void explosion(Canvas&);
void enemyAppear(Canvas&);
void bodyBlood(Canvas& out, int variant);  // variants 1 to 8
void hitHat(Canvas&);
void hitShield(Canvas&);
void dropHat(Canvas&);
void dropShield(Canvas&);
}  // namespace recipes

}  // namespace synth
