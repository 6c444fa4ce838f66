#pragma once
// The ten battle backgrounds (index 0..9): meadow at noon, dawn, pine forest, desert, autumn,
// dusk, snow, storm, night, volcano. Each is a few separate pictures in world units, so the clouds
// can drift on their own and the ground can carry colliders:
//
//   sky       gradient with sun, moon or stars; covers x -13..13, y -7.5..7.5 (drawn in world units)
//   far       distant hills or mountains (world units)
//   near      nearer hills with trees, rocks or dunes (world units)
//   cloud_0..2  one cloud each, centred, about 1.5 to 2.4 wide (the cloud mover scales them)
//   ground    the ground over the whole width; its top edge is y = -3.66, where the player's post
//             and the marching soldiers stand (world units)
//   platform  an enemy's platform: origin at the middle of its top surface, about 2.2 wide
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/VectorArt.h"

namespace art {

inline constexpr int kBackgroundCount = 10;
inline constexpr int kCloudsPerBackground = 3;
inline constexpr float kGroundTop = -3.66f;

// "meadow", "dawn", ...: for logs and galleries.
std::string_view backgroundTheme(int index);
// Parts: "sky", "far", "near", "cloud_0", "cloud_1", "cloud_2", "ground", "platform".
const std::vector<std::string_view>& backgroundParts();
// Empty picture for an index outside 0..9 or an unknown part.
nock::VectorArt backgroundArt(int index, std::string_view part);

// Where the parts of one background go: the template "Bgs/bg_<index>" places these.
struct BackgroundPiece {
    std::string artName;  // library name, "bg/<index>/<part>"
    nock::Vec2 position;
    int sortOrder;  // far behind everything else (negative)
    bool drifts;    // true for clouds, which get the cloud mover
};
std::vector<BackgroundPiece> backgroundLayout(int index);

}  // namespace art
