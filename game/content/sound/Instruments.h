#pragma once
// Voices built from the synth's parts, shared by the effects and the music.
#include "game/content/sound/Synth.h"

namespace synth {

// Note number to frequency (69 = A4 = 440 Hz).
float midiHz(float note);

// A low body-thump: a sine falling from f0 to f1.
void addThump(Canvas& out, float at, float f0, float f1, float tau, float gain);

// Struck metal (helmets, shields, blades): inharmonic partials, the higher ones dying first.
void addClank(Canvas& out, float at, float base, float tau, float gain);

// A small bell or chime: nearly harmonic partials with a glassy top.
void addBell(Canvas& out, float at, float freq, float tau, float gain);

// Brass-like note: two detuned saws under a low-pass that opens on the attack.
struct Brass {
    float freq = 440.0f;
    float length = 0.5f;  // held time, the release follows
    float release = 0.12f;
    float gain = 1.0f;
    float brightness = 1.0f;  // scales the filter opening
    float vibrato = 0.0f;     // depth as a fraction of the pitch
    float fallTo = 0.0f;      // pitch the note sags to while held; 0 = none
};
void addBrass(Canvas& out, float at, const Brass& brass);

// A voiced groan: a buzzing source shaped by two vowel formants.
struct Voice {
    float freq = 150.0f;
    float freqEnd = 100.0f;
    float length = 0.6f;
    float formant1 = 600.0f;
    float formant2 = 1000.0f;
    float gain = 1.0f;
    uint32_t seed = 3;
};
void addVoice(Canvas& out, float at, const Voice& voice);

// A soft pad note for the music: detuned triangles and sines with slow attack and release.
void addPad(Canvas& out, float at, float freq, float hold, float release, float gain);

}  // namespace synth
