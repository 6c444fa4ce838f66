#pragma once
// Measuring and levelling rendered sounds, so no effect is much louder than the rest.
#include "game/content/sound/Synth.h"

namespace synth {

// Perceived level in dB full scale: the loudest 100 ms window of the signal after the K-weighting of
// broadcast loudness meters (a low cut and a presence lift), so a deep boom and a bright chime that
// measure the same sound about as loud.
float loudnessDb(const Buffer& samples, int rate);

float peakOf(const Buffer& samples);

// Scales the sound to `targetDb` loudness, never letting a peak above `peakCeiling`. Gain only, so
// a seamless loop stays seamless.
void normalise(Buffer& samples, int rate, float targetDb, float peakCeiling);

// For one-shots: removes DC, fades the first and last milliseconds, then normalises.
void level(Buffer& samples, int rate, float targetDb, float peakCeiling);

// Length of the sound with trailing near-silence removed (below -60 dB of the peak), for trimming.
std::size_t audibleLength(const Buffer& samples);

}  // namespace synth
