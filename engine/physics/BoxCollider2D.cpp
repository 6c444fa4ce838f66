/*
 * Describes a rectangle to the base class as four corners, and has the fixtures rebuilt on a
 * resize.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

namespace nock {

BoxCollider2D::BoxCollider2D(Vec2 size, Vec2 offset) : size_(size) {
    setOffset(offset);
}

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider2D::buildShapes(ShapeSink& sink) const {
    // A negative size gives the same box: (-2, 4) yields half extents 1 and 2.
    float hx = std::fabs(size_.x) * 0.5f;
    float hy = std::fabs(size_.y) * 0.5f;
    Vec2 o = offset();
    const Vec2 corners[4] = {
        {o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}};
    sink.polygon(corners, 4);
}

}  // namespace nock
