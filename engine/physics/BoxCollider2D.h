#pragma once
// A rectangle of `size` centred on the offset, in its object's local units.
#include "engine/physics/Collider2D.h"

namespace nock {

class BoxCollider2D : public Collider2D {
  public:
    explicit BoxCollider2D(Vec2 size = {1.0f, 1.0f}, Vec2 offset = {});

    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

  protected:
    void buildShapes(ShapeSink& sink) const override;

  private:
    Vec2 size_;
};

}  // namespace nock
