#pragma once
// A label in the CJK font, sized in reference pixels and placed in its element's rect.
// Rasterised once per change of text, size or screen scale; does not take presses by default.
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace nock {

class Text : public Graphic {
  public:
    Text() : Graphic(false) {}
    explicit Text(std::string text, float fontSize = 32.0f, Color color = {1, 1, 1, 1},
                  TextAnchor alignment = TextAnchor::MiddleCenter)
        : Graphic(false), text_(std::move(text)), fontSize_(fontSize), alignment_(alignment) {
        setColor(color);
    }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float px) { fontSize_ = px > 0 ? px : fontSize_; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) { alignment_ = a; }
    // Breaks long lines to the element's width (notes, descriptions); off: only at '\n'.
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }

    // The drawn glyphs' box in screen pixels at the last draw (empty before one, or with no text).
    const Rect& lastDrawnRect() const { return drawn_; }

    void drawUi(DrawContext& ctx, const Rect& rect, float pixelScale) override;

  private:
    std::string text_;
    float fontSize_ = 32.0f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool wrap_ = false;
    CachedText cache_;
    Rect drawn_;
};

}  // namespace nock
