#pragma once
// The root of a UI tree: a 1280x720 reference frame scaled to fit the camera's viewport (or the
// whole screen without a camera). Children draw in hierarchy order, later siblings on top.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Drawable.h"

namespace nock {

class Graphic;

class Canvas : public Component, public OverlayDrawable {
  public:
    static constexpr ReferenceFrame kReference{1280.0f, 720.0f};

    Canvas() = default;
    explicit Canvas(Camera* camera, int sortingOrder = 0) : camera_(camera), order_(sortingOrder) {}

    Camera* camera() const { return camera_.get(); }
    void setCamera(Camera* camera) { camera_ = Ref<Camera>(camera); }
    int sortingOrder() const { return order_; }
    void setSortingOrder(int order) { order_ = order; }

    // Reference pixels <-> screen pixels.
    FrameMapping mapping() const;

    // The topmost active graphic that takes presses under a screen point, or null.
    Graphic* raycast(Vec2 screenPixel) const;
    // A UI object's rect in screen pixels (its own scale and its parents' applied); empty when
    // the object is not an active part of this canvas.
    Rect screenRectOf(const GameObject& obj) const;

    // Every active element, parents before children: its rect in screen pixels and the screen
    // pixels per reference pixel there.
    using Visitor = std::function<void(GameObject& obj, const Rect& screenRect, float pixelScale)>;
    void visit(const Visitor& fn) const;

    // OverlayDrawable
    int overlayOrder() const override { return order_; }
    Camera* overlayCamera() const override { return camera_.get(); }
    void drawOverlay(DrawContext& ctx) override;

    void onEnable() override;
    void onDisable() override;

  private:
    Ref<Camera> camera_;
    int order_ = 0;
};

}  // namespace nock
