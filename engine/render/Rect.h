#pragma once
#include <algorithm>

#include "engine/core/Math.h"

namespace nock {

// An axis-aligned rectangle. In screen and UI space y grows downwards (origin top-left);
// in world space it is just a box.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr bool operator==(const Rect&) const = default;
    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y + h; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr bool empty() const { return w <= 0.0f || h <= 0.0f; }
    constexpr bool overlaps(const Rect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    constexpr Rect grown(float by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }

    // The smallest box holding both; an empty box is ignored.
    static Rect unite(const Rect& a, const Rect& b) {
        if (a.empty()) return b;
        if (b.empty()) return a;
        float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
        float r = std::max(a.right(), b.right()), btm = std::max(a.bottom(), b.bottom());
        return {l, t, r - l, btm - t};
    }
};

}  // namespace nock
