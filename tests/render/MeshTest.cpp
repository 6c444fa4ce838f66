// Tessellation of vector pictures: every polygon is covered exactly once, outlines go around.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

namespace nock::test {
namespace {

// Shoelace formula: `j` trails `i` and starts at the last point, so the closing edge is counted
// too. The sign of the sum depends on the winding, hence the absolute value. The 2 by 2 square
// sums to 8 and gives 4. With no points the loop does not run and the area is 0.
float polygonArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return std::fabs(a) * 0.5f;
}

// Takes the absolute area of each triangle before adding, so overlapping or flipped triangles
// raise the sum instead of cancelling out. Every index must be below the number of points.
float trianglesArea(const std::vector<Vec2>& p, const std::vector<int>& idx) {
    float a = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec2 u = p[idx[i + 1]] - p[idx[i]], v = p[idx[i + 2]] - p[idx[i]];
        a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

// Gives the same outline with the opposite winding, now starting from the former last point.
std::vector<Vec2> reversed(std::vector<Vec2> p) {
    return {p.rbegin(), p.rend()};
}

struct PolygonCase {
    // Becomes the test name's suffix, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<Vec2> points;
};

class TriangulateTest : public ::testing::TestWithParam<PolygonCase> {};

// Triangles of a simple polygon add up to its area (no gap, no overlap), in both windings.
TEST_P(TriangulateTest, CoversThePolygonOnce) {
    const auto& pts = GetParam().points;
    for (const auto& poly : {pts, reversed(pts)}) {
        auto idx = triangulatePolygon(poly);
        // Stops the test here, as an incomplete triple would be left out of the area sum below.
        ASSERT_EQ(idx.size() % 3, 0u);
        // The area exposes a cut across a reflex corner: the L covers 5, but a plain fan from its
        // corner (3, 0) would add up to 9.
        EXPECT_NEAR(trianglesArea(poly, idx), polygonArea(poly), 1e-4f) << GetParam().name;
        // A negative index turns into a huge value in the cast, so this one comparison checks both
        // ends of the range.
        for (int i : idx) EXPECT_LT(static_cast<size_t>(i), poly.size());
    }
}

// The last two shapes have corners without area, which must neither stop the triangulation nor
// change the sum: 6 for the collinear one, 4 for the repeated point. Only the area is checked, so
// the number of triangles may vary.
INSTANTIATE_TEST_SUITE_P(Shapes, TriangulateTest,
                         ::testing::Values(PolygonCase{"triangle", {{0, 0}, {1, 0}, {0, 1}}},
                                           PolygonCase{"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
                                           // an L: the reflex corner must not be cut across
                                           PolygonCase{"L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
                                           // a bow-like arrow head with two reflex corners
                                           PolygonCase{"arrowhead", {{0, 0}, {2, -1}, {1, 0}, {2, 1}}},
                                           PolygonCase{"star",
                                                       {{0, 3},
                                                        {0.7f, 1},
                                                        {3, 1},
                                                        {1.1f, -0.4f},
                                                        {1.9f, -2.6f},
                                                        {0, -1.2f},
                                                        {-1.9f, -2.6f},
                                                        {-1.1f, -0.4f},
                                                        {-3, 1},
                                                        {-0.7f, 1}}},
                                           // collinear points along an edge
                                           PolygonCase{"collinear",
                                                       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 2}, {0, 2}}},
                                           // a repeated point
                                           PolygonCase{"repeat", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Too few points, or points without area, are answered with an empty list rather than with flat
// triangles.
TEST(TriangulateTest, DegenerateInputGivesNoTriangles) {
    EXPECT_TRUE(triangulatePolygon({}).empty());
    EXPECT_TRUE(triangulatePolygon({{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(triangulatePolygon({{0, 0}, {1, 1}, {2, 2}}).empty());  // a line has no area
}

// The outline is centred on the edge, so half of its 0.2 lies outside: the left side moves from -1
// to -1.1 and the width grows from 2 to 2.2.
TEST(TessellateTest, OutlineSurroundsTheFillByHalfItsWidth) {
    VectorArt art{"box", {Shape{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {1, 0, 0, 1}, {0, 0, 0, 1}, 0.2f}}};
    Mesh m = tessellate(art);
    EXPECT_NEAR(m.bounds.x, -1.1f, 1e-4f);
    EXPECT_NEAR(m.bounds.w, 2.2f, 1e-4f);
    EXPECT_NEAR(m.bounds.h, 2.2f, 1e-4f);
    // Fill first (drawn below), outline vertices after it and in the outline colour.
    ASSERT_GE(m.vertices.size(), 8u);
    EXPECT_EQ(m.vertices[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.vertices.back().color, (Color{0, 0, 0, 1}));
    // Bounds taken from the picture itself must agree with those of its mesh, outline included.
    Rect b = artBounds(art);
    EXPECT_NEAR(b.x, -1.1f, 1e-4f);
    EXPECT_NEAR(b.w, 2.2f, 1e-4f);
}

// The triangle is valid and the outline has a width, so only the zero alphas can leave the mesh
// empty.
TEST(TessellateTest, InvisibleOutlineAndFillAddNothing) {
    VectorArt art{"none", {Shape{{{0, 0}, {1, 0}, {0, 1}}, {1, 1, 1, 0}, {0, 0, 0, 0}, 0.5f}}};
    EXPECT_TRUE(tessellate(art).empty());
}

}  // namespace
}  // namespace nock::test
