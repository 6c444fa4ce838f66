#pragma once
// The background music: calm loops of whole bars (pads, plucked arpeggios, a soft bass and a few
// bell notes), rendered into a ring so that the loop point is seamless.
#include <string_view>
#include <vector>

#include "game/content/sound/Synth.h"

namespace synth {

// Everything in the music sits below 8 kHz (soft pads, mellow plucks), so half the effects' rate
// loses nothing and halves the rendering time.
constexpr int kMusicRate = 22050;
// The loudest moment of a track sits this far below the effects, so effects always cut through.
constexpr float kMusicLoudnessDb = -23.0f;

struct MusicTrack {
    std::string_view name;  // its resource name under "Music/"
    float bpm;
    int beatsPerBar;
    int bars;
    float seconds() const { return 60.0f / bpm * static_cast<float>(beatsPerBar * bars); }
};

const std::vector<MusicTrack>& musicTracks();

// The whole loop of track `index` at `rate`; empty for an index past the end.
Buffer renderTrack(std::size_t index, int rate = kMusicRate);

}  // namespace synth
