// Battle sounds: the bow, impacts, metal, fire and ice. Punchy and short.
#include <cmath>

#include "game/content/sound/Instruments.h"
#include "game/content/sound/SoundEffects.h"

namespace synth::recipes {

namespace {

// Wet, dull impact into a body; the head and the blood variants share it.
void fleshHit(Canvas& c, float at, float pitch, float squelch, float gain, uint32_t seed) {
    addThump(c, at, 150.0f * pitch, 55.0f * pitch, 0.06f, gain);
    addNoise(c, at,
             {.mode = Svf::Mode::low,
              .cutoff = 1000.0f,
              .cutoffEnd = 250.0f,
              .q = 0.8f,
              .tau = 0.04f,
              .length = 0.2f,
              .gain = 0.8f * gain,
              .seed = seed});
    addNoise(c, at + 0.01f,
             {.mode = Svf::Mode::band,
              .cutoff = 2600.0f * squelch,
              .cutoffEnd = 450.0f,
              .q = 3.0f,
              .attack = 0.004f,
              .tau = 0.06f,
              .length = 0.22f,
              .gain = 0.7f * gain,
              .seed = seed + 1});
}

// Something landing in dirt: a low thud with grit.
void dirtThud(Canvas& c, float at, float pitch, int pebbles, uint32_t seed) {
    addThump(c, at, 100.0f * pitch, 50.0f * pitch, 0.06f, 0.8f);
    addNoise(c, at,
             {.mode = Svf::Mode::low,
              .cutoff = 1400.0f,
              .cutoffEnd = 300.0f,
              .q = 0.8f,
              .tau = 0.05f,
              .length = 0.25f,
              .gain = 0.9f,
              .seed = seed});
    Noise pick(seed + 7);
    for (int i = 0; i < pebbles; ++i) {
        addNoise(c, at + pick.uniform(0.005f, 0.12f),
                 {.mode = Svf::Mode::band,
                  .cutoff = pick.uniform(2500.0f, 5000.0f),
                  .q = 3.0f,
                  .attack = 0.0005f,
                  .tau = 0.004f,
                  .length = 0.02f,
                  .gain = 0.25f,
                  .seed = seed + 9 + i});
    }
}

// A falling piece of metal bouncing to rest: each bounce sooner and softer.
void clatter(Canvas& c, float base, float firstGain, int bounces, float firstGap) {
    float at = 0.0f, gap = firstGap, gain = firstGain;
    for (int i = 0; i <= bounces; ++i) {
        addClank(c, at, base * (1.0f + 0.03f * static_cast<float>(i % 2)), 0.12f, gain);
        at += gap;
        gap *= 0.62f;
        gain *= 0.6f;
    }
}

}  // namespace

// Bow release: the string's low twang, the limbs' knock and the arrow's whoosh away.
void throwArrow(Canvas& c) {
    addPluck(c, 0.0f, {.freq = 98.0f, .length = 0.3f, .gain = 0.7f, .brightness = 0.45f, .decay = 0.985f});
    addTone(c, 0.0f,
            {.wave = Wave::triangle,
             .freq = 116.0f,
             .freqEnd = 98.0f,
             .glide = 0.03f,
             .attack = 0.001f,
             .tau = 0.07f,
             .length = 0.3f,
             .gain = 0.6f});
    addThump(c, 0.0f, 160.0f, 90.0f, 0.03f, 0.5f);
    addNoise(c, 0.02f,
             {.mode = Svf::Mode::band,
              .cutoff = 2400.0f,
              .cutoffEnd = 700.0f,
              .q = 1.6f,
              .attack = 0.03f,
              .tau = 0.08f,
              .length = 0.3f,
              .gain = 0.55f,
              .seed = 61});
}

// An arrow thudding into a body.
void hitBody(Canvas& c) {
    fleshHit(c, 0.0f, 1.0f, 1.0f, 1.0f, 63);
}

// A head hit: a sharp crack, a knock and a short bright ring that says "well aimed".
void headshot(Canvas& c) {
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::band,
              .cutoff = 3500.0f,
              .q = 1.5f,
              .attack = 0.0005f,
              .tau = 0.012f,
              .length = 0.06f,
              .gain = 0.9f,
              .seed = 67});
    addPartials(c, 0.0f, 720.0f, {{1.0f, 1.0f, 0.035f}, {2.31f, 0.5f, 0.02f}}, 0.15f, 0.6f);
    fleshHit(c, 0.005f, 1.25f, 1.2f, 0.8f, 69);
    addBell(c, 0.02f, midiHz(93), 0.12f, 0.35f);
}

// A soldier's axe: a heavy swing and the chop.
void axe(Canvas& c) {
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::band,
              .cutoff = 350.0f,
              .cutoffEnd = 1600.0f,
              .q = 1.4f,
              .length = 0.22f,
              .gain = 0.7f,
              .seed = 71,
              .swell = true});
    addThump(c, 0.22f, 170.0f, 60.0f, 0.06f, 0.9f);
    addNoise(c, 0.22f,
             {.mode = Svf::Mode::low,
              .cutoff = 2500.0f,
              .q = 0.7f,
              .tau = 0.03f,
              .length = 0.15f,
              .gain = 0.7f,
              .seed = 73});
    addClank(c, 0.22f, 1150.0f, 0.08f, 0.35f);
}

// A mage's fireball: a rising roar of flame with crackle.
void fireball(Canvas& c) {
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::low,
              .cutoff = 300.0f,
              .cutoffEnd = 1800.0f,
              .q = 1.2f,
              .attack = 0.08f,
              .tau = 0.3f,
              .length = 0.8f,
              .gain = 1.0f,
              .seed = 79});
    addThump(c, 0.0f, 90.0f, 60.0f, 0.2f, 0.35f);
    Noise pick(83);
    for (int i = 0; i < 22; ++i) {
        addNoise(c, pick.uniform(0.03f, 0.6f),
                 {.mode = Svf::Mode::band,
                  .cutoff = pick.uniform(2000.0f, 4500.0f),
                  .q = 2.0f,
                  .attack = 0.0005f,
                  .tau = 0.003f,
                  .length = 0.015f,
                  .gain = 0.35f,
                  .seed = 89u + i});
    }
}

// Two arrows meeting in the air: a hard clack and a small ricochet.
void weaponHitWeapon(Canvas& c) {
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::band,
              .cutoff = 2600.0f,
              .q = 3.0f,
              .attack = 0.0005f,
              .tau = 0.008f,
              .length = 0.05f,
              .gain = 0.9f,
              .seed = 97});
    addPartials(c, 0.0f, 1500.0f, {{1.0f, 1.0f, 0.05f}, {1.8f, 0.6f, 0.035f}, {2.9f, 0.4f, 0.02f}}, 0.25f,
                0.5f);
    addPartials(c, 0.045f, 1850.0f, {{1.0f, 1.0f, 0.03f}, {2.2f, 0.5f, 0.02f}}, 0.15f, 0.25f);
}

// A weapon landing in the ground.
void weaponHitGround(Canvas& c) {
    dirtThud(c, 0.0f, 1.0f, 4, 101);
}

// A soldier falls: a low grunt.
void soldierDie(Canvas& c) {
    addVoice(c, 0.0f,
             {.freq = 130.0f,
              .freqEnd = 75.0f,
              .length = 0.6f,
              .formant1 = 550.0f,
              .formant2 = 950.0f,
              .gain = 1.0f,
              .seed = 103});
    addThump(c, 0.45f, 90.0f, 45.0f, 0.08f, 0.4f);
}

// Ice shattering: a crack and a spray of falling shards.
void iceBreak(Canvas& c) {
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::band,
              .cutoff = 5000.0f,
              .q = 1.0f,
              .attack = 0.0005f,
              .tau = 0.02f,
              .length = 0.1f,
              .gain = 0.8f,
              .seed = 107});
    Noise pick(109);
    for (int i = 0; i < 22; ++i) {
        const float at = 0.3f * std::pow(pick.uniform(0.0f, 1.0f), 1.8f);
        addPartials(c, at, pick.uniform(2500.0f, 6500.0f),
                    {{1.0f, 1.0f, pick.uniform(0.03f, 0.1f)}, {2.32f, 0.5f, 0.03f}, {4.25f, 0.3f, 0.015f}},
                    0.35f, 0.22f);
    }
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::high,
              .cutoff = 6000.0f,
              .q = 0.7f,
              .attack = 0.002f,
              .tau = 0.12f,
              .length = 0.5f,
              .gain = 0.25f,
              .seed = 113});
}

// The archer falls: a groaning "oh".
void humanDie(Canvas& c) {
    addVoice(c, 0.0f,
             {.freq = 190.0f,
              .freqEnd = 110.0f,
              .length = 0.7f,
              .formant1 = 480.0f,
              .formant2 = 820.0f,
              .gain = 1.0f,
              .seed = 127});
}

// An arrow into the ground on the enemies' side: the thud, a touch duller and grittier.
void hitEnemyGround(Canvas& c) {
    dirtThud(c, 0.0f, 0.85f, 7, 131);
}

// A fireball explodes: a crack, a deep boom and a rumbling tail.
void explosion(Canvas& c) {
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::band,
              .cutoff = 2500.0f,
              .q = 0.8f,
              .attack = 0.0005f,
              .tau = 0.02f,
              .length = 0.08f,
              .gain = 0.6f,
              .seed = 137});
    addTone(c, 0.0f,
            {.wave = Wave::sine,
             .freq = 95.0f,
             .freqEnd = 32.0f,
             .glide = 0.45f,
             .attack = 0.002f,
             .tau = 0.35f,
             .length = 1.4f,
             .gain = 1.0f});
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::low,
              .cutoff = 2000.0f,
              .cutoffEnd = 120.0f,
              .q = 0.9f,
              .attack = 0.002f,
              .tau = 0.3f,
              .length = 1.4f,
              .gain = 1.3f,
              .seed = 139});
    addNoise(c, 0.05f,
             {.mode = Svf::Mode::low,
              .cutoff = 220.0f,
              .q = 0.7f,
              .attack = 0.05f,
              .tau = 0.5f,
              .length = 1.35f,
              .gain = 0.8f,
              .seed = 149});
}

// An enemy appears: a magic whoomp rising into a short glimmer.
void enemyAppear(Canvas& c) {
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::band,
              .cutoff = 300.0f,
              .cutoffEnd = 2600.0f,
              .q = 2.0f,
              .length = 0.32f,
              .gain = 0.7f,
              .seed = 151,
              .swell = true});
    addTone(c, 0.05f,
            {.wave = Wave::sine,
             .freq = 220.0f,
             .freqEnd = 440.0f,
             .glide = 0.27f,
             .attack = 0.1f,
             .tau = 0.18f,
             .length = 0.55f,
             .gain = 0.5f,
             .vibratoHz = 7.0f,
             .vibratoDepth = 0.02f});
    addBell(c, 0.31f, midiHz(86), 0.12f, 0.3f);
}

// Eight body-hit splats, each with its own pitch, wetness and sometimes a drip after.
void bodyBlood(Canvas& c, int variant) {
    Noise pick(static_cast<uint32_t>(1000 + variant * 17));
    const float pitch = pick.uniform(0.8f, 1.25f);
    const float squelch = pick.uniform(0.7f, 1.4f);
    fleshHit(c, 0.0f, pitch, squelch, 1.0f, 160u + static_cast<uint32_t>(variant) * 3u);
    if (variant % 2 == 0) {
        addNoise(c, pick.uniform(0.07f, 0.12f),
                 {.mode = Svf::Mode::band,
                  .cutoff = 1800.0f * squelch,
                  .cutoffEnd = 600.0f,
                  .q = 4.0f,
                  .attack = 0.003f,
                  .tau = 0.03f,
                  .length = 0.1f,
                  .gain = 0.35f,
                  .seed = 200u + variant});
    }
}

// An arrow glancing off a metal hat: a light helmet clank.
void hitHat(Canvas& c) {
    addClank(c, 0.0f, 900.0f, 0.2f, 1.0f);
    addThump(c, 0.0f, 200.0f, 120.0f, 0.03f, 0.3f);
}

// An arrow against a shield: a heavy, ringing clank.
void hitShield(Canvas& c) {
    addClank(c, 0.0f, 330.0f, 0.3f, 1.0f);
    addThump(c, 0.0f, 120.0f, 60.0f, 0.07f, 0.6f);
}

// A hat knocked off: a light clatter as it bounces to rest.
void dropHat(Canvas& c) {
    clatter(c, 1100.0f, 0.8f, 4, 0.18f);
}

// A shield breaking off: a heavy crash, splinters and a clatter.
void dropShield(Canvas& c) {
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::low,
              .cutoff = 3000.0f,
              .cutoffEnd = 500.0f,
              .q = 0.8f,
              .attack = 0.001f,
              .tau = 0.08f,
              .length = 0.3f,
              .gain = 0.8f,
              .seed = 211});
    addThump(c, 0.0f, 110.0f, 50.0f, 0.1f, 0.6f);
    clatter(c, 360.0f, 0.9f, 4, 0.25f);
}

}  // namespace synth::recipes
