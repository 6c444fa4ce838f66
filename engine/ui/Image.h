#pragma once
// A coloured rectangle or a vector picture stretched over the element, filled from the left
// up to `fillAmount` (bars, cooldown overlays). Takes presses by default.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace nock {

class Image : public Graphic {
  public:
    Image() : Graphic(true) {}
    explicit Image(Color color, Sprite sprite = nullptr) : Graphic(true), sprite_(std::move(sprite)) {
        setColor(color);
    }

    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite sprite);  // null: a plain rectangle

    float fillAmount() const { return fill_; }
    void setFillAmount(float f);  // clamped to 0..1

    // Keeps the picture's proportions inside the element (centred) instead of stretching it.
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }

    void drawUi(DrawContext& ctx, const Rect& rect, float pixelScale) override;

  private:
    Sprite sprite_;
    std::shared_ptr<const Mesh> mesh_;
    float fill_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace nock
