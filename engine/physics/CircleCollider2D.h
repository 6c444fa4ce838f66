#pragma once
// A circle of `radius` around the offset; a non-uniform scale takes the larger axis.
#include "engine/physics/Collider2D.h"

namespace nock {

class CircleCollider2D : public Collider2D {
  public:
    explicit CircleCollider2D(float radius = 0.5f, Vec2 offset = {});

    float radius() const { return radius_; }
    void setRadius(float radius);

  protected:
    void buildShapes(ShapeSink& sink) const override;

  private:
    float radius_;
};

}  // namespace nock
