/*
 * Describes a circle to the base class by its offset and radius, and has the fixtures rebuilt when
 * setRadius() runs.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

namespace nock {

CircleCollider2D::CircleCollider2D(float radius, Vec2 offset) : radius_(radius) {
    setOffset(offset);
}

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CircleCollider2D::buildShapes(ShapeSink& sink) const {
    sink.circle(offset(), radius_);
}

}  // namespace nock
