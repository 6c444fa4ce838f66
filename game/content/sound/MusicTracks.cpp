/*
 * Composes looping music from a table of songs and renders one song at a time into a buffer that
 * wraps around. Each bar takes the next chord and lays down pads, bass and plucks, then a seeded
 * random walk over the scale adds bells across the whole loop. The reverb runs over the finished
 * mix, and a plain gain sets the level last. Times are worked out in beats and turned into seconds
 * through the song's tempo.
 */
#include "game/content/sound/MusicTracks.h"

#include <array>
#include <cmath>

#include "game/content/sound/Instruments.h"
#include "game/content/sound/Levels.h"

namespace synth {

namespace {

struct Chord {
    int root;                // note number of the bass
    std::vector<int> tones;  // intervals above the root
};

// What a track is made of; the arrangement is the same recipe with different material.
struct Song {
    MusicTrack info;
    std::vector<Chord> chords;    // one per bar, repeated over the track
    std::vector<int> arpPattern;  // indices into the chord's tones (past the end: an octave up)
    int arpPerBeat;
    std::vector<int> scale;  // melody notes (note numbers)
    float padGain, arpGain, bassGain, bellGain;
    bool waltz;  // 3/4: bass on one, the chord plucked on two and three
    uint32_t seed;
};

const Chord kC{48, {0, 4, 7, 11}}, kG{43, {0, 4, 7, 14}}, kAm{45, {0, 3, 7, 10}}, kF{41, {0, 4, 7, 11}};
const Chord kDm{38, {0, 3, 7, 10}}, kE{40, {0, 4, 7, 10}}, kBb{46, {0, 4, 7, 14}}, kCLow{36, {0, 4, 7, 14}};
const Chord kEm{40, {0, 3, 7, 10}};

// The rows list their values in the member order of Song, the inner braces holding name, tempo,
// beats per bar and bars. The position of a row is the track index that renderTrack takes.
const std::array<Song, 3>& songs() {
    static const std::array<Song, 3> table = {{
        {{"meadow", 84.0f, 4, 12},
         {kC, kG, kAm, kF, kC, kG, kF, kF, kAm, kEm, kF, kG},
         {0, 2, 1, 2, 3, 2, 1, 2},
         2,
         {72, 74, 76, 79, 81, 84},
         0.10f,
         0.22f,
         0.35f,
         0.16f,
         false,
         101},
        {{"dusk", 72.0f, 4, 12},
         {kAm, kAm, kF, kF, kC, kC, kG, kG, kDm, kDm, kE, kE},
         {0, 1, 2, 3, 2, 1},
         1,
         {69, 72, 74, 76, 79},
         0.12f,
         0.2f,
         0.32f,
         0.14f,
         false,
         202},
        {{"campfire", 90.0f, 3, 16},
         {kDm, kCLow, kBb, kCLow, kDm, kCLow, kBb, kBb, kDm, kCLow, kBb, kCLow, kF, kCLow, kDm, kDm},
         {1, 2, 3},
         1,
         {62, 65, 67, 69, 72, 74},
         0.08f,
         0.22f,
         0.35f,
         0.15f,
         true,
         303},
    }};
    return table;
}

// Wraps an index past the last tone into higher octaves. With kC (root 48, four tones) index 5
// picks tone 1, an interval of 4, plus one octave: 48 + 4 + 12 = 64. The index must not be
// negative and the chord needs at least one tone.
int toneAt(const Chord& chord, int index) {
    const int count = static_cast<int>(chord.tones.size());
    return chord.root + chord.tones[index % count] + 12 * (index / count);
}

void addBar(Canvas& out, const Song& song, const Chord& chord, float at, float beat) {
    const float bar = beat * static_cast<float>(song.info.beatsPerBar);
    for (std::size_t i = 0; i < 3; ++i) {
        // The first three chord tones, an octave above the bass register. They hold for the full
        // bar and release over another 0.6 of a bar, so each chord melts into the next.
        addPad(out, at, midiHz(static_cast<float>(toneAt(chord, static_cast<int>(i)) + 12)), bar, bar * 0.6f,
               song.padGain);
    }
    const float bassBeats = song.waltz ? 3.0f : 2.0f;
    // In 4/4 the bass sounds on beats 0 and 2; in the waltz a stride of three beats leaves one
    // note per bar.
    for (float b = 0.0f; b < static_cast<float>(song.info.beatsPerBar); b += bassBeats) {
        addTone(out, at + b * beat,
                {.wave = Wave::triangle,
                 .freq = midiHz(static_cast<float>(chord.root)),
                 .attack = 0.02f,
                 .tau = beat * 0.9f,
                 .length = beat * bassBeats,
                 .gain = song.bassGain,
                 .lowpass = 500.0f});
    }
    // Two plucks per beat in 4/4 make 8 steps of half a beat each.
    const int steps = song.info.beatsPerBar * song.arpPerBeat;
    const float step = beat / static_cast<float>(song.arpPerBeat);
    for (int s = 0; s < steps; ++s) {
        if (song.waltz && s == 0) continue;  // the bass has beat one to itself
        // The step count starts at 0 in each bar, so the pattern restarts there and a pattern
        // longer than the bar is cut off. The skipped waltz step still counts: step 1 takes the
        // second entry.
        const int pick = song.arpPattern[static_cast<std::size_t>(s) % song.arpPattern.size()];
        // Plucks that fall on a beat get the full gain and those between beats 0.7 of it. The seed
        // depends on the step alone, so a given step is seeded alike in each bar.
        addPluck(out, at + step * static_cast<float>(s),
                 {.freq = midiHz(static_cast<float>(toneAt(chord, pick) + 12)),
                  .length = beat * 1.5f,
                  .gain = song.arpGain * (s % song.arpPerBeat == 0 ? 1.0f : 0.7f),
                  .brightness = 0.35f,
                  .decay = 0.995f,
                  .seed = static_cast<uint32_t>(s + 1),
                  .attack = 0.004f});
    }
}

// A few bell notes drifting over the chords: one every two beats or so, with rests.
void addMelody(Canvas& out, const Song& song, float beat) {
    // All the choices come from this one generator in a fixed order, so adding or removing a draw
    // changes the rest of the melody.
    Noise pick(song.seed);
    const int totalBeats = song.info.beatsPerBar * song.info.bars;
    int degree = static_cast<int>(song.scale.size()) / 2;
    for (int b = 0; b < totalBeats; b += 2) {
        // A rest leaves the degree where it was, so the walk resumes from the last note played.
        if (pick.uniform(0.0f, 1.0f) < 0.35f) continue;
        // The clamp stops the walk at the ends of the scale; a scale of 6 notes starts at degree 3
        // and stays within 0 to 5.
        degree = std::clamp(degree + pick.below(5) - 2, 0, static_cast<int>(song.scale.size()) - 1);
        addBell(out, static_cast<float>(b) * beat, midiHz(static_cast<float>(song.scale[degree])),
                beat * 0.8f, song.bellGain);
    }
}

// A small Schroeder reverb, run as if the loop had already played once, so its tail at the end flows
// into the start.
void addRoom(Buffer& ring, int rate, float wet) {
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float damp = 0.0f;
    };
    const float scale = static_cast<float>(rate) / 44100.0f;
    std::array<Comb, 4> combs;
    const std::array<int, 4> combLengths = {1557, 1617, 1491, 1422};
    // The delay lengths are meant for 44100 Hz and shrink with the rate to keep the same times: at
    // 22050 Hz, 1557 becomes 778.
    for (std::size_t i = 0; i < combs.size(); ++i) {
        combs[i].line.assign(static_cast<std::size_t>(combLengths[i] * scale), 0.0f);
    }
    std::array<std::vector<float>, 2> allpass = {std::vector<float>(static_cast<std::size_t>(556 * scale)),
                                                 std::vector<float>(static_cast<std::size_t>(441 * scale))};
    std::array<std::size_t, 2> apPos = {0, 0};
    Buffer out(ring.size());
    // The first pass only warms the room up on the loop's last seconds (the tail is long gone by then).
    const std::size_t warmUp = std::min(ring.size(), samplesFor(3.0f, rate));
    // The delay lines and positions carry over from the first pass to the second, which is the
    // whole point of the first. What pass 0 writes to the output is overwritten by pass 1.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = pass == 0 ? ring.size() - warmUp : 0; i < ring.size(); ++i) {
            const float in = ring[i] * 0.25f;
            float sum = 0.0f;
            for (Comb& c : combs) {
                const float y = c.line[c.pos];
                // This smoothing sits inside the feedback path, so high frequencies fade faster
                // than low ones. The 0.8 below keeps the loop gain under 1, without which the
                // echoes would not die away.
                c.damp = y * 0.7f + c.damp * 0.3f;
                c.line[c.pos] = in + c.damp * 0.8f;
                c.pos = c.pos + 1 == c.line.size() ? 0 : c.pos + 1;
                sum += y;
            }
            for (std::size_t a = 0; a < allpass.size(); ++a) {
                const float buffered = allpass[a][apPos[a]];
                // Each stage feeds half of its delayed value back and passes the result on to the
                // next stage through the shared sum.
                allpass[a][apPos[a]] = sum + buffered * 0.5f;
                sum = buffered - sum;
                apPos[a] = apPos[a] + 1 == allpass[a].size() ? 0 : apPos[a] + 1;
            }
            out[i] = sum;
        }
    }
    // The wet signal is mixed in only now because both passes must read the dry ring.
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] += out[i] * wet;
}

}  // namespace

const std::vector<MusicTrack>& musicTracks() {
    // Copied from the song table in the same order, so an index into this list is valid for
    // renderTrack too.
    static const std::vector<MusicTrack> tracks = [] {
        std::vector<MusicTrack> t;
        for (const Song& s : songs()) t.push_back(s.info);
        return t;
    }();
    return tracks;
}

Buffer renderTrack(std::size_t index, int rate) {
    if (index >= songs().size()) return {};
    const Song& song = songs()[index];
    const float beat = 60.0f / song.info.bpm;
    const float bar = beat * static_cast<float>(song.info.beatsPerBar);
    Buffer ring(samplesFor(song.info.seconds(), rate), 0.0f);
    // In ring mode notes that ring past the last bar belong at the start of the loop, so the
    // buffer must be exactly the track's length.
    Canvas out(ring, rate, /*ring=*/true);
    for (int b = 0; b < song.info.bars; ++b) {
        const Chord& chord = song.chords[static_cast<std::size_t>(b) % song.chords.size()];
        addBar(out, song, chord, bar * static_cast<float>(b), beat);
    }
    addMelody(out, song, beat);
    // The reverb needs the complete mix, and the gain comes after it because the reverb changes
    // the level. It is normalise and not level here, since fading the ends would leave a dip at
    // the loop point.
    addRoom(ring, rate, 0.6f);
    normalise(ring, rate, kMusicLoudnessDb, 0.5f);
    return ring;
}

}  // namespace synth
