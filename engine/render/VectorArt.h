#pragma once
// Pictures are flat vector shapes: filled polygons with an optional dark outline, in local units
// of the object that draws them (1 unit = 1 world unit at scale 1). Art code builds these once;
// the renderer tessellates them into triangles.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nock {

struct Shape {
    std::vector<Vec2> points;  // a simple polygon, counter-clockwise or clockwise
    Color fill{1, 1, 1, 1};
    Color outline{0, 0, 0, 0};  // alpha 0: no outline
    float outlineWidth = 0.0f;  // in local units
};

// One picture: shapes drawn in order, the first at the back.
struct VectorArt {
    std::string name;
    std::vector<Shape> shapes;
};

}  // namespace nock
