#include "engine/physics/PhysicsPose.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Box2DMath.h"

namespace nock {

namespace {

// A root's drawn x axis is its rotation, turned half way round when its x scale is negative.
float rootAngle(const Transform& t) {
    float deg = t.localRotation() + (t.localScale().x < 0.0f ? 180.0f : 0.0f);
    return deg * kDegToRad;
}

}  // namespace

Pose2 worldPose(const Transform& t) {
    if (t.parent() == nullptr) return {t.localPosition(), rootAngle(t)};
    Affine2 m = t.localToWorld();
    return {{m.tx, m.ty}, std::atan2(m.b, m.a)};
}

bool PoseWatch::moved(const Transform& t, Pose2& now) const {
    if (t.parent() == nullptr) {
        if (valid_ && root_ && t.localPosition() == localPos_ && t.localRotation() == localRot_ &&
            t.localScale() == localScale_)
            return false;
        now = worldPose(t);
        return true;
    }
    now = worldPose(t);
    return !(valid_ && !root_ && now == world_);
}

void PoseWatch::remember(const Transform& t, const Pose2& now) {
    valid_ = true;
    root_ = t.parent() == nullptr;
    localPos_ = t.localPosition();
    localRot_ = t.localRotation();
    localScale_ = t.localScale();
    world_ = now;
}

LocalToBody::LocalToBody(const Transform& t, const Pose2& bodyPose) {
    Affine2 m = t.localToWorld();
    float cs = std::cos(-bodyPose.angle);
    float sn = std::sin(-bodyPose.angle);
    // Body frame = R(-angle) * (world - position), folded into one affine map.
    a_ = cs * m.a - sn * m.b;
    b_ = sn * m.a + cs * m.b;
    c_ = cs * m.c - sn * m.d;
    d_ = sn * m.c + cs * m.d;
    float px = m.tx - bodyPose.position.x;
    float py = m.ty - bodyPose.position.y;
    tx_ = cs * px - sn * py;
    ty_ = sn * px + cs * py;
}

b2Vec2 LocalToBody::point(Vec2 p) const {
    return {a_ * p.x + c_ * p.y + tx_, b_ * p.x + d_ * p.y + ty_};
}

float LocalToBody::scaleLength(float length) const {
    float sx = std::sqrt(a_ * a_ + b_ * b_);
    float sy = std::sqrt(c_ * c_ + d_ * d_);
    return length * std::max(sx, sy);
}

void applyBodyPose(Transform& t, const b2Body& body) {
    t.setPosition(fromB2(body.GetPosition()));
    if (t.parent() == nullptr) {
        t.setLocalRotation(body.GetAngle() * kRadToDeg - (t.localScale().x < 0.0f ? 180.0f : 0.0f));
        return;
    }
    // Turn by what is left between the drawn angle and the body's: a parent written just before
    // may already have turned this transform part of the way.
    Affine2 m = t.localToWorld();
    float turn = std::remainder(body.GetAngle() - std::atan2(m.b, m.a), 2.0f * b2_pi);
    if (std::fabs(turn) < 1e-7f) return;
    Vec2 s = t.localScale();
    bool mirrored = (m.a * m.d - m.b * m.c) * (s.x * s.y) < 0.0f;
    t.setLocalRotation(t.localRotation() + (mirrored ? -turn : turn) * kRadToDeg);
}

}  // namespace nock
