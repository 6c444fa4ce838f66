/*
 * Turns a rendered buffer into a loudness figure and a gain that brings it to a target. Samples
 * run through two filters in series, their squares go into a running sum, and the loudest short
 * window of that sum becomes the level in dB. The gain then follows from that level and the sample
 * peak. One-shots first lose their DC and get faded ends, and they are measured after that because
 * both steps change the level.
 */
#include "game/content/sound/Levels.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Direct-form biquad with coefficients normalised by a0.
struct Biquad {
    // Brace lists fill these in the order b0, b1, b2, a1, a2; the history below starts at zero, so
    // a fresh filter is needed for each signal.
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double process(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting filter, designed for any sample rate.
Biquad presenceShelf(int rate) {
    const double gainDb = 3.99984385397, q = 0.7071752369554193, fc = 1681.9744509555319;
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = 2.0 * 3.14159265358979323846 * fc / rate;
    const double alpha = std::sin(w) / (2.0 * q), cw = std::cos(w), sa = 2.0 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * cw + sa;
    return {a * ((a + 1) + (a - 1) * cw + sa) / a0, -2 * a * ((a - 1) + (a + 1) * cw) / a0,
            a * ((a + 1) + (a - 1) * cw - sa) / a0, 2 * ((a - 1) - (a + 1) * cw) / a0,
            ((a + 1) - (a - 1) * cw - sa) / a0};
}

Biquad lowCut(int rate) {
    const double q = 0.5003270373253953, fc = 38.13547087613982;
    const double w = 2.0 * 3.14159265358979323846 * fc / rate;
    const double alpha = std::sin(w) / (2.0 * q), cw = std::cos(w);
    const double a0 = 1 + alpha;
    // The three b terms add up to zero, so a constant input dies away to nothing.
    return {(1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0};
}

}  // namespace

float loudnessDb(const Buffer& samples, int rate) {
    if (samples.empty()) return -120.0f;
    Biquad shelf = presenceShelf(rate), cut = lowCut(rate);
    std::vector<double> energy(samples.size() + 1, 0.0);  // running sum of the weighted square
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double y = cut.process(shelf.process(samples[i]));
        energy[i + 1] = energy[i] + y * y;
    }
    // A sound shorter than 100 ms is measured whole. At 44100 Hz the window is about 4410 samples
    // and the hop 441, so neighbouring windows overlap by nine tenths.
    const std::size_t window = std::min<std::size_t>(samples.size(), samplesFor(0.1f, rate));
    const std::size_t hop = std::max<std::size_t>(1, window / 10);
    double loudest = 0.0;
    for (std::size_t s = 0; s + window <= samples.size(); s += hop) {
        // Subtracting two running sums gives a window's energy without adding its samples again.
        loudest = std::max(loudest, (energy[s + window] - energy[s]) / static_cast<double>(window));
    }
    // The floor avoids the logarithm of zero and meets the formula exactly: a mean square of 1e-12
    // is -120 dB.
    return loudest > 1e-12 ? static_cast<float>(10.0 * std::log10(loudest)) : -120.0f;
}

float peakOf(const Buffer& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void level(Buffer& samples, int rate, float targetDb, float peakCeiling) {
    if (samples.empty()) return;
    OnePole dc;
    dc.set(12.0f, rate);
    for (float& s : samples) s = dc.high(s);
    const std::size_t fadeIn = std::min(samples.size(), samplesFor(0.0015f, rate));
    const std::size_t fadeOut = std::min(samples.size(), samplesFor(0.01f, rate));
    // The fades follow the DC filter, which could otherwise move the end samples away from zero
    // again.
    for (std::size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / fadeIn;
    for (std::size_t i = 0; i < fadeOut; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / fadeOut;
    normalise(samples, rate, targetDb, peakCeiling);
}

void normalise(Buffer& samples, int rate, float targetDb, float peakCeiling) {
    const float now = loudnessDb(samples, rate);
    const float peak = peakOf(samples);
    // Silence is left alone; a zero peak would also divide by zero below.
    if (now <= -119.0f || peak <= 0.0f) return;
    // The smaller gain wins, so the ceiling beats the target. Going from -21 to -15 dB asks for
    // about 2.0, but a peak of 0.6 under a ceiling of 0.89 allows about 1.48.
    const float gain = std::min(std::pow(10.0f, (targetDb - now) / 20.0f), peakCeiling / peak);
    for (float& s : samples) s *= gain;
}

std::size_t audibleLength(const Buffer& samples) {
    // A factor of 0.001 is -60 dB. An all-zero buffer has a floor of 0 and, through the <= below,
    // a length of 0.
    const float floor = peakOf(samples) * 0.001f;
    std::size_t n = samples.size();
    while (n > 0 && std::fabs(samples[n - 1]) <= floor) --n;
    return n;
}

}  // namespace synth
