/*
 * Makes the geometry for vector pictures and collects it into them. The free functions return
 * point lists: closed outlines ready to fill, or open paths such as those of arcPath, smoothPath
 * and quadPath, which band() thickens into an outline. ArtBuilder turns outlines into shapes and
 * appends them in call order, until build() hands the picture over. With y pointing up, outlines
 * run counter-clockwise, and functions that could flip this reverse the points again, with
 * scaled() as the exception. Counts that are too small are raised to a usable minimum instead of
 * failing.
 */
#include "game/content/art/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Angles are in radians, counter-clockwise from the positive x axis.
Vec2 polar(Vec2 centre, float radius, float radians) {
    return {centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians)};
}

}  // namespace

Points circle(Vec2 centre, float radius, int segments) {
    return ellipse(centre, {radius, radius}, segments, 0.0f);
}

// Each point is placed on the unrotated ellipse first and then turned about the centre. The first
// point is not repeated at the end, so the last edge is implied.
Points ellipse(Vec2 centre, Vec2 radii, int segments, float rotationDeg) {
    segments = std::max(segments, 3);
    Points points;
    points.reserve(static_cast<size_t>(segments));
    float rot = rotationDeg * nock::kDegToRad;
    float c = std::cos(rot);
    float s = std::sin(rot);
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float x = radii.x * std::cos(a);
        float y = radii.y * std::sin(a);
        points.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c});
    }
    return points;
}

Points rect(Vec2 min, Vec2 max) {
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

// Walks the corners counter-clockwise from the bottom right, each with a quarter arc of
// cornerSegments + 1 points. The straight sides are simply the gaps between one arc's end and the
// next one's start.
Points roundedRect(Vec2 min, Vec2 max, float radius, int cornerSegments) {
    // Half the shorter side is the largest radius that fits: a 4 by 2 box asked for radius 3 gets
    // 1, and its short sides become half circles.
    radius = std::min({radius, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
    if (radius <= 1e-4f) return rect(min, max);
    cornerSegments = std::max(cornerSegments, 1);
    const Vec2 centres[4] = {{max.x - radius, min.y + radius},
                             {max.x - radius, max.y - radius},
                             {min.x + radius, max.y - radius},
                             {min.x + radius, min.y + radius}};
    Points points;
    for (int corner = 0; corner < 4; ++corner) {
        // The arcs start at -90, 0, 90 and 180 degrees, in step with the order of the centres
        // above.
        float start = -kPi * 0.5f + static_cast<float>(corner) * kPi * 0.5f;
        for (int i = 0; i <= cornerSegments; ++i) {
            float a = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(cornerSegments);
            points.push_back(polar(centres[corner], radius, a));
        }
    }
    return points;
}

Points regularPolygon(Vec2 centre, float radius, int sides, float rotationDeg) {
    sides = std::max(sides, 3);
    Points points;
    for (int i = 0; i < sides; ++i) {
        float a =
            rotationDeg * nock::kDegToRad + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        points.push_back(polar(centre, radius, a));
    }
    return points;
}

// Outer and inner points alternate, so there are twice as many points as spikes and the angle step
// is half a spike: 5 spikes give 10 points, 36 degrees apart.
Points star(Vec2 centre, float outerRadius, float innerRadius, int spikes, float rotationDeg) {
    spikes = std::max(spikes, 2);
    Points points;
    for (int i = 0; i < spikes * 2; ++i) {
        float r = (i % 2 == 0) ? outerRadius : innerRadius;
        float a = rotationDeg * nock::kDegToRad + kPi * static_cast<float>(i) / static_cast<float>(spikes);
        points.push_back(polar(centre, r, a));
    }
    return points;
}

// The outline of two circles joined by their common tangents: an arc around b, then the remaining
// arc around a. Coinciding centres have no direction, so the larger circle is returned instead.
Points capsule(Vec2 a, Vec2 b, float radiusA, float radiusB, int capSegments) {
    Vec2 d = b - a;
    float length = d.length();
    if (length < 1e-5f) return circle(a, std::max(radiusA, radiusB));
    float theta = std::atan2(d.y, d.x);
    // The side tangents touch both circles where the normal n meets n.(b - a) = rA - rB.
    float beta = std::acos(std::clamp((radiusA - radiusB) / length, -1.0f, 1.0f));
    capSegments = std::max(capSegments, 2);
    Points points;
    for (int i = 0; i <= capSegments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(capSegments);
        points.push_back(polar(b, radiusB, theta - beta + 2.0f * beta * t));
    }
    for (int i = 0; i <= capSegments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(capSegments);
        points.push_back(polar(a, radiusA, theta + beta + (2.0f * kPi - 2.0f * beta) * t));
    }
    return points;
}

// An open path that includes both end angles, so it has segments + 1 points. toDeg may be below
// fromDeg, which walks the arc clockwise; arcBand relies on that.
Points arcPath(Vec2 centre, float radius, float fromDeg, float toDeg, int segments) {
    segments = std::max(segments, 1);
    Points points;
    for (int i = 0; i <= segments; ++i) {
        float deg = fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(polar(centre, radius, deg * nock::kDegToRad));
    }
    return points;
}

Points arcBand(Vec2 centre, float innerRadius, float outerRadius, float fromDeg, float toDeg, int segments) {
    Points points = arcPath(centre, outerRadius, fromDeg, toDeg, segments);
    // The inner arc is walked backwards, so that joining the two lists goes round the band instead
    // of crossing it.
    Points inner = arcPath(centre, innerRadius, toDeg, fromDeg, segments);
    points.insert(points.end(), inner.begin(), inner.end());
    // Angles given in falling order produce a clockwise outline, which is turned round here.
    if (signedArea(points) < 0.0f) std::reverse(points.begin(), points.end());
    return points;
}

// The width changes with the distance walked, not with the point index, so uneven spacing does not
// distort the taper. Legs of 1 and 3 with widths from 2 to 0 give 1.5 at the middle point.
Points band(const Points& path, float halfWidthStart, float halfWidthEnd) {
    if (path.size() < 2) return {};
    std::vector<float> along(path.size(), 0.0f);
    for (size_t i = 1; i < path.size(); ++i) along[i] = along[i - 1] + Vec2::distance(path[i - 1], path[i]);
    // Keeps the division below defined when all the points coincide.
    float total = std::max(along.back(), 1e-6f);
    std::vector<float> widths;
    for (float a : along) widths.push_back(halfWidthStart + (halfWidthEnd - halfWidthStart) * (a / total));
    return band(path, widths);
}

// Offsets every path point to both sides by its own half width and joins the two sides into one
// outline. Returns an empty list for a path under two points or a width count that does not match;
// ArtBuilder::fill then skips it.
Points band(const Points& path, const std::vector<float>& halfWidths) {
    if (path.size() < 2 || halfWidths.size() != path.size()) return {};
    Points left;
    Points right;
    // On the inside of a bend tighter than the stroke, offset points run backwards and the
    // outline would fold over itself: such points are dropped.
    auto keep = [](Points& side, Vec2 p, Vec2 tangent, bool end) {
        // An inner point that would step backwards is skipped, but an end point must stay, so
        // there the earlier points that it would fall behind are removed instead. The first point
        // of a side is never removed.
        if (!end && !side.empty() && Vec2::dot(p - side.back(), tangent) <= 0.0f) return;
        while (end && side.size() > 1 && Vec2::dot(p - side.back(), tangent) <= 0.0f) side.pop_back();
        side.push_back(p);
    };
    for (size_t i = 0; i < path.size(); ++i) {
        // The direction at a point is taken from its two neighbours, which splits the angle of a
        // bend evenly when they are equally far. The ends have just one neighbour and use the
        // point itself for the other.
        Vec2 prev = path[i == 0 ? 0 : i - 1];
        Vec2 next = path[i + 1 < path.size() ? i + 1 : i];
        Vec2 tangent = (next - prev).normalized();
        Vec2 normal{-tangent.y, tangent.x};
        float w = halfWidths[i];
        bool end = i == 0 || i + 1 == path.size();
        if (end && w < 1e-4f) {  // a pointed end: one point, not two on top of each other
            keep(right, path[i], tangent, end);
            keep(left, path[i], tangent, end);
            continue;
        }
        keep(left, path[i] + normal * w, tangent, end);
        keep(right, path[i] - normal * w, tangent, end);
    }
    // The right side forwards and then the left side backwards makes a loop.
    Points points = right;
    for (size_t i = left.size(); i-- > 0;) {
        // At a pointed end both sides hold the same path point. The right side has already added
        // it, so the left copy is left out.
        bool pointedEnd =
            (i == 0 && left[0] == right.front()) || (i + 1 == left.size() && left[i] == right.back());
        if (!pointedEnd) points.push_back(left[i]);
    }
    if (signedArea(points) < 0.0f) std::reverse(points.begin(), points.end());
    return points;
}

// A Catmull-Rom curve, which passes through all the given points. The outer points stand in for
// their own missing neighbours. Fewer than three points have nothing to round and come back
// unchanged.
Points smoothPath(const Points& through, int steps) {
    if (through.size() < 3) return through;
    steps = std::max(steps, 1);
    Points out;
    for (size_t i = 0; i + 1 < through.size(); ++i) {
        Vec2 p0 = through[i == 0 ? 0 : i - 1];
        Vec2 p1 = through[i];
        Vec2 p2 = through[i + 1];
        Vec2 p3 = through[i + 2 < through.size() ? i + 2 : i + 1];
        // t stops short of 1 because the next stretch begins at that point; the very last one is
        // added after the loop. Three points with 4 steps give 2 * 4 + 1 = 9 points.
        for (int s = 0; s < steps; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(steps);
            float t2 = t * t;
            float t3 = t2 * t;
            out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                          0.5f);
        }
    }
    out.push_back(through.back());
    return out;
}

// A quadratic Bezier curve: it starts at a, ends at b and is only pulled towards control. Halfway
// along, the weights are 0.25, 0.5 and 0.25.
Points quadPath(Vec2 a, Vec2 control, Vec2 b, int segments) {
    segments = std::max(segments, 1);
    Points points;
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float u = 1.0f - t;
        points.push_back(a * (u * u) + control * (2.0f * u * t) + b * (t * t));
    }
    return points;
}

Points cloudOutline(Vec2 centre, float width, float height, int bumps, unsigned seed) {
    // Star-shaped around the centre, so it stays a simple polygon: bumpy top, flattened bottom.
    const int segments = std::max(bumps, 2) * 10;
    const float floorY = centre.y - height * 0.28f;
    Points points;
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        // The absolute cosine repeats every half turn, so the factor 0.5 yields one hump per bump
        // around the circle. The seed shifts where the humps fall.
        float phase = a * static_cast<float>(bumps) * 0.5f + hash01(seed, 0) * kPi;
        // The radius factor stays between 0.78 and 1.06. The small random part changes once every
        // ten points, and its index starts at 1 because 0 was used for the phase.
        float bump = 0.78f + 0.22f * std::fabs(std::cos(phase)) + 0.06f * hash01(seed, i / 10 + 1);
        Vec2 p{centre.x + width * 0.5f * std::cos(a) * bump, centre.y + height * 0.5f * std::sin(a) * bump};
        p.y = std::max(p.y, floorY);
        points.push_back(p);
    }
    return points;
}

// The whole number of lobes makes the wave meet itself at the seam. The amplitude should stay
// below the radius, or points cross over the centre.
Points wavyCircle(Vec2 centre, float radius, float amplitude, int lobes, float phaseDeg, int segments) {
    segments = std::max(segments, 8);
    Points points;
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float r = radius + amplitude * std::cos(a * static_cast<float>(lobes) + phaseDeg * nock::kDegToRad);
        points.push_back(polar(centre, r, a));
    }
    return points;
}

// Finds the point at fraction t of the path's length. On (0,0), (1,0), (4,0) with t = 0.5, the
// distance wanted is 2; the first leg uses up 1, and a third of the second leads to (2,0). The
// tangent is left untouched for paths under two points.
Vec2 pointAlong(const Points& path, float t, Vec2* tangent) {
    if (path.empty()) return {};
    if (path.size() == 1) return path[0];
    float total = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) total += Vec2::distance(path[i - 1], path[i]);
    float want = std::clamp(t, 0.0f, 1.0f) * total;
    for (size_t i = 1; i < path.size(); ++i) {
        float seg = Vec2::distance(path[i - 1], path[i]);
        // The last leg takes whatever remains, so rounding in the sums cannot run past the end.
        if (want <= seg || i + 1 == path.size()) {
            if (tangent) *tangent = (path[i] - path[i - 1]).normalized();
            return Vec2::lerp(path[i - 1], path[i], seg > 1e-6f ? std::min(want / seg, 1.0f) : 0.0f);
        }
        want -= seg;
    }
    return path.back();
}

Points moved(Points points, Vec2 offset) {
    for (Vec2& p : points) p += offset;
    return points;
}

// Positive degrees turn counter-clockwise about the pivot.
Points rotated(Points points, float degrees, Vec2 pivot) {
    float a = degrees * nock::kDegToRad;
    float c = std::cos(a);
    float s = std::sin(a);
    for (Vec2& p : points) {
        Vec2 d = p - pivot;
        p = {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
    }
    return points;
}

// A negative factor on just one axis flips the winding, and it is not restored here; transformed()
// does that for its callers.
Points scaled(Points points, Vec2 factor, Vec2 pivot) {
    for (Vec2& p : points) p = {pivot.x + (p.x - pivot.x) * factor.x, pivot.y + (p.y - pivot.y) * factor.y};
    return points;
}

// With the axis at 1, an x of 3 becomes -1.
Points mirroredX(Points points, float axisX) {
    for (Vec2& p : points) p.x = 2.0f * axisX - p.x;
    std::reverse(points.begin(), points.end());  // keep the winding
    return points;
}

// The shoelace sum: positive for counter-clockwise points, negative for clockwise ones, zero for
// fewer than three. The modulo adds the closing edge from the last point to the first.
float signedArea(const Points& points) {
    float twice = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

// Works on a copy. The order matters: scaling comes first, along the picture's own axes, then the
// turn, and the offset last, so that it is neither scaled nor turned.
VectorArt transformed(const VectorArt& picture, Vec2 offset, float rotationDeg, Vec2 scale) {
    VectorArt out = picture;
    // An outline has one width, so uneven scaling uses the mean of both factors: 2 and -1 give
    // 1.5.
    float widthScale = (std::fabs(scale.x) + std::fabs(scale.y)) * 0.5f;
    for (Shape& shape : out.shapes) {
        shape.points = moved(rotated(scaled(std::move(shape.points), scale), rotationDeg), offset);
        // Mirroring one axis reverses the winding. Mirroring both is a half turn and keeps it,
        // which is why the product is tested.
        if (scale.x * scale.y < 0.0f) std::reverse(shape.points.begin(), shape.points.end());
        shape.outlineWidth *= widthScale;
    }
    return out;
}

VectorArt mirroredX(const VectorArt& picture) {
    VectorArt out = picture;
    for (Shape& shape : out.shapes) shape.points = mirroredX(std::move(shape.points));
    return out;
}

// The two must be different pictures, since a vector cannot insert a range of its own elements.
void append(VectorArt& into, const VectorArt& from) {
    into.shapes.insert(into.shapes.end(), from.shapes.begin(), from.shapes.end());
}

// Measures the points alone, so outlines may reach beyond the box by part of their width. A
// picture without points gives a default Bounds.
Bounds bounds(const VectorArt& picture) {
    Bounds box;
    bool first = true;
    for (const Shape& shape : picture.shapes) {
        for (const Vec2& p : shape.points) {
            if (first) {
                box = {p, p};
                first = false;
            }
            box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
            box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
        }
    }
    return box;
}

// A repeatable pseudo-random number: the same seed and index give the same value, so pictures look
// alike on every run. The arithmetic relies on unsigned wrap-around.
float hash01(unsigned seed, int index) {
    unsigned h = seed * 0x9E3779B1u ^ (static_cast<unsigned>(index) + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

ArtBuilder::ArtBuilder(std::string name, Outline outline) : outline_(outline) {
    art_.name = std::move(name);
}

ArtBuilder& ArtBuilder::fill(Points points, Color fill) {
    // The colour parameter hides the method of the same name, hence this->.
    return this->fill(std::move(points), fill, outline_);
}

ArtBuilder& ArtBuilder::plain(Points points, Color fill) {
    return this->fill(std::move(points), fill, Outline{});
}

ArtBuilder& ArtBuilder::fill(Points points, Color fill, Outline outline) {
    // Too few points enclose no area. Skipping them lets callers pass on the empty result of
    // band() unchecked.
    if (points.size() < 3) return *this;
    Shape shape;
    shape.points = std::move(points);
    shape.fill = fill;
    // Width and colour are made to agree: a zero width also clears the colour, and a fully
    // transparent colour also zeroes the width.
    shape.outline = outline.width > 0.0f ? outline.color : Color{0, 0, 0, 0};
    shape.outlineWidth = outline.color.a > 0.0f ? outline.width : 0.0f;
    art_.shapes.push_back(std::move(shape));
    return *this;
}

// The fill is fully transparent, so only the builder's own outline shows.
ArtBuilder& ArtBuilder::outlineOnly(Points points) {
    return fill(std::move(points), Color{0, 0, 0, 0}, outline_);
}

ArtBuilder& ArtBuilder::verticalGradient(Vec2 min, Vec2 max, Color top, Color bottom, int bands) {
    return verticalGradient(min, max, std::vector<Color>{top, bottom}, bands);
}

// Stacks flat rectangles from top to bottom, bandsPerStep for each pair of neighbouring stops. A
// single stop is one plain rectangle.
ArtBuilder& ArtBuilder::verticalGradient(Vec2 min, Vec2 max, const std::vector<Color>& stops,
                                         int bandsPerStep) {
    if (stops.empty()) return *this;
    if (stops.size() == 1) return plain(rect(min, max), stops.front());
    bandsPerStep = std::max(bandsPerStep, 1);
    const int steps = static_cast<int>(stops.size()) - 1;
    const int total = steps * bandsPerStep;
    const float height = max.y - min.y;
    const float overlap = height / static_cast<float>(total) * 0.4f;  // hides seams between bands
    for (int i = 0; i < total; ++i) {
        int step = i / bandsPerStep;
        // The colour is taken at the middle of its band. With three stops and 4 bands per step,
        // band 5 lies in step 1 at t = 1.5 / 4 = 0.375.
        float t = (static_cast<float>(i % bandsPerStep) + 0.5f) / static_cast<float>(bandsPerStep);
        Color c = mix(stops[static_cast<size_t>(step)], stops[static_cast<size_t>(step) + 1], t);
        float top = max.y - height * static_cast<float>(i) / static_cast<float>(total);
        float bottom = max.y - height * static_cast<float>(i + 1) / static_cast<float>(total);
        // Each band reaches 40% of a band height below its own edge, under the next one added. The
        // max keeps the lowest band inside the box.
        plain(rect({min.x, std::max(min.y, bottom - overlap)}, {max.x, top}), c);
    }
    return *this;
}

// Adds the discs from the largest to the smallest, so later ones lie over the middle of earlier
// ones. A single ring uses the inner radius and colour, which also avoids dividing by zero.
ArtBuilder& ArtBuilder::radialGlow(Vec2 centre, float outerRadius, float innerRadius, Color outer,
                                   Color inner, int rings) {
    rings = std::max(rings, 1);
    for (int i = 0; i < rings; ++i) {
        float t = rings == 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(rings - 1);
        plain(circle(centre, outerRadius + (innerRadius - outerRadius) * t, 32), mix(outer, inner, t));
    }
    return *this;
}

ArtBuilder& ArtBuilder::add(const VectorArt& picture) {
    append(art_, picture);
    return *this;
}

// Callable only on a temporary or a moved builder, because it moves the picture out and leaves the
// builder without it.
VectorArt ArtBuilder::build() && {
    return std::move(art_);
}

}  // namespace art
