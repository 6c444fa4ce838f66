#pragma once
// A burst of small shapes thrown out at once (blood drops, smoke puffs, ice shards, sparks):
// each flies with its own speed and spin under gravity, shrinks and fades over its life.
// Plays when its object becomes active (pooled effects) or on play().
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRenderer.h"

namespace nock {

struct BurstSettings {
    int count = 12;
    float speedMin = 1.0f, speedMax = 4.0f;   // world units per second
    float direction = 90.0f;                  // degrees from +x
    float spread = 360.0f;                    // full cone width in degrees
    float gravity = 9.8f;                     // world units per second squared, downwards
    float lifeMin = 0.4f, lifeMax = 0.8f;     // seconds
    float sizeStart = 0.15f, sizeEnd = 0.0f;  // world units (scale of the shape)
    float spinMax = 0.0f;                     // degrees per second, either way
    Color colorStart{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 0};
    bool playOnEnable = true;
};

class ParticleBurst : public Component, public WorldDrawable {
  public:
    ParticleBurst() = default;
    explicit ParticleBurst(BurstSettings settings, Sprite shape = nullptr, int order = 0)
        : settings_(settings), shape_(std::move(shape)), order_(order) {}

    BurstSettings& settings() { return settings_; }
    // The shape drawn for each particle, in units of its size; null: a unit square.
    void setShape(Sprite shape) { shape_ = std::move(shape), mesh_.reset(); }
    void setSortingOrder(int order) { order_ = order; }

    void play();  // a new burst at the object's position (the last one's particles live on)
    void stop() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    std::size_t aliveCount() const { return particles_.size(); }

    int sortingOrder() const override { return order_; }
    GameObject& drawableObject() const override { return gameObject(); }
    void draw(DrawContext& ctx) override;

    void update() override;
    void onEnable() override;
    void onDisable() override;

  private:
    struct Particle {
        Vec2 pos, vel;
        float angle, spin, age, life;
    };

    BurstSettings settings_;
    Sprite shape_;
    std::shared_ptr<const Mesh> mesh_;
    int order_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace nock
