/*
 * Draws an element as a plain rectangle or as a tessellated picture fitted to its rect, cut off at
 * the fill amount. The mesh is made on the first draw that needs it and kept until the sprite
 * changes.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderSystem.h"

namespace nock {

void Image::setSprite(Sprite sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    // The mesh belongs to the old sprite; drawUi builds the next one.
    mesh_.reset();
}

void Image::setFillAmount(float f) {
    fill_ = std::clamp(f, 0.0f, 1.0f);
}

void Image::drawUi(DrawContext& ctx, const Rect& rect, float) {
    Color col = tinted();
    if (col.a <= 0.0f || fill_ <= 0.0f || rect.empty()) return;
    float clipX = rect.x + rect.w * fill_;
    if (!sprite_) {
        ctx.painter.fillRect({rect.x, rect.y, rect.w * fill_, rect.h}, col);
        return;
    }
    if (!mesh_) {
        RenderSystem* rs = engine().service<RenderSystem>();
        mesh_ = rs ? rs->meshFor(sprite_) : std::make_shared<const Mesh>(tessellate(*sprite_));
    }
    const Rect& b = mesh_->bounds;
    if (b.empty()) return;
    float sx = rect.w / b.w, sy = rect.h / b.h;
    Rect box = rect;
    if (preserveAspect_) {
        // The smaller factor fits both axes: a 50x50 picture in a 200x100 element gets 2, not 4,
        // and starts 50 pixels in.
        sx = sy = std::min(sx, sy);
        box = {rect.x + (rect.w - b.w * sx) * 0.5f, rect.y + (rect.h - b.h * sy) * 0.5f, b.w * sx, b.h * sy};
    }
    // Art is y-up around its own origin; the screen is y-down.
    Affine2 toScreen{sx, 0, 0, -sy, box.x - b.x * sx, box.y + (b.y + b.h) * sy};
    // Only a full picture can come from the picture cache; if that declines, the mesh is drawn
    // directly.
    if (fill_ >= 1.0f) {
        if (!ctx.pictures || !ctx.pictures->draw(ctx.painter, sprite_, toScreen, col))
            ctx.painter.drawMesh(*mesh_, toScreen, col);
    } else
        ctx.painter.drawMeshClipped(*mesh_, toScreen, col, clipX);
}

}  // namespace nock
