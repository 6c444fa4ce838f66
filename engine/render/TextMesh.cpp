#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace nock {

void TextMesh::draw(DrawContext& ctx) {
    if (!ctx.fonts || text_.empty()) return;
    Affine2 m = transform().localToWorld();
    float scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    // Rasterise at the size it shows on screen, so it stays sharp when zoomed.
    int px = std::clamp(static_cast<int>(std::lround(size_ * scaleY * ctx.pixelsPerUnit)), 1, 512);
    TextRaster* r = cache_.get(*ctx.fonts, text_, px, alignOf(anchor_));
    if (!r) return;
    // The raster in local units: one line is `size_` high.
    float unit = size_ / static_cast<float>(px);
    float w = static_cast<float>(r->width()) * unit, h = static_cast<float>(r->height()) * unit;
    float left = -w * anchorX(anchor_);
    float top = h * anchorY(anchor_);  // y up: the upper edge sits above the origin by this much
    Affine2 toScreen = ctx.worldToScreen * m;
    Vec2 corners[4] = {toScreen.apply({left, top}), toScreen.apply({left + w, top}),
                       toScreen.apply({left + w, top - h}), toScreen.apply({left, top - h})};
    ctx.painter.drawTexture(r->texture(ctx.painter), corners, color_);
}

void TextMesh::onEnable() {
    if (RenderSystem* rs = engine().service<RenderSystem>()) rs->addDrawable(this);
}

void TextMesh::onDisable() {
    if (RenderSystem* rs = engine().service<RenderSystem>()) rs->removeDrawable(this);
}

}  // namespace nock
