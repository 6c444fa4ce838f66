/*
 * Rasterises a label at its on-screen pixel size and places the texture in the element's rect by
 * alignment. With shrinking on and wrapping off, fittedSize first looks for a size whose raster is
 * narrow enough.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace nock {

int Text::fittedSize(FontLibrary& fonts, int px, int width) {
    // Without this, each draw would repeat the trial rasters below.
    if (fit_.text == text_ && fit_.px == px && fit_.width == width) return fit_.fitted;
    int fitted = px;
    // Glyphs do not scale quite evenly: a step or two more after the first guess.
    for (int tries = 0; tries < 4 && width > 0; ++tries) {
        const TextRaster* r = cache_.get(fonts, text_, fitted, alignOf(alignment_));
        if (!r || r->width() <= width || fitted <= 1) break;
        fitted = std::max(1, std::min(fitted - 1, fitted * width / r->width()));
    }
    fit_ = {text_, px, width, fitted};
    return fitted;
}

void Text::drawUi(DrawContext& ctx, const Rect& rect, float pixelScale) {
    // Cleared first, so the early returns leave an empty box.
    drawn_ = {};
    if (!ctx.fonts || text_.empty()) return;
    int px = static_cast<int>(std::lround(fontSize_ * pixelScale));
    if (px < 1) return;
    // At least 1, because 0 is what an unwrapped label passes.
    int wrapWidth = wrap_ ? std::max(1, static_cast<int>(std::lround(rect.w))) : 0;
    if (shrinkToFit_ && !wrap_) px = fittedSize(*ctx.fonts, px, static_cast<int>(std::lround(rect.w)));
    TextRaster* r = cache_.get(*ctx.fonts, text_, px, alignOf(alignment_), wrapWidth);
    if (!r) return;
    auto w = static_cast<float>(r->width()), h = static_cast<float>(r->height());
    // Whole pixels keep the glyphs sharp.
    float x = std::round(rect.x + (rect.w - w) * anchorX(alignment_));
    float y = std::round(rect.y + (rect.h - h) * anchorY(alignment_));
    Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    ctx.painter.drawTexture(r->texture(ctx.painter), corners, tinted());
    drawn_ = {x, y, w, h};
}

}  // namespace nock
