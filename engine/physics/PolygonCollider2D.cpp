/*
 * Turns an outline of points into shapes for the collider's sink. buildShapes shifts the outline
 * by the offset, hands it over whole when it is convex and small enough, and otherwise has earClip
 * cut it into triangles. setPoints swaps the outline and then reports the change through
 * shapeChanged. The geometry helpers keep no state, and the indices earClip returns refer to the
 * list it was given.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <utility>

namespace nock {

namespace {

// Twice the area, positive for a counter-clockwise outline: a unit square gives 2 or -2 by its
// winding.
float signedArea2(const std::vector<Vec2>& p) {
    float s = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) s += Vec2::cross(p[i], p[(i + 1) % p.size()]);
    return s;
}

// Expects a counter-clockwise triangle; a point exactly on an edge counts as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::cross(b - a, p - a) >= 0.0f && Vec2::cross(c - b, p - b) >= 0.0f &&
           Vec2::cross(a - c, p - c) >= 0.0f;
}

}  // namespace

bool isConvex(const std::vector<Vec2>& p) {
    std::size_t n = p.size();
    if (n < 3) return false;
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float z = Vec2::cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        // A point on a straight run makes no turn and is passed over. If no corner turns at all,
        // sign stays 0 and the outline is refused.
        if (z == 0.0f) continue;
        int s = z > 0.0f ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

std::vector<int> earClip(const std::vector<Vec2>& p) {
    std::vector<int> out;
    if (p.size() < 3) return out;
    std::vector<int> ring(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) ring[i] = static_cast<int>(i);
    // Makes the ring counter-clockwise, so that a positive cross below means a corner bulging
    // outwards.
    if (signedArea2(p) < 0.0f) std::reverse(ring.begin(), ring.end());

    while (ring.size() > 3) {
        bool cut = false;
        std::size_t n = ring.size();
        for (std::size_t i = 0; i < n && !cut; ++i) {
            int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            Vec2 a = p[ia], b = p[ib], c = p[ic];
            if (Vec2::cross(b - a, c - b) <= 0.0f) continue;  // reflex or flat corner
            bool blocked = false;
            for (int j : ring) {
                if (j == ia || j == ib || j == ic) continue;
                if (insideTriangle(p[j], a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Only the ear's tip leaves the ring: a counter-clockwise square 0 1 2 3 gives 3 0 1,
            // then the remaining 1 2 3.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) return out;  // self-crossing: keep what was cut
    }
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

PolygonCollider2D::PolygonCollider2D(std::vector<Vec2> points, Vec2 offset) : points_(std::move(points)) {
    setOffset(offset);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void PolygonCollider2D::buildShapes(ShapeSink& sink) const {
    std::vector<Vec2> moved(points_);
    for (Vec2& v : moved) v += offset();
    if (moved.size() <= static_cast<std::size_t>(b2_maxPolygonVertices) && isConvex(moved)) {
        sink.polygon(moved.data(), static_cast<int>(moved.size()));
        return;
    }
    std::vector<int> tris = earClip(moved);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vec2 tri[3] = {moved[tris[t]], moved[tris[t + 1]], moved[tris[t + 2]]};
        sink.polygon(tri, 3);
    }
}

}  // namespace nock
