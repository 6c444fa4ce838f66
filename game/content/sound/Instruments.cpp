/*
 * Builds the instruments that the sound recipes play, from tones, partials, noise and filters. The
 * thump, clank and bell set parameters for the shared add functions, while the brass, voice and
 * pad run their own sample loops. Those loops turn times into sample counts, ask the canvas how
 * many samples fit from the start, and add their result to what is already there.
 */
#include "game/content/sound/Instruments.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Note 69 gives 440 Hz and 12 notes double it, so note 93 gives 440 * 2^2 = 1760 Hz.
float midiHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// The pitch drop and the length both scale with tau: 0.06 gives a 0.09 s glide inside a 0.3 s
// sound.
void addThump(Canvas& out, float at, float f0, float f1, float tau, float gain) {
    addTone(out, at,
            {.wave = Wave::sine,
             .freq = f0,
             .freqEnd = f1,
             .glide = tau * 1.5f,
             .attack = 0.001f,
             .tau = tau,
             .length = tau * 5.0f,
             .gain = gain});
}

// The uneven frequency ratios make it sound metallic, and the higher partials get shorter taus so
// the ring darkens. The partial gains sum to 3.4, which the 0.3 factor brings back to about
// `gain`.
void addClank(Canvas& out, float at, float base, float tau, float gain) {
    addPartials(out, at, base,
                {{1.00f, 1.00f, tau},
                 {1.51f, 0.75f, tau * 0.8f},
                 {2.17f, 0.60f, tau * 0.6f},
                 {2.76f, 0.45f, tau * 0.45f},
                 {3.63f, 0.35f, tau * 0.3f},
                 {4.81f, 0.25f, tau * 0.2f}},
                tau * 5.0f, gain * 0.3f);
    // The strike itself, a 0.04 s tick. Its cutoff follows the base, 330 Hz giving 1320 Hz, and
    // stops at 9000 Hz once the base passes 2250 Hz.
    addNoise(out, at,
             {.mode = Svf::Mode::band,
              .cutoff = std::min(base * 4.0f, 9000.0f),
              .q = 1.5f,
              .tau = 0.006f,
              .length = 0.04f,
              .gain = gain * 0.6f,
              .seed = 11});
}

void addBell(Canvas& out, float at, float freq, float tau, float gain) {
    addPartials(out, at, freq,
                {{1.0f, 1.0f, tau},
                 {2.0f, 0.35f, tau * 0.5f},
                 {3.01f, 0.18f, tau * 0.3f},
                 {4.17f, 0.10f, tau * 0.2f}},
                tau * 5.0f, gain * 0.6f);
}

void addBrass(Canvas& out, float at, const Brass& b) {
    const int rate = out.rate();
    const std::size_t start = samplesFor(at, rate);
    const float total = b.length + b.release;
    const std::size_t n = out.room(start, samplesFor(total, rate));
    // Different start phases keep the two saws from beginning in step; the 0.3 % detune each way
    // below then makes them beat slowly.
    Osc saw1(Wave::saw, 0.0f), saw2(Wave::saw, 0.37f);
    Svf lp(Svf::Mode::low);
    const float dt = 1.0f / static_cast<float>(rate);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * dt;
        float f = b.freq;
        // A fallTo of zero or less means the pitch holds.
        if (b.fallTo > 0.0f) f = sweep(b.freq, b.fallTo, b.length, t);
        // The vibrato runs at 5.5 Hz and fades in over the first third of a second.
        if (b.vibrato > 0.0f) f *= 1.0f + b.vibrato * fastSin(5.5f * t) * std::min(1.0f, t * 3.0f);
        const float env = asrEnv(t, 0.03f, b.length, b.release);
        // The cutoff follows the envelope, so louder means brighter. It is refreshed once per 16
        // samples to save work.
        if (i % 16 == 0) lp.set(b.freq * (1.0f + 5.0f * b.brightness * env), 0.9f, rate);
        const float s = lp.process(0.5f * (saw1.next(f * 0.997f, rate) + saw2.next(f * 1.003f, rate)));
        out.add(start + i, s * env * b.gain);
    }
}

void addVoice(Canvas& out, float at, const Voice& v) {
    const int rate = out.rate();
    const std::size_t start = samplesFor(at, rate);
    const std::size_t n = out.room(start, samplesFor(v.length, rate));
    Osc buzz(Wave::saw);
    Svf f1(Svf::Mode::band), f2(Svf::Mode::band);
    f1.set(v.formant1, 5.0f, rate);
    f2.set(v.formant2, 6.0f, rate);
    Noise jitter(v.seed);
    OnePole wobble;
    wobble.set(8.0f, rate);
    const float dt = 1.0f / static_cast<float>(rate);
    // A per-sample factor that takes the pitch from freq to freqEnd in n steps, so both must be
    // above zero. The max avoids dividing by zero when nothing fits.
    const float glide = std::pow(v.freqEnd / v.freq, 1.0f / std::max<float>(1.0f, static_cast<float>(n)));
    float pitch = v.freq;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * dt;
        // The slow jitter bends f and leaves `pitch` alone, so the wobble cannot build up into
        // drift.
        const float f = pitch * (1.0f + 0.08f * wobble.low(jitter.white()));
        pitch *= glide;
        const float src = buzz.next(f, rate);
        const float env = asrEnv(t, 0.04f, v.length * 0.55f, v.length * 0.45f);
        out.add(start + i, (f1.process(src) + 0.6f * f2.process(src)) * env * v.gain);
    }
}

void addPad(Canvas& out, float at, float freq, float hold, float release, float gain) {
    const int rate = out.rate();
    const std::size_t start = samplesFor(at, rate);
    const std::size_t n = out.room(start, samplesFor(hold + release, rate));
    // At most 0.6 s and at most half the hold: a 0.8 s hold fades in over 0.4 s. At least one
    // sample, as it is a divisor.
    const std::size_t attackN = std::max<std::size_t>(1, samplesFor(std::min(0.6f, hold * 0.5f), rate));
    const std::size_t holdN = samplesFor(hold, rate);
    // The inner min keeps the unsigned subtraction from wrapping when the note is cut off before
    // its hold ends. A note cut during the release fades over the samples that are left.
    const float releaseN = static_cast<float>(std::max<std::size_t>(1, n - std::min(n, holdN)));
    // Two detuned triangles for the chorus, a quiet sine an octave up for air. Inlined phases:
    // pads are most of a track's rendering time.
    const float stepA = freq * 0.996f / static_cast<float>(rate),
                stepB = freq * 1.004f / static_cast<float>(rate);
    const float stepC = 2.0f * freq / static_cast<float>(rate);
    float pa = 0.0f, pb = 0.5f, pc = 0.25f;
    OnePole soft;
    soft.set(1800.0f, rate);
    Buffer note(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float s = 0.4f * (1.0f - 4.0f * std::fabs(pa - 0.5f)) +
                        0.4f * (1.0f - 4.0f * std::fabs(pb - 0.5f)) + 0.3f * fastSin(pc);
        note[i] = soft.low(s) * gain;
        pa += stepA;
        pb += stepB;
        pc += stepC;
        // One subtraction is enough while each step stays below 1, that is, while the frequencies
        // are below the sample rate.
        if (pa >= 1.0f) pa -= 1.0f;
        if (pb >= 1.0f) pb -= 1.0f;
        if (pc >= 1.0f) pc -= 1.0f;
    }
    const std::size_t holdEnd = std::min(n, holdN);
    for (std::size_t i = 0; i < std::min(attackN, n); ++i)
        note[i] *= static_cast<float>(i) / static_cast<float>(attackN);
    for (std::size_t i = holdEnd; i < n; ++i) {
        // Squared, so the level falls quickly at first: halfway through the release it is at a
        // quarter.
        const float x = 1.0f - static_cast<float>(i - holdEnd) / releaseN;
        note[i] *= x * x;
    }
    out.mix(start, note.data(), n);
}

}  // namespace synth
