/*
 * Walks the object tree below a canvas, works out the screen rect of each element and hands it to
 * a visitor. Drawing, hit testing and rect lookup all run on this one walk, so they agree on
 * placement and order. Layout is done in reference pixels and converted by mapping() just before
 * the visitor is called.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace nock {
namespace {

// Element frame -> canvas frame: only scale and offset (UI elements do not rotate).
struct Frame {
    Vec2 scale{1, 1};
    Vec2 offset{};
    Vec2 apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect apply(const Rect& r) const {
        // A negative scale swaps the corners; taking the minimum and absolute differences keeps
        // width and height from going negative.
        Vec2 a = apply(Vec2{r.x, r.y}), b = apply(Vec2{r.right(), r.bottom()});
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
};

void walk(const Transform& parent, const Rect& parentRect, const Frame& parentFrame, const FrameMapping& map,
          const Canvas::Visitor& fn) {
    for (Transform* child : parent.children()) {
        GameObject& obj = child->gameObject();
        // Skipping an object also skips its whole subtree, since the recursion happens further
        // down.
        if (!obj.activeSelf() || obj.getComponent<Canvas>()) continue;  // a nested canvas draws itself
        Rect rect = parentRect;
        Vec2 pivot = parentRect.center();
        if (const RectTransform* rt = obj.getComponent<RectTransform>())
            rect = rt->rectIn(parentRect, &pivot);
        // Own scale about the pivot: p -> pivot + (p - pivot) * s, then the parent's frame.
        Vec2 s = child->localScale();
        // With the pivot at 100 and a scale of 2 the offset is -100, so a point at 110 lands on
        // 120 and the pivot stays put.
        Frame local{s, {pivot.x - pivot.x * s.x, pivot.y - pivot.y * s.y}};
        // Local scaling applies first, then the parent's, so the local offset must itself pass
        // through the parent's frame.
        Frame frame{{parentFrame.scale.x * local.scale.x, parentFrame.scale.y * local.scale.y},
                    parentFrame.apply(local.offset)};
        Rect onCanvas = frame.apply(rect);
        Rect onScreen{map.origin.x + onCanvas.x * map.scale, map.origin.y + onCanvas.y * map.scale,
                      onCanvas.w * map.scale, onCanvas.h * map.scale};
        // The absolute value keeps the pixel scale from going negative for a flipped element.
        fn(obj, onScreen, map.scale * std::fabs(frame.scale.y));
        // Children are laid out in the unscaled rect; passing onCanvas would apply the scale
        // twice, as frame already carries it.
        walk(*child, rect, frame, map, fn);
    }
}

}  // namespace

FrameMapping Canvas::mapping() const {
    RenderSystem* rs = engine().service<RenderSystem>();
    ScreenSize screen = rs ? rs->screenSize() : ScreenSize{};
    Camera* cam = camera_.get();
    Rect px = cam ? cam->pixelRect() : Rect{0, 0, static_cast<float>(screen.w), static_cast<float>(screen.h)};
    return fitFrame(kReference, px);
}

void Canvas::visit(const Visitor& fn) const {
    // walk tests activeSelf only from the children down, so the canvas and its ancestors are
    // checked here.
    if (!gameObject().activeInHierarchy()) return;
    walk(transform(), Rect{0, 0, kReference.width, kReference.height}, Frame{}, mapping(), fn);
}

Graphic* Canvas::raycast(Vec2 p) const {
    Graphic* top = nullptr;
    visit([&](GameObject& obj, const Rect& rect, float) {
        if (!rect.contains(p)) return;
        // Later visits are drawn on top, so the last match replaces earlier ones.
        for (Graphic* g : obj.getComponents<Graphic>())
            if (g->isActiveAndEnabled() && g->raycastTarget()) top = g;
    });
    return top;
}

Rect Canvas::screenRectOf(const GameObject& target) const {
    Rect out;
    visit([&](GameObject& obj, const Rect& rect, float) {
        if (&obj == &target) out = rect;
    });
    return out;
}

void Canvas::drawOverlay(DrawContext& ctx) {
    visit([&](GameObject& obj, const Rect& rect, float scale) {
        for (Graphic* g : obj.getComponents<Graphic>())
            if (g->isActiveAndEnabled()) g->drawUi(ctx, rect, scale);
    });
}

void Canvas::onEnable() {
    if (RenderSystem* rs = engine().service<RenderSystem>()) rs->addOverlay(this);
}

void Canvas::onDisable() {
    if (RenderSystem* rs = engine().service<RenderSystem>()) rs->removeOverlay(this);
}

}  // namespace nock
