#pragma once
// An orthographic camera over world units. Its object's position is the centre of the view.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/CameraMath.h"

namespace nock {

class RenderSystem;

enum class CameraClear { SolidColor, Nothing };

class Camera : public Component {
  public:
    // World units from the centre to the top edge (the battle uses 6.75: 16:9 spans x = -12..12).
    float orthographicSize() const { return halfHeight_; }
    void setOrthographicSize(float halfHeight) { halfHeight_ = halfHeight > 0 ? halfHeight : halfHeight_; }

    // The normalised viewport for the screen as it is now.
    Viewport viewport() const;
    // A fixed viewport; ends a kept aspect.
    void setViewport(const Viewport& vp) {
        viewport_ = vp;
        aspect_ = 0.0f;
    }
    // Keeps the viewport at the largest centred box of this width:height for whatever size the
    // screen has at each frame, so a resized window or a turned phone keeps the world inside the
    // band. 0: the viewport stands as set.
    void setFixedAspect(float aspect) { aspect_ = aspect > 0.0f ? aspect : 0.0f; }
    float fixedAspect() const { return aspect_; }

    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c) { background_ = c; }
    CameraClear clearMode() const { return clear_; }
    void setClearMode(CameraClear mode) { clear_ = mode; }

    // Cameras draw from low depth to high.
    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }

    // Bit i set: objects on layer i are drawn. 0 draws no world object (a plain clear).
    std::uint32_t cullingMask() const { return mask_; }
    void setCullingMask(std::uint32_t mask) { mask_ = mask; }

    // The game's main camera (Camera.main); otherwise the one on "Main Camera" is taken.
    bool isMain() const { return main_; }
    void setMain(bool main) { main_ = main; }

    CameraView view() const;
    // In the current screen's pixels (y down); without a render system a 1280x720 screen.
    ScreenSize screenSize() const;
    Vec2 worldToScreenPoint(Vec2 world) const;
    Vec2 screenToWorldPoint(Vec2 pixel) const;
    Rect pixelRect() const;

    void onEnable() override;
    void onDisable() override;

  private:
    float halfHeight_ = 5.0f;
    Viewport viewport_{};
    float aspect_ = 0.0f;
    Color background_{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clear_ = CameraClear::SolidColor;
    int depth_ = 0;
    std::uint32_t mask_ = 0xFFFFFFFFu;
    bool main_ = false;
};

}  // namespace nock
