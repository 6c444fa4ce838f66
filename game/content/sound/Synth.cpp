/*
 * Renders notes as mono float samples and adds them onto a Canvas, so overlapping notes sum
 * instead of replacing each other. Each note renderer takes the sample rate from the canvas, turns
 * seconds into sample counts with samplesFor, and asks Canvas::room how much of the note fits
 * before it computes anything. Oscillator, filter and noise state is local to one call, so notes
 * don't influence each other and equal arguments render equal samples. The sine table is the one
 * piece of data they share, and it is only read after start-up.
 */
#include "game/content/sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

// The extra last entry lets fastSin read i + 1 for its highest index, 4095, without wrapping. The
// table is filled during dynamic initialisation, so a static initialiser in another source file
// must not render sound: it could still read zeros.
const std::array<float, kSinTableSize + 1> kSinTable = [] {
    std::array<float, kSinTableSize + 1> t{};
    for (int i = 0; i <= kSinTableSize; ++i) {
        t[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSinTableSize));
    }
    return t;
}();

namespace {

// polyBLEP residual: rounds off the step of a saw or square within one sample of the jump.
float polyBlep(float t, float dt) {
    // Just after the jump the residual runs from -1 at t = 0 to 0 at t = dt; just before it, from
    // 0 up to 1. With dt = 0 neither branch is taken for a phase in [0, 1), so nothing is divided
    // by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Linear fade over the last few milliseconds, so a note cut at its length does not click.
float tailFade(std::size_t i, std::size_t n, std::size_t fadeN) {
    // With n = 100 and fadeN = 10, sample 90 still has gain 1 and sample 99 has 0.1. A note
    // shorter than the fade starts below full gain.
    if (fadeN == 0 || i + fadeN < n) return 1.0f;
    return static_cast<float>(n - i) / static_cast<float>(fadeN);
}

}  // namespace

std::size_t samplesFor(float seconds, int rate) {
    // Negative times are raised to 0 first, since a negative count would turn into a huge unsigned
    // one.
    return static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * static_cast<float>(rate)));
}

float Noise::white() {
    // Xorshift never leaves a zero state, which is why the constructor replaces seed 0. The top 24
    // bits fit a float exactly and give values from -1 to just under 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
}

float Noise::uniform(float a, float b) {
    return a + (b - a) * (white() * 0.5f + 0.5f);
}

int Noise::below(int n) {
    if (n <= 1) return 0;
    // Called only to advance the state. The early return above doesn't advance it, so changing n
    // to or from 1 shifts all later draws from this generator.
    white();
    return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(n));
}

float Osc::next(float freqHz, int rate) {
    // A negative frequency holds the phase still, and one above half the rate is treated as half
    // the rate.
    float dt = std::clamp(freqHz / static_cast<float>(rate), 0.0f, 0.5f);
    float p = phase_;
    float out = 0.0f;
    switch (wave_) {
        case Wave::sine:
            out = fastSin(p);
            break;
        case Wave::triangle:
            out = 1.0f - 4.0f * std::fabs(p - 0.5f);
            break;
        case Wave::saw:
            out = 2.0f * p - 1.0f - polyBlep(p, dt);
            break;
        case Wave::square: {
            // A square jumps twice per cycle: up at 0 and down at 0.5. Shifting the phase by half
            // a cycle puts the falling jump at 0, so the same residual can be subtracted there.
            float half = p + 0.5f;
            if (half >= 1.0f) half -= 1.0f;
            out = (p < 0.5f ? 1.0f : -1.0f) + polyBlep(p, dt) - polyBlep(half, dt);
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= std::floor(phase_);
    return out;
}

float sweep(float f0, float f1, float time, float t) {
    if (f1 <= 0.0f || time <= 0.0f || f0 <= 0.0f) return f0;
    float x = std::clamp(t / time, 0.0f, 1.0f);
    // Equal times give equal pitch ratios: 400 to 1600 Hz passes 800 Hz at the halfway point.
    return f0 * std::pow(f1 / f0, x);
}

float pluckEnv(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    // An attack of 0 never gets here, so the division is fine and the envelope starts at 1.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / std::max(tau, 1e-4f));
}

float asrEnv(float t, float attack, float hold, float release) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    if (t < hold) return 1.0f;
    // Release is timed from hold, which counts from the note's start, so hold must be at least
    // attack for a curve without a jump. Squaring makes the fall quick at first: halfway through
    // the release the level is 0.25.
    float x = 1.0f - (t - hold) / std::max(release, 1e-4f);
    return x > 0.0f ? x * x : 0.0f;
}

void Svf::set(float cutoffHz, float q, int rate) {
    // The upper limit stays below half the rate, where the tangent would blow up. Only
    // coefficients change here; the filter's memory is kept, so it can be retuned in mid-note.
    // Until the first call, low and band modes output silence.
    float fc = std::clamp(cutoffHz, 10.0f, 0.49f * static_cast<float>(rate));
    g_ = std::tan(kPi * fc / static_cast<float>(rate));
    k_ = 1.0f / std::max(q, 0.05f);
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

float Svf::process(float x) {
    float v3 = x - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode_) {
        case Mode::low:
            return v2;
        case Mode::band:
            return v1 * k_;  // unity gain at the centre, whatever the q
        case Mode::high:
            return x - k_ * v1 - v2;
    }
    return v2;
}

void OnePole::set(float cutoffHz, int rate) {
    a_ = 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(rate));
}

void Canvas::mix(std::size_t start, const float* src, std::size_t n) {
    const std::size_t size = buf_.size();
    // Also protects the modulo below from a zero size.
    if (size == 0) return;
    std::size_t done = 0;
    if (start < size) {
        const std::size_t direct = std::min(n, size - start);
        float* dst = buf_.data() + start;
        for (std::size_t i = 0; i < direct; ++i) dst[i] += src[i];
        done = direct;
    }
    if (!ring_) return;
    // On a ring of 100 samples, a 20-sample note at 90 puts 10 samples straight in and the other
    // 10 at 0 to 9.
    for (std::size_t i = done; i < n; ++i) buf_[(start + i) % size] += src[i];
}

std::size_t Canvas::room(std::size_t start, std::size_t wanted) const {
    if (ring_) return wanted;
    if (start >= buf_.size()) return 0;
    return std::min(wanted, buf_.size() - start);
}

void addTone(Canvas& out, float at, const Tone& tone) {
    const int rate = out.rate();
    const std::size_t start = samplesFor(at, rate);
    const std::size_t n = out.room(start, samplesFor(tone.length, rate));
    // At least one sample, because the ramp divides by it. The first sample of a tone is therefore
    // at zero level.
    const std::size_t attackN = std::max<std::size_t>(1, samplesFor(tone.attack, rate));
    const std::size_t glideN = samplesFor(tone.glide, rate);
    const std::size_t fadeN = samplesFor(0.004f, rate);
    // Applying this factor once per sample brings the level to 1/e after tau seconds without an
    // exp call each time.
    const float decayMul = std::exp(-1.0f / (std::max(tone.tau, 1e-4f) * static_cast<float>(rate)));
    // After glideN multiplications the pitch arrives at freqEnd. A glide needs a start frequency
    // above zero.
    const float glideMul = (tone.freqEnd > 0.0f && glideN > 0)
                               ? std::pow(tone.freqEnd / tone.freq, 1.0f / static_cast<float>(glideN))
                               : 1.0f;
    Osc osc(tone.wave);
    Svf lp(Svf::Mode::low);
    if (tone.lowpass > 0.0f) lp.set(tone.lowpass, 0.707f, rate);
    float freq = tone.freq;
    float decay = 1.0f;
    float vibPhase = 0.0f;
    const float vibStep = tone.vibratoHz / static_cast<float>(rate);
    for (std::size_t i = 0; i < n; ++i) {
        // Vibrato bends this copy, so it doesn't build up in the gliding pitch.
        float f = freq;
        if (tone.vibratoDepth > 0.0f) {
            f *= 1.0f + tone.vibratoDepth * fastSin(vibPhase);
            vibPhase += vibStep;
        }
        float s = osc.next(f, rate);
        if (tone.lowpass > 0.0f) s = lp.process(s);
        float env = i < attackN ? static_cast<float>(i) / static_cast<float>(attackN) : decay;
        if (i >= attackN) decay *= decayMul;
        out.add(start + i, s * env * tone.gain * tailFade(i, n, fadeN));
        if (i < glideN) freq *= glideMul;
    }
}

void addNoise(Canvas& out, float at, const NoiseBurst& burst) {
    const int rate = out.rate();
    const std::size_t start = samplesFor(at, rate);
    const std::size_t n = out.room(start, samplesFor(burst.length, rate));
    if (n == 0) return;
    const std::size_t attackN = std::max<std::size_t>(1, samplesFor(burst.attack, rate));
    const std::size_t fadeN = samplesFor(0.005f, rate);
    const float decayMul = std::exp(-1.0f / (std::max(burst.tau, 1e-4f) * static_cast<float>(rate)));
    const float cutoffEnd = burst.cutoffEnd > 0.0f ? burst.cutoffEnd : burst.cutoff;
    Noise noise(burst.seed);
    Svf filter(burst.mode);
    float decay = 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        // Measured over the samples that fit, so a burst cut short by the canvas still completes
        // its sweep and swell.
        float x = static_cast<float>(i) / static_cast<float>(n);
        // Retuning costs a tan and a pow, so it is done every 32 samples. It must include i = 0,
        // as the filter needs coefficients before its first sample.
        if (i % 32 == 0) filter.set(sweep(burst.cutoff, cutoffEnd, 1.0f, x), burst.q, rate);
        float s = filter.process(noise.white());
        float env;
        if (burst.swell) {
            env = x * x;
        } else {
            env = i < attackN ? static_cast<float>(i) / static_cast<float>(attackN) : decay;
            if (i >= attackN) decay *= decayMul;
        }
        out.add(start + i, s * env * burst.gain * tailFade(i, n, fadeN));
    }
}

void addPartials(Canvas& out, float at, float baseFreq, const std::vector<Partial>& partials, float length,
                 float gain, float attack) {
    const int rate = out.rate();
    const std::size_t start = samplesFor(at, rate);
    const std::size_t n = out.room(start, samplesFor(length, rate));
    // Capped at n because the ramp writes straight into the note buffer.
    const std::size_t attackN = std::min(n, std::max<std::size_t>(1, samplesFor(attack, rate)));
    Buffer note(n, 0.0f);
    for (const Partial& p : partials) {
        const float freq = baseFreq * p.ratio;
        if (freq >= 0.45f * static_cast<float>(rate)) continue;  // would alias
        const float step = freq / static_cast<float>(rate);
        const float decayMul = std::exp(-1.0f / (std::max(p.tau, 1e-4f) * static_cast<float>(rate)));
        const float amp = p.gain * gain;
        float phase = 0.0f;
        for (std::size_t i = 0; i < attackN; ++i) {
            note[i] += fastSin(phase) * amp * static_cast<float>(i) / static_cast<float>(attackN);
            phase += step;
            if (phase >= 1.0f) phase -= 1.0f;
        }
        float env = amp;
        // The limit is relative to the partial's own level and is reached after about 9.2 time
        // constants.
        for (std::size_t i = attackN; i < n && env > 1e-4f * amp; ++i) {  // stop once it has died away
            note[i] += fastSin(phase) * env;
            env *= decayMul;
            phase += step;
            if (phase >= 1.0f) phase -= 1.0f;
        }
    }
    // Capped so that n - fadeN can't wrap below zero.
    const std::size_t fadeN = std::min(n, samplesFor(0.005f, rate));
    for (std::size_t i = n - fadeN; i < n; ++i) note[i] *= tailFade(i, n, fadeN);
    out.mix(start, note.data(), n);
}

void addPluck(Canvas& out, float at, const Pluck& pluck) {
    const int rate = out.rate();
    const std::size_t start = samplesFor(at, rate);
    const std::size_t n = out.room(start, samplesFor(pluck.length, rate));
    // Loop delay = line + half a sample of the averager + a fractional all-pass, so plucks stay in tune.
    const float period = static_cast<float>(rate) / std::max(pluck.freq, 20.0f);
    // At 44100 Hz a 441 Hz string has a period of 100: the line takes 99, the averager 0.5 and the
    // all-pass the remaining 0.5, giving c = 1/3. Subtracting 0.6 before rounding down leaves the
    // all-pass at least 0.1 of a sample.
    const auto lineN = static_cast<std::size_t>(std::max(2.0f, std::floor(period - 0.6f)));
    const float frac = std::max(0.1f, period - 0.5f - static_cast<float>(lineN));
    const float c = (1.0f - frac) / (1.0f + frac);
    std::vector<float> line(lineN);
    Noise noise(pluck.seed);
    OnePole tone;
    tone.set(300.0f + pluck.brightness * 9000.0f, rate);
    float mean = 0.0f;
    for (float& v : line) {
        v = tone.low(noise.white());
        mean += v;
    }
    mean /= static_cast<float>(lineN);
    for (float& v : line) v -= mean;  // no DC, so the string settles on silence
    const std::size_t fadeN = samplesFor(0.01f, rate);
    const std::size_t attackN = samplesFor(pluck.attack, rate);
    std::size_t idx = 0;
    float prev = 0.0f, apIn = 0.0f, apOut = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        float s = line[idx];
        // Averaging neighbours dampens high harmonics faster than low ones, so the string dulls as
        // it rings.
        float avg = pluck.decay * 0.5f * (s + prev);
        prev = s;
        float ap = c * avg + apIn - c * apOut;
        apIn = avg;
        apOut = ap;
        // Overwrites the slot just read, which comes round again lineN samples later.
        line[idx] = ap;
        idx = idx + 1 == lineN ? 0 : idx + 1;
        const float pick = i < attackN ? static_cast<float>(i) / static_cast<float>(attackN) : 1.0f;
        out.add(start + i, s * pick * pluck.gain * tailFade(i, n, fadeN));
    }
}

void mixInto(Canvas& dst, float at, const Buffer& src, float gain) {
    const std::size_t start = samplesFor(at, dst.rate());
    const std::size_t n = dst.room(start, src.size());
    for (std::size_t i = 0; i < n; ++i) dst.add(start + i, src[i] * gain);
}

float softClip(float x) {
    // The curve gives exactly 1 at x = 3 (3 * 36 / 108) and would keep growing past it, so the
    // input is limited first.
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

}  // namespace synth
