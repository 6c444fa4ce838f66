#pragma once
// Base of what a canvas draws (Image, Text): a colour and whether it takes presses.
#include "engine/core/Component.h"
#include "engine/render/Drawable.h"

namespace nock {

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // A raycast target takes the presses that land on it, even where it is transparent.
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    // Set by a Button on the same object to show pressed / disabled.
    void setStateTint(Color tint) { stateTint_ = tint; }

    // `rect` in screen pixels; `pixelScale` screen pixels per reference pixel at this element.
    virtual void drawUi(DrawContext& ctx, const Rect& rect, float pixelScale) = 0;

  protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
    Color tinted() const {
        return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
                color_.a * stateTint_.a};
    }

  private:
    Color color_{1, 1, 1, 1};
    Color stateTint_{1, 1, 1, 1};
    bool raycastTarget_;
};

}  // namespace nock
