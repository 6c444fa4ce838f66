#pragma once
// Draws a vector picture at its object's world transform.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"
#include "engine/render/VectorArt.h"

namespace nock {

using Sprite = std::shared_ptr<const VectorArt>;

class SpriteRenderer : public Component, public WorldDrawable {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite sprite, int order = 0) : sprite_(std::move(sprite)), order_(order) {}

    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite sprite);  // null clears the picture

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    void setSortingOrder(int order) { order_ = order; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }

    // A backdrop that does not move: drawn once, with its neighbours, into one picture.
    void setStill(bool on) { still_ = on; }

    // The picture's box in local units (flip applied) and its world box; empty without a sprite.
    Rect localBounds() const;
    Rect worldBounds() const;
    // Whether a world point falls on the picture's box.
    bool containsWorldPoint(Vec2 world) const;

    // WorldDrawable
    int sortingOrder() const override { return order_; }
    GameObject& drawableObject() const override { return gameObject(); }
    void draw(DrawContext& ctx) override;
    std::uint64_t stillKey() const override;
    Rect worldBox() const override { return worldBounds(); }

    void onEnable() override;
    void onDisable() override;

  private:
    Affine2 localToWorldWithFlip() const;

    Sprite sprite_;
    std::shared_ptr<const Mesh> mesh_;  // made at the first draw after a change
    mutable Rect bounds_;               // of the picture, worked out on first use
    mutable bool boundsValid_ = false;
    Color color_{1, 1, 1, 1};
    int order_ = 0;
    bool flipX_ = false;
    bool flipY_ = false;
    bool still_ = false;
};

}  // namespace nock
