/*
 * Converts between world units, screen pixels and the UI reference frame, with no stored state.
 * The world mappings share one scale, taken from the viewport's height, and measure from the
 * viewport's centre.
 */
#include "engine/render/CameraMath.h"

#include <algorithm>

namespace nock {

Rect viewportPixels(const Viewport& vp, ScreenSize s) {
    auto sw = static_cast<float>(s.w), sh = static_cast<float>(s.h);
    return {vp.x * sw, vp.y * sh, vp.w * sw, vp.h * sh};
}

float pixelsPerUnit(const CameraView& cam, ScreenSize screen) {
    Rect px = viewportPixels(cam.viewport, screen);
    // A half height of 5 in a viewport 720 pixels high gives 72. The fallback of 1 avoids dividing
    // by zero.
    return cam.halfHeight > 0.0f ? px.h / (2.0f * cam.halfHeight) : 1.0f;
}

Vec2 worldToScreen(const CameraView& cam, ScreenSize screen, Vec2 world) {
    Rect px = viewportPixels(cam.viewport, screen);
    float ppu = pixelsPerUnit(cam, screen);
    Vec2 c = px.center();
    // World y grows up and pixels grow down, hence the minus. At 72 pixels per unit, a point (1,
    // 1) from the camera on a full 1280x720 screen lands at (712, 288).
    return {c.x + (world.x - cam.position.x) * ppu, c.y - (world.y - cam.position.y) * ppu};
}

Vec2 screenToWorld(const CameraView& cam, ScreenSize screen, Vec2 pixel) {
    Rect px = viewportPixels(cam.viewport, screen);
    float ppu = pixelsPerUnit(cam, screen);
    Vec2 c = px.center();
    return {cam.position.x + (pixel.x - c.x) / ppu, cam.position.y - (pixel.y - c.y) / ppu};
}

Rect visibleWorld(const CameraView& cam, ScreenSize screen) {
    Rect px = viewportPixels(cam.viewport, screen);
    float ppu = pixelsPerUnit(cam, screen);
    float hw = px.w / ppu * 0.5f, hh = px.h / ppu * 0.5f;
    return {cam.position.x - hw, cam.position.y - hh, 2 * hw, 2 * hh};
}

FrameMapping fitFrame(ReferenceFrame frame, const Rect& px) {
    // The smaller ratio lets both sides fit; a 1440x720 rect gives scale 1 and 80 spare pixels
    // left and right.
    float s = std::min(px.w / frame.width, px.h / frame.height);
    // toReference divides by the scale, so it must not be zero.
    if (s <= 0.0f) s = 1.0f;
    Vec2 size{frame.width * s, frame.height * s};
    return {Vec2{px.x + (px.w - size.x) * 0.5f, px.y + (px.h - size.y) * 0.5f}, s};
}

Viewport letterbox(ScreenSize screen, float aspect) {
    auto w = static_cast<float>(screen.w), h = static_cast<float>(screen.h);
    if (w <= 0 || h <= 0) return {};
    float actual = w / h;
    // Too wide a screen gets bars at the sides: 2000x1000 at aspect 1.5 gives r = 0.75 and x =
    // 0.125. Too tall a screen gets them above and below.
    if (actual > aspect) {
        float r = h * aspect / w;
        return {(1.0f - r) * 0.5f, 0.0f, r, 1.0f};
    }
    if (actual < aspect) {
        float r = w / aspect / h;
        return {0.0f, (1.0f - r) * 0.5f, 1.0f, r};
    }
    return {};
}

}  // namespace nock
