#pragma once
// An outline of points (either winding) around the offset. A convex outline of up to 8 points is
// one shape; any other simple outline is cut into triangles.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace nock {

class PolygonCollider2D : public Collider2D {
  public:
    explicit PolygonCollider2D(std::vector<Vec2> points = {}, Vec2 offset = {});

    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

  protected:
    void buildShapes(ShapeSink& sink) const override;

  private:
    std::vector<Vec2> points_;
};

// Triangles (three indices each) covering a simple polygon; a self-crossing outline yields what
// could be cut before the crossing.
std::vector<int> earClip(const std::vector<Vec2>& points);
bool isConvex(const std::vector<Vec2>& points);

}  // namespace nock
