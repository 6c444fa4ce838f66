#pragma once
// A transform's place as a Box2D body sees it: world position and the angle of its drawn x axis.
// The angle comes from the world matrix, so a mirrored parent (negative scale) turns it the way
// the picture turns.
#include "engine/core/Math.h"
#include "engine/physics/Box2DFwd.h"

namespace nock {

class Transform;

struct Pose2 {
    Vec2 position;
    float angle = 0.0f;  // radians
    bool operator==(const Pose2&) const = default;
};

Pose2 worldPose(const Transform& t);

// Tells whether a transform has moved since it was last looked at. A root object is checked by
// its own values, without any trigonometry; a child by its world pose.
class PoseWatch {
  public:
    // True when it moved (or was never looked at); `now` is then its world pose.
    bool moved(const Transform& t, Pose2& now) const;
    void remember(const Transform& t, const Pose2& now);

  private:
    bool valid_ = false;
    bool root_ = false;
    Vec2 localPos_;
    float localRot_ = 0.0f;
    Vec2 localScale_;
    Pose2 world_;
};

// Maps points of `t`'s local space into the frame of a body placed at `bodyPose`.
class LocalToBody {
  public:
    LocalToBody(const Transform& t, const Pose2& bodyPose);
    b2Vec2 point(Vec2 local) const;
    float scaleLength(float localLength) const;  // the larger of the two axis scales

  private:
    float a_, b_, c_, d_, tx_, ty_;
};

// Writes a body's pose back: world position, and the local rotation that makes the drawn angle
// the body's (turned the other way under a mirrored parent).
void applyBodyPose(Transform& t, const b2Body& body);

}  // namespace nock
