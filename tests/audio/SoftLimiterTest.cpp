// The limiter on the final mix: a single sound passes as it was made, a battle's worth of sounds at
// their peaks over the music stays under full scale, and the limiting itself adds no jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/SoftLimiter.h"
#include "game/content/sound/AudioTemplates.h"
#include "game/content/sound/SoundEffects.h"
#include "game/content/sound/SoundLibrary.h"

namespace {

using nock::SoftLimiter;

constexpr int kRate = 44100;

float peakOf(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

// The largest change from one sample to the next, per channel of an interleaved buffer.
float largestStep(const std::vector<float>& s, int channels, std::size_t fromFrame = 0) {
    float step = 0.0f;
    const auto width = static_cast<std::size_t>(channels);
    for (std::size_t i = (fromFrame + 1) * width; i < s.size(); ++i)
        step = std::max(step, std::fabs(s[i] - s[i - width]));
    return step;
}

std::vector<float> limited(std::vector<float> samples, int channels) {
    SoftLimiter limiter(kRate, channels);
    limiter.process(samples.data(), samples.size() / static_cast<std::size_t>(channels));
    return samples;
}

// A tone at `amplitude` that starts at a zero crossing after `silence` seconds.
std::vector<float> toneAfterSilence(float frequency, float amplitude, float silence, float seconds) {
    const auto start = static_cast<std::size_t>(silence * kRate);
    std::vector<float> s(static_cast<std::size_t>((silence + seconds) * kRate), 0.0f);
    for (std::size_t i = start; i < s.size(); ++i) {
        const double t = static_cast<double>(i - start) / kRate;
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * t));
    }
    return s;
}

// The clips of the loudest effects, loudest first.
std::vector<const nock::AudioClip*> loudestEffects(std::size_t count) {
    std::vector<const nock::AudioClip*> clips;
    for (const auto& clip : soundEffectClips()) clips.push_back(clip.get());
    std::sort(clips.begin(), clips.end(),
              [](auto* a, auto* b) { return peakOf(a->samples()) > peakOf(b->samples()); });
    clips.resize(std::min(count, clips.size()));
    return clips;
}

std::size_t peakFrame(const std::vector<float>& s) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > std::fabs(s[at])) at = i;
    return at;
}

// The game's mix in stereo as the mixer makes it: every effect at full volume, started so that
// all their peaks fall on one frame, over the first music track at the music source's volume
// (its rate doubled).
std::vector<float> battleMix(const std::vector<const nock::AudioClip*>& effects) {
    std::size_t peakAt = 0;
    for (const auto* clip : effects) peakAt = std::max(peakAt, peakFrame(clip->samples()));
    std::vector<std::size_t> starts;
    std::size_t frames = 0;
    for (const auto* clip : effects) {
        starts.push_back(peakAt - peakFrame(clip->samples()));
        frames = std::max(frames, starts.back() + clip->samples().size());
    }
    const std::vector<float>& music = musicClips().front()->samples();
    std::vector<float> mix(frames * 2, 0.0f);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t m = (f / 2) % music.size();
        const float tune = 0.5f * (music[m] + music[(m + (f % 2)) % music.size()]);
        float sum = kMusicVolume * tune;
        for (std::size_t e = 0; e < effects.size(); ++e) {
            const std::vector<float>& s = effects[e]->samples();
            if (f >= starts[e] && f - starts[e] < s.size()) sum += s[f - starts[e]];
        }
        mix[2 * f] = sum;
        mix[2 * f + 1] = sum;
    }
    return mix;
}

TEST(SoftLimiterTest, EverySingleEffectPassesAsItWasMade) {
    for (const auto& clip : soundEffectClips()) {
        SCOPED_TRACE(clip->name());
        ASSERT_EQ(clip->sampleRate(), kRate);
        const std::vector<float>& made = clip->samples();
        const std::vector<float> heard = limited(made, 1);
        float worst = 0.0f;
        for (std::size_t i = 0; i < made.size(); ++i) worst = std::max(worst, std::fabs(heard[i] - made[i]));
        EXPECT_LE(worst, 1e-6f);
    }
}

TEST(SoftLimiterTest, EightEffectsAtTheirPeaksOverTheMusicStayUnderFullScale) {
    // The mix without the limiter goes far over: that is what used to clip.
    const std::vector<float> raw = battleMix(loudestEffects(8));
    ASSERT_GT(peakOf(raw), 3.0f);
    const std::vector<float> heard = limited(raw, 2);
    EXPECT_LE(peakOf(heard), 1.0f);
    // Still loud: brought under full scale, not down to a whisper.
    EXPECT_GT(peakOf(heard), 0.85f);

    // The worst case: eight copies of the loudest effect, peak on peak.
    const auto* loudest = loudestEffects(1).front();
    const std::vector<const nock::AudioClip*> same(8, loudest);
    EXPECT_LE(peakOf(limited(battleMix(same), 2)), 1.0f);
}

TEST(SoftLimiterTest, TheKneeIsSmoothBoundedAndTheIdentityBelowIt) {
    EXPECT_EQ(SoftLimiter::softClip(0.0f), 0.0f);
    EXPECT_EQ(SoftLimiter::softClip(0.5f), 0.5f);
    EXPECT_EQ(SoftLimiter::softClip(-0.89f), -0.89f);
    EXPECT_EQ(SoftLimiter::softClip(SoftLimiter::kThreshold), SoftLimiter::kThreshold);
    EXPECT_LE(SoftLimiter::softClip(1e6f), 1.0f);
    EXPECT_GE(SoftLimiter::softClip(-1e6f), -1.0f);
    // Rising, never faster than the input, and odd: no jump and no kink anywhere.
    const float h = 1e-4f;
    float before = SoftLimiter::softClip(-12.0f);
    for (float x = -12.0f + h; x < 12.0f; x += h) {
        const float now = SoftLimiter::softClip(x);
        ASSERT_GE(now, before) << x;
        ASSERT_LE(now - before, h * 1.001f) << x;
        ASSERT_EQ(SoftLimiter::softClip(-x), -now) << x;
        before = now;
    }
}

// A sudden burst of eight tones at peak: the output never jumps more than the input itself does,
// and once the gain has come down (5 ms) it is a smooth wave no steeper than a full-scale one.
TEST(SoftLimiterTest, LimitingAddsNoJumps) {
    for (float frequency : {100.0f, 440.0f, 1000.0f, 4000.0f}) {
        SCOPED_TRACE(frequency);
        const std::vector<float> burst =
            toneAfterSilence(frequency, 8.0f * synth::kEffectPeakCeiling, 0.1f, 0.5f);
        const std::vector<float> heard = limited(burst, 1);
        EXPECT_LE(peakOf(heard), 1.0f);
        EXPECT_LE(largestStep(heard, 1), largestStep(burst, 1) + 1e-6f);
        const float fullScaleStep = static_cast<float>(2.0 * std::numbers::pi * frequency / kRate);
        const auto settled = static_cast<std::size_t>((0.1f + 0.005f) * kRate);
        EXPECT_LE(largestStep(heard, 1, settled), 1.5f * fullScaleStep);
    }
}

// The mixer hands the limiter one buffer at a time: cut anywhere, the result is the same.
TEST(SoftLimiterTest, BufferBoundariesLeaveNoSeams) {
    const std::vector<float> raw = battleMix(loudestEffects(8));
    const std::vector<float> whole = limited(raw, 2);
    std::vector<float> pieces = raw;
    SoftLimiter limiter(kRate, 2);
    std::size_t frame = 0;
    const std::size_t frames = raw.size() / 2;
    for (std::size_t size : {1024u, 1u, 333u, 4096u}) {
        for (; frame + size <= frames; frame += size) limiter.process(pieces.data() + frame * 2, size);
    }
    limiter.process(pieces.data() + frame * 2, frames - frame);
    EXPECT_EQ(pieces, whole);
}

// After a busy moment the gain comes back, so the next single effect is as loud as ever.
TEST(SoftLimiterTest, ASingleEffectAfterABusyMomentIsAsLoudAsEver) {
    SoftLimiter limiter(kRate, 1);
    std::vector<float> busy = toneAfterSilence(440.0f, 8.0f, 0.0f, 0.3f);
    limiter.process(busy.data(), busy.size());
    EXPECT_LT(limiter.gain(), 0.2f);
    std::vector<float> quiet(static_cast<std::size_t>(0.6f * kRate), 0.0f);
    limiter.process(quiet.data(), quiet.size());
    const nock::AudioClip* loudest = loudestEffects(1).front();
    std::vector<float> single = loudest->samples();
    limiter.process(single.data(), single.size());
    EXPECT_NEAR(peakOf(single), peakOf(loudest->samples()), 0.01f * peakOf(loudest->samples()));
}

}  // namespace
