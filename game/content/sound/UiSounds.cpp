// Menu, shop, end-screen and support sounds: bright, tonal, short.
#include <cmath>

#include "game/content/sound/Instruments.h"
#include "game/content/sound/SoundEffects.h"

namespace synth::recipes {

namespace {

// A short woody tick that gives clicks their edge.
void tick(Canvas& c, float at, float cutoff, float gain) {
    addNoise(c, at,
             {.mode = Svf::Mode::band,
              .cutoff = cutoff,
              .q = 2.0f,
              .attack = 0.0005f,
              .tau = 0.003f,
              .length = 0.015f,
              .gain = gain,
              .seed = 5});
}

// A sparkle: a few quick high bell notes drifting upwards.
void sparkle(Canvas& c, float at, float base, int count, float spacing, float gain, uint32_t seed) {
    Noise pick(seed);
    for (int i = 0; i < count; ++i) {
        float f = base * std::pow(2.0f, pick.uniform(0.0f, 1.0f) + 0.08f * static_cast<float>(i));
        addBell(c, at + spacing * static_cast<float>(i), f, 0.08f, gain * (1.0f - 0.5f * i / count));
    }
}

}  // namespace

// Forward: a quick upward blip.
void clickNext(Canvas& c) {
    addTone(c, 0.0f,
            {.wave = Wave::sine,
             .freq = 1100.0f,
             .freqEnd = 1650.0f,
             .glide = 0.03f,
             .attack = 0.001f,
             .tau = 0.03f,
             .length = 0.09f,
             .gain = 0.8f});
    addTone(c, 0.0f,
            {.wave = Wave::triangle,
             .freq = 2200.0f,
             .freqEnd = 3300.0f,
             .glide = 0.03f,
             .attack = 0.001f,
             .tau = 0.012f,
             .length = 0.05f,
             .gain = 0.25f});
    tick(c, 0.0f, 3500.0f, 0.5f);
}

// Back: the same blip falling, a little darker.
void clickBack(Canvas& c) {
    addTone(c, 0.0f,
            {.wave = Wave::sine,
             .freq = 1250.0f,
             .freqEnd = 700.0f,
             .glide = 0.045f,
             .attack = 0.001f,
             .tau = 0.035f,
             .length = 0.1f,
             .gain = 0.8f});
    addTone(c, 0.0f,
            {.wave = Wave::triangle,
             .freq = 2500.0f,
             .freqEnd = 1400.0f,
             .glide = 0.045f,
             .attack = 0.001f,
             .tau = 0.012f,
             .length = 0.05f,
             .gain = 0.2f});
    tick(c, 0.0f, 2500.0f, 0.5f);
}

// A little brass fanfare: C-E-G, then a held C major chord over a drum.
void victory(Canvas& c) {
    const float notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        addBrass(c, 0.14f * static_cast<float>(i),
                 {.freq = midiHz(notes[i]), .length = 0.1f, .release = 0.06f, .gain = 0.5f});
    }
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) {
        addBrass(c, 0.42f,
                 {.freq = midiHz(n), .length = 0.9f, .release = 0.4f, .gain = 0.28f, .vibrato = 0.004f});
    }
    addThump(c, 0.42f, 130.0f, 60.0f, 0.12f, 0.7f);
    addNoise(c, 0.42f,
             {.mode = Svf::Mode::low,
              .cutoff = 4000.0f,
              .cutoffEnd = 800.0f,
              .q = 0.7f,
              .tau = 0.25f,
              .length = 1.0f,
              .gain = 0.15f,
              .seed = 21});
    sparkle(c, 0.5f, 1800.0f, 6, 0.09f, 0.25f, 4);
}

// The sad trombone fall: four notes stepping down, the last one sagging.
void gameOver(Canvas& c) {
    const float notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        addBrass(c, 0.36f * static_cast<float>(i),
                 {.freq = midiHz(notes[i]) / 2.0f,
                  .length = 0.26f,
                  .release = 0.1f,
                  .gain = 0.8f,
                  .brightness = 0.6f});
    }
    addBrass(c, 1.08f,
             {.freq = midiHz(64) / 2.0f,
              .length = 0.9f,
              .release = 0.35f,
              .gain = 0.8f,
              .brightness = 0.6f,
              .vibrato = 0.02f,
              .fallTo = midiHz(62) / 2.0f});
}

// New best: a quick rising run of chimes and a glittering top.
void highScore(Canvas& c) {
    const float notes[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i) addBell(c, 0.07f * static_cast<float>(i), midiHz(notes[i]), 0.25f, 0.6f);
    for (float n : {84.0f, 88.0f, 91.0f}) addBell(c, 0.38f, midiHz(n), 0.5f, 0.3f);
    sparkle(c, 0.42f, 3000.0f, 8, 0.06f, 0.2f, 9);
}

// A popup opens: an airy swell that ends in a soft pop.
void showPopup(Canvas& c) {
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::band,
              .cutoff = 700.0f,
              .cutoffEnd = 3000.0f,
              .q = 1.2f,
              .length = 0.09f,
              .gain = 0.5f,
              .seed = 13,
              .swell = true});
    addTone(c, 0.08f,
            {.wave = Wave::sine,
             .freq = 320.0f,
             .freqEnd = 900.0f,
             .glide = 0.05f,
             .attack = 0.002f,
             .tau = 0.05f,
             .length = 0.18f,
             .gain = 0.9f});
}

// A blade drawn and presented: a bright ringing shing.
void useWeapon(Canvas& c) {
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::high,
              .cutoff = 2500.0f,
              .cutoffEnd = 7000.0f,
              .q = 0.8f,
              .attack = 0.02f,
              .tau = 0.06f,
              .length = 0.18f,
              .gain = 0.35f,
              .seed = 17});
    addPartials(c, 0.04f, 2300.0f,
                {{1.0f, 1.0f, 0.25f}, {1.47f, 0.6f, 0.18f}, {2.09f, 0.4f, 0.12f}, {2.56f, 0.3f, 0.08f}}, 0.5f,
                0.25f);
}

// A soft cap put on: a cloth flop and a small tap.
void useHat(Canvas& c) {
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::low,
              .cutoff = 1500.0f,
              .cutoffEnd = 400.0f,
              .q = 0.7f,
              .attack = 0.01f,
              .tau = 0.05f,
              .length = 0.2f,
              .gain = 0.8f,
              .seed = 23});
    addThump(c, 0.01f, 220.0f, 120.0f, 0.04f, 0.5f);
    tick(c, 0.05f, 1800.0f, 0.3f);
}

// Strapping on a shield: a deep clank.
void useShield(Canvas& c) {
    addClank(c, 0.0f, 420.0f, 0.22f, 0.9f);
    addThump(c, 0.0f, 140.0f, 70.0f, 0.06f, 0.6f);
}

// Mail armour: a jingle of small rings over a soft thump.
void useArmor(Canvas& c) {
    addThump(c, 0.0f, 160.0f, 90.0f, 0.05f, 0.5f);
    Noise pick(31);
    for (int i = 0; i < 7; ++i) {
        addPartials(c, pick.uniform(0.0f, 0.28f), pick.uniform(3000.0f, 5200.0f),
                    {{1.0f, 1.0f, 0.04f}, {1.73f, 0.5f, 0.025f}, {2.61f, 0.3f, 0.015f}}, 0.15f, 0.25f);
    }
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::high,
              .cutoff = 5000.0f,
              .q = 0.7f,
              .attack = 0.01f,
              .tau = 0.1f,
              .length = 0.3f,
              .gain = 0.12f,
              .seed = 33});
}

// One step of the coin counter: a tiny bright tick, heard many times in a row.
void stepCoin(Canvas& c) {
    addPartials(c, 0.0f, midiHz(100), {{1.0f, 1.0f, 0.025f}, {2.0f, 0.3f, 0.012f}}, 0.07f, 0.6f);
    tick(c, 0.0f, 6000.0f, 0.2f);
}

// Into battle: a war-drum hit and a rising horn call.
void startBattle(Canvas& c) {
    addThump(c, 0.0f, 120.0f, 55.0f, 0.15f, 0.9f);
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::low,
              .cutoff = 900.0f,
              .q = 0.7f,
              .tau = 0.05f,
              .length = 0.2f,
              .gain = 0.6f,
              .seed = 37});
    addBrass(c, 0.06f, {.freq = midiHz(55), .length = 0.22f, .release = 0.06f, .gain = 0.45f});
    addBrass(c, 0.32f,
             {.freq = midiHz(62), .length = 0.45f, .release = 0.25f, .gain = 0.45f, .vibrato = 0.006f});
    addThump(c, 0.32f, 110.0f, 55.0f, 0.12f, 0.6f);
}

// Healing: a warm rising arpeggio with a shimmer on top.
void supportMoreHp(Canvas& c) {
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) addBell(c, 0.08f * static_cast<float>(i), midiHz(notes[i]), 0.35f, 0.5f);
    addTone(c, 0.0f,
            {.wave = Wave::triangle,
             .freq = midiHz(60),
             .freqEnd = midiHz(72),
             .glide = 0.35f,
             .attack = 0.1f,
             .tau = 0.35f,
             .length = 1.0f,
             .gain = 0.35f,
             .vibratoHz = 6.0f,
             .vibratoDepth = 0.01f});
    addNoise(c, 0.1f,
             {.mode = Svf::Mode::high,
              .cutoff = 4000.0f,
              .cutoffEnd = 9000.0f,
              .q = 0.7f,
              .attack = 0.2f,
              .tau = 0.2f,
              .length = 0.8f,
              .gain = 0.08f,
              .seed = 41});
}

// Freeze: an icy crystal shimmer falling over a cold breath of air.
void supportFreeze(Canvas& c) {
    Noise pick(43);
    for (int i = 0; i < 14; ++i) {
        const float at = 0.05f * static_cast<float>(i) + pick.uniform(0.0f, 0.03f);
        const float f = pick.uniform(2400.0f, 5200.0f) * (1.0f - 0.025f * static_cast<float>(i));
        addPartials(c, at, f, {{1.0f, 1.0f, 0.18f}, {2.32f, 0.5f, 0.1f}, {4.25f, 0.3f, 0.05f}}, 0.5f,
                    0.22f * (1.0f - 0.04f * i));
    }
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::band,
              .cutoff = 9000.0f,
              .cutoffEnd = 2500.0f,
              .q = 1.5f,
              .attack = 0.05f,
              .tau = 0.35f,
              .length = 1.1f,
              .gain = 0.3f,
              .seed = 47});
    addTone(c, 0.0f,
            {.wave = Wave::sine,
             .freq = 1568.0f,
             .freqEnd = 1480.0f,
             .glide = 0.8f,
             .attack = 0.05f,
             .tau = 0.4f,
             .length = 1.1f,
             .gain = 0.15f,
             .vibratoHz = 9.0f,
             .vibratoDepth = 0.01f});
}

// A protective shield: an energy hum swelling open with a rising ring.
void supportShield(Canvas& c) {
    addBrass(c, 0.0f,
             {.freq = 110.0f,
              .length = 0.5f,
              .release = 0.3f,
              .gain = 0.5f,
              .brightness = 2.0f,
              .vibrato = 0.01f});
    addBrass(c, 0.0f, {.freq = 165.0f, .length = 0.5f, .release = 0.3f, .gain = 0.3f, .brightness = 2.0f});
    addTone(c, 0.05f,
            {.wave = Wave::sine,
             .freq = 660.0f,
             .freqEnd = 1320.0f,
             .glide = 0.4f,
             .attack = 0.05f,
             .tau = 0.3f,
             .length = 0.8f,
             .gain = 0.3f,
             .vibratoHz = 12.0f,
             .vibratoDepth = 0.015f});
    addClank(c, 0.0f, 900.0f, 0.2f, 0.25f);
}

// Super arrow: a charging sweep up that bursts into sparkle.
void supportSuperArrow(Canvas& c) {
    addTone(c, 0.0f,
            {.wave = Wave::square,
             .freq = 180.0f,
             .freqEnd = 1400.0f,
             .glide = 0.45f,
             .attack = 0.02f,
             .tau = 0.6f,
             .length = 0.5f,
             .gain = 0.35f,
             .vibratoHz = 18.0f,
             .vibratoDepth = 0.03f,
             .lowpass = 3000.0f});
    addNoise(c, 0.0f,
             {.mode = Svf::Mode::band,
              .cutoff = 500.0f,
              .cutoffEnd = 5000.0f,
              .q = 2.0f,
              .length = 0.48f,
              .gain = 0.4f,
              .seed = 53,
              .swell = true});
    addBell(c, 0.46f, midiHz(88), 0.25f, 0.45f);
    addBell(c, 0.46f, midiHz(95), 0.2f, 0.3f);
    sparkle(c, 0.5f, 2500.0f, 6, 0.05f, 0.2f, 57);
}

// Coins: the classic two-note chime.
void coin(Canvas& c) {
    const std::vector<Partial> metal = {
        {1.0f, 1.0f, 0.3f}, {2.0f, 0.3f, 0.15f}, {3.0f, 0.12f, 0.08f}, {4.2f, 0.08f, 0.04f}};
    addPartials(c, 0.0f, midiHz(83), metal, 0.08f, 0.5f);
    addPartials(c, 0.075f, midiHz(88), metal, 0.55f, 0.55f);
    tick(c, 0.0f, 7000.0f, 0.15f);
}

}  // namespace synth::recipes
