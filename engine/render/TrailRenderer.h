#pragma once
// A ribbon behind a moving object: the positions of the last `time` seconds (game time),
// narrowing and fading from the head to the tail. Time 0 wipes it and records nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Drawable.h"

namespace nock {

class TrailRenderer : public Component, public WorldDrawable {
  public:
    float time() const { return time_; }
    void setTime(float seconds);
    void setWidths(float start, float end) { startWidth_ = start, endWidth_ = end; }
    void setColors(Color start, Color end) { startColor_ = start, endColor_ = end; }
    // A new point is kept once the object has moved this far from the last one.
    void setMinVertexDistance(float d) { minDistance_ = d; }
    void setSortingOrder(int order) { order_ = order; }
    void setEmitting(bool on) { emitting_ = on; }
    void clear() { points_.clear(); }

    std::size_t pointCount() const { return points_.size(); }

    int sortingOrder() const override { return order_; }
    GameObject& drawableObject() const override { return gameObject(); }
    void draw(DrawContext& ctx) override;

    void lateUpdate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    struct Point {
        Vec2 pos;
        double born;
    };
    void dropOld(double now);

    float time_ = 0.4f;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.0f;
    Color startColor_{1, 1, 1, 0.8f};
    Color endColor_{1, 1, 1, 0.0f};
    float minDistance_ = 0.05f;
    int order_ = 0;
    bool emitting_ = true;
    std::vector<Point> points_;
    std::vector<Vertex> strip_;
};

}  // namespace nock
