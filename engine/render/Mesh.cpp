/*
 * Turns vector shapes into triangle lists by cutting ears off polygons and laying quads and arc
 * fans along outlines. tessellate() walks the shapes in order, appending each fill through
 * triangulatePolygon() and then its stroke through appendOutline(), so later triangles lie over
 * earlier ones. All of them share one vertex list, which is why each piece offsets its indices by
 * the number of vertices already there. The bounds are measured last, from the finished vertices,
 * while artBounds() estimates them from the points alone.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace nock {
namespace {

// Shoelace sum starting with the closing edge: positive for counter-clockwise points with y up,
// negative for clockwise. The square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += Vec2::cross(p[j], p[i]);
    return a * 0.5f;
}

// Inside or on the edge of the triangle abc (either winding).
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // The three cross products tell on which side of each edge `p` lies. Mixed signs mean outside;
    // a zero counts for neither sign, so points on an edge are inside.
    float d1 = Vec2::cross(b - a, p - a), d2 = Vec2::cross(c - b, p - b), d3 = Vec2::cross(a - c, p - c);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Corner `i` can be cut when it is convex and no other ring point lies in its triangle. `orient`
// is 1 or -1 and flips the cross product, so one test serves both windings.
bool isEar(const std::vector<Vec2>& pts, const std::vector<int>& ring, size_t i, float orient) {
    size_t n = ring.size();
    int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
    Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
    if (Vec2::cross(b - a, c - b) * orient <= 0.0f) return false;  // reflex or flat
    for (int k : ring) {
        if (k == ia || k == ib || k == ic) continue;
        Vec2 p = pts[k];
        if (p == a || p == b || p == c) continue;  // a repeated point touching the ear is fine
        if (inTriangle(p, a, b, c)) return false;
    }
    return true;
}

float earBox(const std::vector<Vec2>& pts, const std::vector<int>& ring, size_t i) {
    size_t n = ring.size();
    Vec2 a = pts[ring[(i + n - 1) % n]], b = pts[ring[i]], c = pts[ring[(i + 1) % n]];
    float w = std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x});
    float h = std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y});
    return w * h;
}

void pushVertex(Mesh& m, Vec2 p, Color c) {
    m.vertices.push_back({p, c});
}

void pushTriangle(Mesh& m, Vec2 a, Vec2 b, Vec2 c, Color col) {
    int base = static_cast<int>(m.vertices.size());
    pushVertex(m, a, col);
    pushVertex(m, b, col);
    pushVertex(m, c, col);
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A fan around `center` from direction `from` to `to` (unit vectors), turning the short way.
void appendArc(Mesh& m, Vec2 center, Vec2 from, Vec2 to, float radius, Color col) {
    float a0 = std::atan2(from.y, from.x);
    // The signed angle from `from` to `to`, at most half a turn either way, which is what picks
    // the short way.
    float sweep = std::atan2(Vec2::cross(from, to), Vec2::dot(from, to));
    // Steps cover at most 22.5 degrees: a 60 degree turn gives 2.67, rounded up to 3 triangles.
    // The minimum of 1 also keeps the division below valid.
    int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (3.14159265f / 8.0f))));
    Vec2 prev = center + from * radius;
    for (int s = 1; s <= steps; ++s) {
        float a = a0 + sweep * static_cast<float>(s) / static_cast<float>(steps);
        Vec2 next = center + Vec2{std::cos(a), std::sin(a)} * radius;
        pushTriangle(m, center, prev, next, col);
        prev = next;
    }
}

// Drops points within about 1e-6 of the last kept one, then trailing points that coincide with the
// first, since the outline is closed. A zero-length edge would have no direction to build a stroke
// from.
std::vector<Vec2> withoutRepeats(const std::vector<Vec2>& pts) {
    std::vector<Vec2> out;
    for (Vec2 p : pts)
        if (out.empty() || (p - out.back()).sqrLength() > 1e-12f) out.push_back(p);
    while (out.size() > 1 && (out.front() - out.back()).sqrLength() <= 1e-12f) out.pop_back();
    return out;
}

}  // namespace

std::vector<int> triangulatePolygon(const std::vector<Vec2>& pts) {
    std::vector<int> out;
    if (pts.size() < 3) return out;
    float area = signedArea(pts);
    // With no area there is no winding to orient the ear test by, so such outlines get no
    // triangles.
    if (std::fabs(area) < 1e-12f) return out;
    float orient = area > 0 ? 1.0f : -1.0f;
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);

    // Each pass removes one vertex from the ring or returns, so the loop ends. A pentagon cut by
    // ears alone takes two passes and, with the last three corners, yields 3 triangles.
    while (ring.size() > 3) {
        size_t n = ring.size();
        bool clipped = false;
        // Of all ears, cut the one with the smallest bounding box: software rasterisers walk each
        // triangle's box, so long slivers across the screen cost far more than their area.
        size_t best = n;
        float bestBox = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            if (!isEar(pts, ring, i, orient)) continue;
            float box = earBox(pts, ring, i);
            // `best == n` means no ear found yet. The strict comparison keeps the earliest of
            // equal boxes, so the result is repeatable.
            if (best == n || box < bestBox) best = i, bestBox = box;
        }
        if (best < n) {
            // The three indices must be read before the erase, which shifts the ring.
            out.insert(out.end(), {ring[(best + n - 1) % n], ring[best], ring[(best + 1) % n]});
            ring.erase(ring.begin() + static_cast<long>(best));
            clipped = true;
        }
        if (clipped) continue;
        // No ear: drop a flat vertex (it adds no area) or, for a crossing outline, fan the rest.
        bool dropped = false;
        for (size_t i = 0; i < n && !dropped; ++i) {
            Vec2 a = pts[ring[(i + n - 1) % n]], b = pts[ring[i]], c = pts[ring[(i + 1) % n]];
            // Only one flat vertex goes per pass; its neighbours then meet at a new corner, so the
            // ear search has to start again.
            if (std::fabs(Vec2::cross(b - a, c - b)) < 1e-9f) {
                ring.erase(ring.begin() + static_cast<long>(i));
                dropped = true;
            }
        }
        if (dropped) continue;
        for (size_t i = 1; i + 1 < ring.size(); ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
        return out;
    }
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

void appendOutline(Mesh& m, const std::vector<Vec2>& raw, float width, Color col) {
    // Two remaining points are enough: the loop then runs there and back, with a half-circle join
    // at each end.
    std::vector<Vec2> pts = withoutRepeats(raw);
    if (pts.size() < 2 || width <= 0.0f) return;
    float h = width * 0.5f;
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        Vec2 d = (b - a).normalized();
        // The edge direction turned left by 90 degrees and scaled to half the width: direction
        // (1,0) with width 2 gives (0,1).
        Vec2 nrm{-d.y * h, d.x * h};
        int base = static_cast<int>(m.vertices.size());
        pushVertex(m, a + nrm, col);
        pushVertex(m, b + nrm, col);
        pushVertex(m, b - nrm, col);
        pushVertex(m, a - nrm, col);
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        // Round join at b, on the outer side of the turn (the inner side is covered already).
        Vec2 c = pts[(i + 2) % n];
        Vec2 d2 = (c - b).normalized();
        Vec2 n0{-d.y, d.x}, n1{-d2.y, d2.x};
        // On a left turn the outer side is the right one, so both normals flip. Going (1,0) then
        // (0,1), the cross product is 1 and the arc runs from (0,-1) to (1,0).
        if (Vec2::cross(d, d2) > 0) {
            n0 = -n0;
            n1 = -n1;
        }
        // Edges that carry straight on have equal normals and leave no gap to fill.
        if ((n0 - n1).sqrLength() > 1e-8f) appendArc(m, b, n0, n1, h, col);
    }
}

Mesh tessellate(const VectorArt& art) {
    Mesh m;
    for (const Shape& s : art.shapes) {
        if (s.points.size() >= 3 && s.fill.a > 0.0f) {
            // triangulatePolygon() counts from 0 within the shape, so its indices are shifted past
            // the vertices of earlier shapes and strokes.
            int base = static_cast<int>(m.vertices.size());
            for (Vec2 p : s.points) pushVertex(m, p, s.fill);
            for (int i : triangulatePolygon(s.points)) m.indices.push_back(base + i);
        }
        if (s.outline.a > 0.0f && s.outlineWidth > 0.0f)
            appendOutline(m, s.points, s.outlineWidth, s.outline);
    }
    if (!m.vertices.empty()) {
        // Starting from the first vertex rather than zero keeps the origin out of the bounds when
        // the art lies away from it.
        float l = m.vertices[0].pos.x, r = l, b = m.vertices[0].pos.y, t = b;
        for (const MeshVertex& v : m.vertices) {
            l = std::min(l, v.pos.x);
            r = std::max(r, v.pos.x);
            b = std::min(b, v.pos.y);
            t = std::max(t, v.pos.y);
        }
        m.bounds = {l, b, r - l, t - b};
    }
    return m;
}

// Fill alpha and point count are not tested, so the box can exceed the bounds of the tessellated
// mesh. Points from x 0 to 10 with a visible outline of width 2 give a pad of 1: x is -1 and the
// width 12.
Rect artBounds(const VectorArt& art) {
    Rect box;
    for (const Shape& s : art.shapes) {
        if (s.points.empty()) continue;
        float pad = s.outline.a > 0.0f ? s.outlineWidth * 0.5f : 0.0f;
        float l = s.points[0].x, r = l, b = s.points[0].y, t = b;
        for (Vec2 p : s.points) {
            l = std::min(l, p.x);
            r = std::max(r, p.x);
            b = std::min(b, p.y);
            t = std::max(t, p.y);
        }
        box = Rect::unite(box, Rect{l - pad, b - pad, r - l + 2 * pad, t - b + 2 * pad});
    }
    return box;
}

}  // namespace nock
