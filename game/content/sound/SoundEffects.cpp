/*
 * Maps sound names to recipes and renders a named one into a finished one-shot. The recipe draws
 * into a silent buffer of its listed length, the quiet end is trimmed off, and the rest is
 * levelled to the loudness shared by the effects. An unknown name gives an empty buffer.
 */
#include "game/content/sound/SoundEffects.h"

#include "game/content/sound/Levels.h"

namespace synth {

const std::vector<EffectRecipe>& effectRecipes() {
    using namespace recipes;
    // The listed seconds must cover the whole sound, since trimming can shorten it but nothing
    // lengthens it to fit. The lambdas capture nothing, which lets them convert to the plain
    // function pointer in EffectRecipe while fixing the variant.
    static const std::vector<EffectRecipe> table = {
        {"ui_click_next", 0.1f, clickNext},
        {"ui_click_back", 0.11f, clickBack},
        {"ui_victory", 1.9f, victory},
        {"ui_gameover", 2.4f, gameOver},
        {"ui_highscore", 1.3f, highScore},
        {"ui_show_popup", 0.28f, showPopup},
        {"ui_use_weapon", 0.55f, useWeapon},
        {"ui_use_hat", 0.25f, useHat},
        {"ui_use_shield", 0.6f, useShield},
        {"ui_use_armor", 0.45f, useArmor},
        {"ui_step_coin", 0.08f, stepCoin},
        {"ui_start_battle", 1.05f, startBattle},
        {"sfx_support_morehp", 1.05f, supportMoreHp},
        {"sfx_support_freeze", 1.15f, supportFreeze},
        {"sfx_support_shield", 0.9f, supportShield},
        {"sfx_support_super_arrow", 0.85f, supportSuperArrow},
        {"sfx_coin", 0.65f, coin},
        {"sfx_throw_arrow", 0.36f, throwArrow},
        {"sfx_hit_body", 0.28f, hitBody},
        {"sfx_headshot", 0.4f, headshot},
        {"sfx_axe", 0.5f, axe},
        {"sfx_fireball", 0.8f, fireball},
        {"sfx_weapon_hit_weapon", 0.26f, weaponHitWeapon},
        {"sfx_weapon_hit_ground", 0.3f, weaponHitGround},
        {"sfx_soldier_die", 0.75f, soldierDie},
        {"sfx_ice_break", 0.6f, iceBreak},
        {"sfx_human_die", 0.75f, humanDie},
        {"sfx_hit_enemy_ground", 0.3f, hitEnemyGround},
        {"sfx_explosion", 1.45f, explosion},
        {"sfx_enemy_appear", 0.62f, enemyAppear},
        {"sfx_body_blood_8", 0.3f, [](Canvas& c) { bodyBlood(c, 8); }},
        {"sfx_body_blood_7", 0.3f, [](Canvas& c) { bodyBlood(c, 7); }},
        {"sfx_body_blood_6", 0.3f, [](Canvas& c) { bodyBlood(c, 6); }},
        {"sfx_body_blood_5", 0.3f, [](Canvas& c) { bodyBlood(c, 5); }},
        {"sfx_body_blood_4", 0.3f, [](Canvas& c) { bodyBlood(c, 4); }},
        {"sfx_body_blood_3", 0.3f, [](Canvas& c) { bodyBlood(c, 3); }},
        {"sfx_body_blood_2", 0.3f, [](Canvas& c) { bodyBlood(c, 2); }},
        {"sfx_body_blood_1", 0.3f, [](Canvas& c) { bodyBlood(c, 1); }},
        {"sfx_hit_hat", 0.5f, hitHat},
        {"sfx_hit_shield", 0.7f, hitShield},
        {"sfx_drop_hat", 0.75f, dropHat},
        {"sfx_drop_shield", 1.0f, dropShield},
    };
    return table;
}

Buffer renderEffect(std::string_view name, int rate) {
    for (const EffectRecipe& recipe : effectRecipes()) {
        if (recipe.name != name) continue;
        Buffer samples(samplesFor(recipe.seconds, rate), 0.0f);
        Canvas canvas(samples, rate);
        recipe.render(canvas);
        // Trimming comes before levelling because level fades the last 10 ms of what it is given;
        // trimming afterwards would cut into that fade. The minimum of 20 ms (about 882 samples at
        // 44100 Hz) leaves room for both fades and keeps a silent recipe from looking like an
        // unknown name.
        samples.resize(std::max<std::size_t>(audibleLength(samples), samplesFor(0.02f, rate)));
        level(samples, rate, kEffectLoudnessDb, kEffectPeakCeiling);
        return samples;
    }
    return {};
}

}  // namespace synth
