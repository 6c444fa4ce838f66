#pragma once
// Writes a played replay's frames (PNG files) as one animated picture: through ffmpeg when it is
// installed (GIF for a .gif name, animated PNG otherwise), else as a PNG strip of the frames.
#include <string>
#include <vector>

// The program that assembles the animation; empty when none is installed.
std::string FindFfmpeg();

// False when nothing could be written. The frame files are removed either way.
bool WriteReplayAnimation(const std::vector<std::string>& frames, const std::string& file);

// A grid of the frames, each scaled to `cellWidth`, at most `maxCells` of them (evenly picked).
bool WriteFrameStrip(const std::vector<std::string>& frames, const std::string& file, int cellWidth = 320,
                     int maxCells = 48);
