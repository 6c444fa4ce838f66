#include "engine/audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace nock {

namespace {
// The per-frame share of an exponential approach with time constant `seconds`.
float keepPerFrame(float seconds, int sampleRate) {
    return std::exp(-1.0f / (seconds * static_cast<float>(std::max(1, sampleRate))));
}
}  // namespace

SoftLimiter::SoftLimiter(int sampleRate, int channels)
    : channels_(std::max(1, channels)),
      attack_(keepPerFrame(kAttackSeconds, sampleRate)),
      release_(keepPerFrame(kReleaseSeconds, sampleRate)) {}

float SoftLimiter::softClip(float x) {
    const float level = std::fabs(x);
    if (level <= kThreshold) return x;
    // tanh has slope 1 at 0, so the bend joins the straight part without a kink.
    const float room = kCeiling - kThreshold;
    const float bent = kThreshold + room * std::tanh((level - kThreshold) / room);
    return std::copysign(std::min(bent, kCeiling), x);
}

void SoftLimiter::process(float* samples, std::size_t frames) {
    const auto width = static_cast<std::size_t>(channels_);
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * width;
        float peak = 0.0f;
        for (std::size_t c = 0; c < width; ++c) peak = std::max(peak, std::fabs(frame[c]));
        const float wanted = peak > kThreshold ? kThreshold / peak : 1.0f;
        const float keep = wanted < gain_ ? attack_ : release_;
        gain_ = wanted + (gain_ - wanted) * keep;
        for (std::size_t c = 0; c < width; ++c) frame[c] = softClip(frame[c] * gain_);
    }
}

}  // namespace nock
