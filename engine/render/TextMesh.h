#pragma once
// Text standing in the world (damage numbers, read-outs): a line height in world units, drawn
// at its object's transform, sorted with the sprites.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Drawable.h"
#include "engine/render/Font.h"

namespace nock {

class TextMesh : public Component, public WorldDrawable {
  public:
    TextMesh() = default;
    explicit TextMesh(std::string text, float characterSize = 0.5f, Color color = {1, 1, 1, 1},
                      TextAnchor anchor = TextAnchor::MiddleCenter, int order = 0)
        : text_(std::move(text)), size_(characterSize), color_(color), anchor_(anchor), order_(order) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    // Height of one line in world units at scale 1.
    float characterSize() const { return size_; }
    void setCharacterSize(float worldUnits) { size_ = worldUnits > 0 ? worldUnits : size_; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // Which point of the text sits on the object's origin.
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor a) { anchor_ = a; }
    void setSortingOrder(int order) { order_ = order; }

    int sortingOrder() const override { return order_; }
    GameObject& drawableObject() const override { return gameObject(); }
    void draw(DrawContext& ctx) override;

    void onEnable() override;
    void onDisable() override;

  private:
    std::string text_;
    float size_ = 0.5f;
    Color color_{1, 1, 1, 1};
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    int order_ = 0;
    CachedText cache_;
};

}  // namespace nock
