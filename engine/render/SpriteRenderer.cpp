/*
 * Draws one sprite at its object's transform, tinted and optionally flipped, and answers bounds
 * and hit tests for it. Drawing tries the picture cache first and falls back to a triangle mesh.
 * Mesh and local bounds are made on first use and kept until setSprite brings a different sprite.
 * Enabling and disabling register it with the RenderSystem, when there is one.
 */
#include "engine/render/SpriteRenderer.h"

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderSystem.h"

namespace nock {

void SpriteRenderer::setSprite(Sprite sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    mesh_.reset();
    boundsValid_ = false;
}

Affine2 SpriteRenderer::localToWorldWithFlip() const {
    Affine2 m = transform().localToWorld();
    // Multiplied on the right, so the mirroring happens about the sprite's own origin before the
    // object's transform applies.
    if (flipX_ || flipY_) m = m * Affine2{flipX_ ? -1.0f : 1.0f, 0, 0, flipY_ ? -1.0f : 1.0f, 0, 0};
    return m;
}

Rect SpriteRenderer::localBounds() const {
    if (!sprite_) return {};
    if (!boundsValid_) {
        bounds_ = artBounds(*sprite_);
        boundsValid_ = true;
    }
    Rect b = bounds_;
    // Mirrored about x = 0, a box from 2 to 5 runs from -5 to -2, so the new left edge is minus
    // the old right one.
    if (flipX_) b.x = -b.right();
    if (flipY_) b.y = -b.bottom();
    return b;
}

// An upright box around the four transformed corners: a unit square turned by 45 degrees gets one
// about 1.41 wide. localBounds already includes the flips, so the plain transform is used.
Rect SpriteRenderer::worldBounds() const {
    Rect b = localBounds();
    if (b.empty()) return {};
    Affine2 m = transform().localToWorld();
    Vec2 corners[4] = {m.apply({b.x, b.y}), m.apply({b.right(), b.y}), m.apply({b.right(), b.bottom()}),
                       m.apply({b.x, b.bottom()})};
    Rect out{corners[0].x, corners[0].y, 0, 0};
    for (Vec2 p : corners) out = Rect::unite(out, Rect{p.x, p.y, 1e-6f, 1e-6f});
    return out;
}

bool SpriteRenderer::containsWorldPoint(Vec2 world) const {
    Rect b = localBounds();
    if (b.empty()) return false;
    // Testing in local space makes the hit area turn with the sprite, though it is still the
    // bounds and not the drawn shape.
    Vec2 local = transform().inverseTransformPoint(world);
    return b.contains(local);
}

void SpriteRenderer::draw(DrawContext& ctx) {
    if (!sprite_) return;
    const Affine2 toScreen = ctx.worldToScreen * localToWorldWithFlip();
    if (ctx.pictures && ctx.pictures->draw(ctx.painter, sprite_, toScreen, color_)) return;
    if (!mesh_) {
        RenderSystem* rs = engine().service<RenderSystem>();
        mesh_ = rs ? rs->meshFor(sprite_) : std::make_shared<const Mesh>(tessellate(*sprite_));
    }
    ctx.painter.drawMesh(*mesh_, toScreen, color_);
}

std::uint64_t SpriteRenderer::stillKey() const {
    if (!still_ || !sprite_) return 0;
    const Affine2 m = localToWorldWithFlip();
    const float parts[] = {m.a, m.b, m.c, m.d, m.tx, m.ty, color_.r, color_.g, color_.b, color_.a};
    // Mixes the art's address with the bits of the transform and tint, so moving or recolouring
    // the sprite changes the key. Zero is kept for "not still".
    std::uint64_t h = 1469598103934665603ull ^ reinterpret_cast<std::uintptr_t>(sprite_.get());
    for (float f : parts) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h | 1;  // never zero
}

void SpriteRenderer::onEnable() {
    if (RenderSystem* rs = engine().service<RenderSystem>()) rs->addDrawable(this);
}

void SpriteRenderer::onDisable() {
    if (RenderSystem* rs = engine().service<RenderSystem>()) rs->removeDrawable(this);
}

}  // namespace nock
