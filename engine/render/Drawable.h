#pragma once
// What the render system draws: things in the world (seen through a camera, sorted by order)
// and overlays on top of a camera's view (UI canvases).
#include <cstddef>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Painter.h"

namespace nock {

class Camera;
class FontLibrary;
class PictureCache;
class GameObject;

struct DrawContext {
    Painter& painter;
    FontLibrary* fonts;       // null when no font is open: text draws nothing
    Affine2 worldToScreen;    // of the camera drawing now (identity for overlays without one)
    float pixelsPerUnit = 1;  // of that camera
    Rect viewportPixels;      // where the camera draws
    ScreenSize screen;
    PictureCache* pictures = nullptr;  // null: pictures are drawn from their triangles
};

class WorldDrawable {
  public:
    virtual ~WorldDrawable() = default;
    virtual int sortingOrder() const = 0;
    virtual GameObject& drawableObject() const = 0;  // its layer decides which cameras see it
    virtual void draw(DrawContext& ctx) = 0;
    // Non-zero for what stays as it is frame after frame (a backdrop), and changes when what it
    // draws changes: the lowest run of these is drawn once into one picture.
    virtual std::uint64_t stillKey() const { return 0; }
    // A world box holding everything it draws; empty when it cannot tell.
    virtual Rect worldBox() const { return {}; }

    std::size_t renderSlot = SIZE_MAX;  // its place in the render system's list, while registered
};

class OverlayDrawable {
  public:
    virtual ~OverlayDrawable() = default;
    virtual int overlayOrder() const = 0;
    // The camera whose viewport the overlay fills; null: the whole screen, after every camera.
    virtual Camera* overlayCamera() const = 0;
    virtual void drawOverlay(DrawContext& ctx) = 0;

    std::size_t renderSlot = SIZE_MAX;  // its place in the render system's list, while registered
};

}  // namespace nock
