#pragma once
// The maths of an orthographic 2D camera and of the UI reference frame, free of any object,
// so tests and input scripts can use it directly.
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace nock {

struct ScreenSize {
    int w = 1280;
    int h = 720;
    constexpr bool operator==(const ScreenSize&) const = default;
};

// A normalised viewport (0..1 of the screen). Origin top-left, like screen pixels; the
// letterboxes the game sets are symmetric, so the choice does not show there.
struct Viewport {
    float x = 0.0f;
    float y = 0.0f;
    float w = 1.0f;
    float h = 1.0f;
    constexpr bool operator==(const Viewport&) const = default;
};

struct CameraView {
    Vec2 position;            // world point at the centre of the viewport
    float halfHeight = 5.0f;  // orthographic size: world units from the centre to the top edge
    Viewport viewport;
};

// The viewport in screen pixels (y down).
Rect viewportPixels(const Viewport& vp, ScreenSize screen);

// Screen pixels per world unit.
float pixelsPerUnit(const CameraView& cam, ScreenSize screen);

// World point -> screen pixel (y down) and back; the world's y grows upwards.
Vec2 worldToScreen(const CameraView& cam, ScreenSize screen, Vec2 world);
Vec2 screenToWorld(const CameraView& cam, ScreenSize screen, Vec2 pixel);

// The world box the camera sees.
Rect visibleWorld(const CameraView& cam, ScreenSize screen);

// A fixed reference frame (the UI's 1280x720) scaled to fit inside a pixel rect, centred.
struct ReferenceFrame {
    float width = 1280.0f;
    float height = 720.0f;
};

struct FrameMapping {
    Vec2 origin;         // screen pixel of the reference frame's top-left corner
    float scale = 1.0f;  // screen pixels per reference pixel

    Vec2 toScreen(Vec2 ref) const { return origin + ref * scale; }
    Vec2 toReference(Vec2 pixel) const { return (pixel - origin) / scale; }
};

FrameMapping fitFrame(ReferenceFrame frame, const Rect& pixels);

// The 16:9 letterbox the popup canvas asks for: full width or full height, centred.
Viewport letterbox(ScreenSize screen, float aspect = 16.0f / 9.0f);

}  // namespace nock
