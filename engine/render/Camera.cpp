/*
 * Registers the camera with the render system while it is enabled and feeds its settings to the
 * camera maths. The view, viewport and screen size are worked out afresh at each call, so a moved
 * object or resized screen shows at once.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace nock {

Viewport Camera::viewport() const {
    // A kept aspect overrides the stored viewport, which stays untouched beneath it.
    return aspect_ > 0.0f ? letterbox(screenSize(), aspect_) : viewport_;
}

CameraView Camera::view() const {
    return {transform().position(), halfHeight_, viewport()};
}

ScreenSize Camera::screenSize() const {
    RenderSystem* rs = engine().service<RenderSystem>();
    return rs ? rs->screenSize() : ScreenSize{};
}

Vec2 Camera::worldToScreenPoint(Vec2 world) const {
    return worldToScreen(view(), screenSize(), world);
}
Vec2 Camera::screenToWorldPoint(Vec2 pixel) const {
    return screenToWorld(view(), screenSize(), pixel);
}
Rect Camera::pixelRect() const {
    return viewportPixels(viewport(), screenSize());
}

void Camera::onEnable() {
    if (RenderSystem* rs = engine().service<RenderSystem>()) rs->addCamera(this);
}

void Camera::onDisable() {
    if (RenderSystem* rs = engine().service<RenderSystem>()) rs->removeCamera(this);
}

}  // namespace nock
