/*
 * Remembers where an object has been and draws that path as a ribbon of triangles. lateUpdate
 * drops expired points and appends new ones, so points_ stays ordered oldest first, which dropOld
 * and draw both rely on. draw works on a copy, so the live head it adds is not stored.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace nock {
namespace {
constexpr std::size_t kMaxPoints = 256;

}  // namespace

void TrailRenderer::setTime(float seconds) {
    time_ = std::max(0.0f, seconds);
    if (time_ <= 0.0f) points_.clear();
}

// Points are stored in order of birth, so all before the first young one have expired; if none is
// young, the whole list goes.
void TrailRenderer::dropOld(double now) {
    auto firstYoung =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born <= time_; });
    points_.erase(points_.begin(), firstYoung);
}

void TrailRenderer::lateUpdate() {
    if (time_ <= 0.0f) {
        points_.clear();
        return;
    }
    double now = engine().time().timeAsDouble();
    dropOld(now);
    // With emission off, the points already laid still age out above.
    if (!emitting_) return;
    Vec2 pos = transform().position();
    if (points_.empty() || Vec2::distance(points_.back().pos, pos) >= minDistance_) {
        // At the cap the oldest point gives way, so a fast mover gets a shorter trail.
        if (points_.size() >= kMaxPoints) points_.erase(points_.begin());
        points_.push_back({pos, now});
    }
}

void TrailRenderer::draw(DrawContext& ctx) {
    if (time_ <= 0.0f || points_.empty()) return;
    double now = engine().time().timeAsDouble();
    std::vector<Point> pts = points_;
    Vec2 head = transform().position();
    // The last stored point can lag behind the object by up to minDistance_, so its current
    // position closes the gap.
    if (emitting_ && Vec2::distance(pts.back().pos, head) > 1e-5f) pts.push_back({head, now});
    if (pts.size() < 2) return;

    // Screen-space ribbon: newest point (head) at full width and colour.
    auto edge = [&](std::size_t i, Vec2& left, Vec2& right, Rgba8& col) {
        // With time_ 0.4, a point born 0.1 s ago has age 0.25; default widths then give a
        // half-width of 0.0375.
        float age = static_cast<float>(std::clamp((now - pts[i].born) / time_, 0.0, 1.0));
        float width = (startWidth_ + (endWidth_ - startWidth_) * age) * 0.5f;
        // The direction runs between both neighbours, or the point itself at an end, so adjoining
        // segments share one edge.
        Vec2 a = pts[i > 0 ? i - 1 : i].pos, b = pts[i + 1 < pts.size() ? i + 1 : i].pos;
        Vec2 dir = (b - a).normalized();
        Vec2 n{-dir.y * width, dir.x * width};
        left = ctx.worldToScreen.apply(pts[i].pos + n);
        right = ctx.worldToScreen.apply(pts[i].pos - n);
        col = toRgba8(Color::lerp(startColor_, endColor_, age));
    };
    strip_.clear();
    Vec2 l0, r0;
    Rgba8 c0;
    edge(0, l0, r0, c0);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        Vec2 l1, r1;
        Rgba8 c1;
        edge(i, l1, r1, c1);
        const Vertex v[4] = {{l0, c0, {0, 0}}, {r0, c0, {0, 0}}, {r1, c1, {0, 0}}, {l1, c1, {0, 0}}};
        strip_.insert(strip_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        l0 = l1, r0 = r1, c0 = c1;
    }
    ctx.painter.drawTriangles(strip_);
}

void TrailRenderer::onEnable() {
    if (RenderSystem* rs = engine().service<RenderSystem>()) rs->addDrawable(this);
}

void TrailRenderer::onDisable() {
    if (RenderSystem* rs = engine().service<RenderSystem>()) rs->removeDrawable(this);
}

}  // namespace nock
