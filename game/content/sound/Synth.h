#pragma once
// The small synthesiser every effect and music track of the game is made with: oscillators, noise,
// envelopes, filters and pitch sweeps, written into mono float buffers.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

using Buffer = std::vector<float>;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;

// Seconds to samples, rounded to the nearest sample.
std::size_t samplesFor(float seconds, int rate);

// A fixed-seed generator, so the same recipe always renders the same sound.
class Noise {
  public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
    float white();                    // uniform in [-1, 1]
    float uniform(float a, float b);  // uniform in [a, b]
    int below(int n);                 // uniform in [0, n)

  private:
    uint32_t state_;
};

enum class Wave { sine, triangle, saw, square };

// Phase-accumulating oscillator; the frequency may change every sample (sweeps, vibrato).
// Saw and square are band-limited with polyBLEP so high notes stay clean.
class Osc {
  public:
    explicit Osc(Wave wave = Wave::sine, float phase = 0.0f) : wave_(wave), phase_(phase) {}
    float next(float freqHz, int rate);

  private:
    Wave wave_;
    float phase_;  // in cycles, [0, 1)
};

// Table sine on a phase in cycles; the synth calls it millions of times per track.
constexpr int kSinTableSize = 4096;
extern const std::array<float, kSinTableSize + 1> kSinTable;
inline float fastSin(float cycles) {
    float p = cycles - static_cast<float>(static_cast<int>(cycles));  // cheaper than floor
    if (p < 0.0f) p += 1.0f;
    const float x = p * static_cast<float>(kSinTableSize);
    const int i = std::min(static_cast<int>(x), kSinTableSize - 1);
    return kSinTable[i] + (kSinTable[i + 1] - kSinTable[i]) * (x - static_cast<float>(i));
}

// Exponential glide from f0 to f1 over `time` seconds, then holds f1.
float sweep(float f0, float f1, float time, float t);

// Attack-decay envelope: linear rise over `attack`, then exponential fall with time constant `tau`.
float pluckEnv(float t, float attack, float tau);

// Attack-sustain-release envelope for a note held `hold` seconds (from its start) and then let go.
float asrEnv(float t, float attack, float hold, float release);

// Topology-preserving state-variable filter: stable while its cutoff is swept per sample.
class Svf {
  public:
    enum class Mode { low, band, high };
    explicit Svf(Mode mode) : mode_(mode) {}
    void set(float cutoffHz, float q, int rate);
    float process(float x);

  private:
    Mode mode_;
    float g_ = 0.0f, k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// One-pole smoothing low-pass; cheap tone shaping for noise beds.
class OnePole {
  public:
    void set(float cutoffHz, int rate);
    float low(float x) {
        z_ += a_ * (x - z_);
        return z_;
    }
    float high(float x) { return x - low(x); }

  private:
    float a_ = 1.0f, z_ = 0.0f;
};

// Where rendered samples go: a plain buffer that drops what falls past its end, or a ring (for loops)
// where a note ringing past the end comes back in at the start, so the loop point is seamless.
class Canvas {
  public:
    Canvas(Buffer& buffer, int rate, bool ring = false) : buf_(buffer), rate_(rate), ring_(ring) {}
    int rate() const { return rate_; }
    std::size_t size() const { return buf_.size(); }
    void add(std::size_t index, float v) {
        if (index < buf_.size()) {
            buf_[index] += v;
        } else if (ring_ && !buf_.empty()) {
            buf_[index % buf_.size()] += v;
        }
    }
    // Adds a whole rendered note at once (faster than sample by sample).
    void mix(std::size_t start, const float* src, std::size_t n);
    // Samples a note starting at sample `start` may write before it would overrun the canvas.
    std::size_t room(std::size_t start, std::size_t wanted) const;

  private:
    Buffer& buf_;
    int rate_;
    bool ring_;
};

// A tone: one oscillator with a pitch glide, optional vibrato and an attack-decay envelope.
struct Tone {
    Wave wave = Wave::sine;
    float freq = 440.0f;   // start frequency
    float freqEnd = 0.0f;  // glide target; 0 keeps the pitch
    float glide = 0.0f;    // seconds the glide takes
    float attack = 0.002f;
    float tau = 0.2f;     // decay time constant
    float length = 0.5f;  // seconds rendered
    float gain = 1.0f;
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the frequency
    float lowpass = 0.0f;       // cutoff in Hz; 0 = none
};
void addTone(Canvas& out, float at, const Tone& tone);

// A burst of filtered noise whose filter centre can sweep (whooshes, thuds, crackle beds).
struct NoiseBurst {
    Svf::Mode mode = Svf::Mode::band;
    float cutoff = 1000.0f;
    float cutoffEnd = 0.0f;  // sweep target; 0 keeps the cutoff
    float q = 1.0f;
    float attack = 0.002f;
    float tau = 0.1f;
    float length = 0.3f;
    float gain = 1.0f;
    uint32_t seed = 1;
    bool swell = false;  // envelope rises to the end instead of decaying
};
void addNoise(Canvas& out, float at, const NoiseBurst& burst);

// Struck metal, glass or a bell: decaying sine partials at the given ratios of a base frequency.
struct Partial {
    float ratio;
    float gain;
    float tau;
};
void addPartials(Canvas& out, float at, float baseFreq, const std::vector<Partial>& partials, float length,
                 float gain, float attack = 0.0005f);

// A plucked string (Karplus-Strong): the bow's twang and the music's plucks.
struct Pluck {
    float freq = 220.0f;
    float length = 1.0f;
    float gain = 1.0f;
    float brightness = 0.5f;  // 0 = dull, 1 = bright
    float decay = 0.996f;     // feedback per period
    uint32_t seed = 7;
    float attack = 0.0f;  // seconds of fade-in; softens the pick for the music
};
void addPluck(Canvas& out, float at, const Pluck& pluck);

// Mixes `src` scaled by `gain` into `dst` starting at `at` seconds.
void mixInto(Canvas& dst, float at, const Buffer& src, float gain);

// Soft saturation for warmth; keeps |x| below 1.
float softClip(float x);

}  // namespace synth
