#pragma once
// The small drawing kit every picture of the game is built with: point lists for the usual shapes,
// colour helpers, banded gradients and a builder that remembers the current outline setting.
// Everything is in local units (1 unit = 1 world unit at scale 1), y up.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/VectorArt.h"

namespace art {

using nock::Color;
using nock::Shape;
using nock::Vec2;
using nock::VectorArt;
using Points = std::vector<Vec2>;

constexpr Vec2 kO{0.0f, 0.0f};  // a picture's origin

// ---- colours ----
constexpr Color rgb(unsigned hex, float alpha = 1.0f) {  // 0xRRGGBB
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}
constexpr Color mix(Color a, Color b, float t) {  // t = 0 gives a
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
constexpr Color darker(Color c, float amount) {  // toward black, keeping alpha
    return {c.r * (1.0f - amount), c.g * (1.0f - amount), c.b * (1.0f - amount), c.a};
}
constexpr Color lighter(Color c, float amount) {  // toward white, keeping alpha
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount, c.a};
}
constexpr Color withAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

// ---- point lists (counter-clockwise) ----
Points circle(Vec2 centre, float radius, int segments = 28);
Points ellipse(Vec2 centre, Vec2 radii, int segments = 28, float rotationDeg = 0.0f);
Points rect(Vec2 min, Vec2 max);
Points roundedRect(Vec2 min, Vec2 max, float radius, int cornerSegments = 5);
Points regularPolygon(Vec2 centre, float radius, int sides, float rotationDeg = 0.0f);
Points star(Vec2 centre, float outerRadius, float innerRadius, int spikes, float rotationDeg = 90.0f);
// A limb: two round ends of their own radius joined by tangent sides.
Points capsule(Vec2 a, Vec2 b, float radiusA, float radiusB, int capSegments = 9);
// A ring sector between two radii, angles in degrees counter-clockwise from +x.
Points arcBand(Vec2 centre, float innerRadius, float outerRadius, float fromDeg, float toDeg,
               int segments = 16);
// Points along a circular arc (an open path).
Points arcPath(Vec2 centre, float radius, float fromDeg, float toDeg, int segments = 16);
// A stroke of varying width along an open path, closed into one polygon.
Points band(const Points& path, float halfWidthStart, float halfWidthEnd);
// A stroke with its own half width at every point of the path.
Points band(const Points& path, const std::vector<float>& halfWidths);
// A smooth open path through the given points (Catmull-Rom), `steps` points per span.
Points smoothPath(const Points& through, int steps = 6);
// A quadratic curve from a to b pulled toward control, as an open path.
Points quadPath(Vec2 a, Vec2 control, Vec2 b, int segments = 12);
// A circle whose radius swells and dips `lobes` times (flames, splats, flowers).
Points wavyCircle(Vec2 centre, float radius, float amplitude, int lobes, float phaseDeg = 0.0f,
                  int segments = 48);
// The point at fraction t (0..1) of a path's length, and the unit tangent there.
Vec2 pointAlong(const Points& path, float t, Vec2* tangent = nullptr);
// A closed blob of overlapping bumps (clouds, smoke): bump centres along a line.
Points cloudOutline(Vec2 centre, float width, float height, int bumps, unsigned seed);

// ---- point list transforms ----
Points moved(Points points, Vec2 offset);
Points rotated(Points points, float degrees, Vec2 pivot = {});
Points scaled(Points points, Vec2 factor, Vec2 pivot = {});
Points mirroredX(Points points, float axisX = 0.0f);
float signedArea(const Points& points);

// ---- whole pictures ----
VectorArt transformed(const VectorArt& picture, Vec2 offset, float rotationDeg = 0.0f,
                      Vec2 scale = {1.0f, 1.0f});
VectorArt mirroredX(const VectorArt& picture);
void append(VectorArt& into, const VectorArt& from);

struct Bounds {
    Vec2 min;
    Vec2 max;
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
};
Bounds bounds(const VectorArt& picture);  // of every point; zero box when empty

// Deterministic noise in [0, 1) for scenery that must look the same every run.
float hash01(unsigned seed, int index);

// ---- building ----
struct Outline {
    Color color{0.0f, 0.0f, 0.0f, 0.0f};
    float width = 0.0f;
};

// Collects shapes in drawing order; shapes take the current outline unless drawn `plain`.
class ArtBuilder {
  public:
    explicit ArtBuilder(std::string name, Outline outline = {});

    void setOutline(Outline outline) { outline_ = outline; }
    Outline outline() const { return outline_; }

    ArtBuilder& fill(Points points, Color fill);   // with the current outline
    ArtBuilder& plain(Points points, Color fill);  // no outline (highlights, shadows)
    ArtBuilder& fill(Points points, Color fill, Outline outline);
    ArtBuilder& outlineOnly(Points points);  // a rim drawn again over details
    // Horizontal bands from top to bottom colour: a soft vertical gradient.
    ArtBuilder& verticalGradient(Vec2 min, Vec2 max, Color top, Color bottom, int bands);
    // Several colour stops (top first), each pair blended with `bandsPerStep` bands.
    ArtBuilder& verticalGradient(Vec2 min, Vec2 max, const std::vector<Color>& stops, int bandsPerStep);
    // Concentric discs from the outer colour in to the inner one: a radial glow.
    ArtBuilder& radialGlow(Vec2 centre, float outerRadius, float innerRadius, Color outer, Color inner,
                           int rings);
    ArtBuilder& add(const VectorArt& picture);

    VectorArt build() &&;
    const VectorArt& peek() const { return art_; }

  private:
    VectorArt art_;
    Outline outline_;
};

}  // namespace art
