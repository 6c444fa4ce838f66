#pragma once
// A peak limiter for the final mix, so that many sounds at their peaks over the music never clip.
// Mixed levels below the threshold pass untouched: a single sound sounds as it was made. Above it
// the gain comes down within about a millisecond and recovers over a tenth of a second; what gets
// past the gain while it is still coming down is rounded off by a soft knee that never reaches
// full scale. Gain and knee are both smooth, so the limiter adds no clicks of its own.
#include <cstddef>

namespace nock {

class SoftLimiter {
  public:
    static constexpr float kThreshold = 0.9f;  // -0.9 dBFS: the effects' own peaks stay under it
    static constexpr float kCeiling = 1.0f;    // full scale; the knee approaches it, never passes
    static constexpr float kAttackSeconds = 0.001f;
    static constexpr float kReleaseSeconds = 0.1f;

    SoftLimiter(int sampleRate, int channels);

    // Limits `frames` interleaved frames in place; the channels of a frame share one gain, so the
    // stereo picture holds. The gain carries over from one call to the next.
    void process(float* samples, std::size_t frames);

    // The knee alone: the identity up to kThreshold, then a smooth bend toward kCeiling.
    static float softClip(float x);

    float gain() const { return gain_; }

  private:
    int channels_;
    float attack_;   // share of the gain kept per frame while coming down
    float release_;  // ... and while recovering
    float gain_ = 1.0f;
};

}  // namespace nock
