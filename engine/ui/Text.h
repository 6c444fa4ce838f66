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
    // Draws a line too wide for the element's width smaller, until it fits (lines that are not
    // wrapped); off: it spills over as it is.
    bool shrinkToFit() const { return shrinkToFit_; }
    void setShrinkToFit(bool on) { shrinkToFit_ = on; }
    // What labels made from now on start with (a game whose texts run longer in one language).
    static void setShrinkToFitByDefault(bool on) { shrinkByDefault_ = on; }

    // The drawn glyphs' box in screen pixels at the last draw (empty before one, or with no text).
    const Rect& lastDrawnRect() const { return drawn_; }

    void drawUi(DrawContext& ctx, const Rect& rect, float pixelScale) override;

  private:
    std::string text_;
    float fontSize_ = 32.0f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool wrap_ = false;
    static inline bool shrinkByDefault_ = false;
    bool shrinkToFit_ = shrinkByDefault_;
    // The size that fitted, for the text, size and width it was found for.
    struct Fit {
        std::string text;
        int px = 0, width = 0, fitted = 0;
    } fit_;
    int fittedSize(FontLibrary& fonts, int px, int width);
    CachedText cache_;
    Rect drawn_;
};

}  // namespace nock
