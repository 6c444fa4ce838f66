// The music: long enough, whole bars, a seamless loop point, and calm beside the effects.
#include <gtest/gtest.h>

#include <string>

#include "AudioTestKit.h"
#include "game/content/sound/Levels.h"
#include "game/content/sound/MusicTracks.h"
#include "game/content/sound/SoundEffects.h"
#include "game/content/sound/SoundLibrary.h"

namespace {

using namespace audiotest;

TEST(MusicTracksTest, ThereAreAtLeastThree) {
    EXPECT_GE(synth::musicTracks().size(), 3u);
}

TEST(MusicTracksTest, IndexPastTheEndRendersNothing) {
    EXPECT_TRUE(synth::renderTrack(synth::musicTracks().size()).empty());
}

class EveryTrack : public ::testing::TestWithParam<std::size_t> {
  protected:
    const synth::MusicTrack& track() const { return synth::musicTracks()[GetParam()]; }
    const std::vector<float>& samples() const { return musicClips()[GetParam()]->samples(); }
    std::size_t barSamples() const {
        return synth::samplesFor(60.0f / track().bpm * static_cast<float>(track().beatsPerBar),
                                 synth::kMusicRate);
    }
};

TEST_P(EveryTrack, LastsAtLeastThirtySecondsOfWholeBars) {
    const auto& s = samples();
    EXPECT_GE(static_cast<float>(s.size()) / synth::kMusicRate, 30.0f);
    EXPECT_EQ(s.size(), barSamples() * static_cast<std::size_t>(track().bars));
    EXPECT_EQ(musicClips()[GetParam()]->sampleRate(), synth::kMusicRate);
}

// The jump from the last sample to the first must be no bigger than the jumps at the bar lines
// inside the track, where the same notes begin: a loop that cut ringing notes off, or began with a
// hard attack, would stand out here.
TEST_P(EveryTrack, LoopPointIsSeamless) {
    const auto& s = samples();
    const std::size_t bar = barSamples();
    float innerJump = 0.0f;
    for (std::size_t b = bar; b < s.size(); b += bar)
        innerJump = std::max(innerJump, std::fabs(s[b] - s[b - 1]));
    const float seam = std::fabs(s.front() - s.back());
    EXPECT_LE(seam, innerJump + 1e-4f);
    EXPECT_LT(seam, 0.01f);

    // Nor does the level change more across the seam than across a bar line.
    const std::size_t w = synth::samplesFor(0.05f, synth::kMusicRate);
    auto stepAt = [&](std::size_t at) { return std::fabs(toDb(rms(s, at, w)) - toDb(rms(s, at - w, w))); };
    float innerStep = 0.0f;
    for (std::size_t b = bar; b < s.size(); b += bar) innerStep = std::max(innerStep, stepAt(b));
    EXPECT_LE(std::fabs(toDb(rms(s, 0, w)) - toDb(rms(s, s.size() - w, w))), innerStep + 1.0f);
}

TEST_P(EveryTrack, IsCalmBesideTheEffects) {
    const auto& s = samples();
    const float loudness = synth::loudnessDb(s, synth::kMusicRate);
    EXPECT_LE(loudness, synth::kEffectLoudnessDb - 8.0f) << "music must sit under the effects";
    EXPECT_GE(loudness, -40.0f) << "but still be heard";
    EXPECT_LT(synth::peakOf(s), 0.6f);
}

TEST_P(EveryTrack, NeverDropsOut) {
    const auto& s = samples();
    const std::size_t second = static_cast<std::size_t>(synth::kMusicRate);
    for (std::size_t at = 0; at + second <= s.size(); at += second) {
        EXPECT_GT(toDb(rms(s, at, second)), -50.0f) << "silence at " << at / second << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Music, EveryTrack, ::testing::Range<std::size_t>(0, synth::musicTracks().size()),
                         [](const auto& info) { return std::string(synth::musicTracks()[info.param].name); });

TEST(MusicTracksTest, TracksDifferInTempoOrMetre) {
    const auto& tracks = synth::musicTracks();
    for (std::size_t a = 0; a < tracks.size(); ++a) {
        for (std::size_t b = a + 1; b < tracks.size(); ++b) {
            EXPECT_TRUE(tracks[a].bpm != tracks[b].bpm || tracks[a].beatsPerBar != tracks[b].beatsPerBar)
                << tracks[a].name << " and " << tracks[b].name;
        }
    }
}

}  // namespace
