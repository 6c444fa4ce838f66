#pragma once
// Vector pictures turned into coloured triangles once; drawing only moves the vertices.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/VectorArt.h"

namespace nock {

struct MeshVertex {
    Vec2 pos;
    Color color;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  // three per triangle
    Rect bounds;               // of all vertices, in local units (y up)

    bool empty() const { return indices.empty(); }
};

// Indices (three per triangle) into `points` that cover the simple polygon, either winding.
// Collinear and repeated points are tolerated; a self-crossing outline still yields triangles.
std::vector<int> triangulatePolygon(const std::vector<Vec2>& points);

// Fill of every shape in order, each followed by its outline: a stroke of `outlineWidth`
// centred on the edge with round joins (half of it lies over the fill, as strokes do).
Mesh tessellate(const VectorArt& art);

// Bounding box of the art's points widened by half the outline, without tessellating.
Rect artBounds(const VectorArt& art);

// Appends a closed stroke along `points` with round joins.
void appendOutline(Mesh& mesh, const std::vector<Vec2>& points, float width, Color color);

}  // namespace nock
