#pragma once
// Position, z rotation (degrees) and scale relative to a parent, with ordered children.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nock {

class GameObject;

// 2D affine map: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 trs(Vec2 t, float rotDeg, Vec2 s);
    Affine2 operator*(const Affine2& o) const;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 inverse() const;  // identity-safe: a degenerate map inverts to a zero map
};

class Transform {
  public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec2 localPosition() const { return localPos_; }
    void setLocalPosition(Vec2 p) { localPos_ = p; }
    Vec2 position() const;  // world
    void setPosition(Vec2 world);

    // Rotations read back normalised to [0, 360).
    float localRotation() const;
    void setLocalRotation(float deg) { localRot_ = deg; }
    float rotation() const;  // world: the sum of the chain's rotations
    void setRotation(float worldDeg);

    Vec2 localScale() const { return localScale_; }
    void setLocalScale(Vec2 s) { localScale_ = s; }
    Vec2 lossyScale() const;  // product of the chain's scales

    Transform* parent() const { return parent_; }
    // Refuses (with a log line) to make an object its own ancestor.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;  // true for itself too

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const;  // nullptr when out of range
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);  // clamped; works among root objects too
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    Transform* find(std::string_view name) const;  // direct child by name

    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;
    Vec2 transformDirection(Vec2 localDir) const;  // rotation only, keeps length
    Vec2 right() const;                            // world x axis (rotation only)
    Vec2 up() const;                               // world y axis (rotation only)
    Affine2 localToWorld() const;
    Affine2 worldToLocal() const { return localToWorld().inverse(); }

    GameObject& gameObject() const { return *owner_; }
    const std::shared_ptr<LifeToken>& lifeToken() const;  // the object's: Ref<Transform> works

  private:
    friend class GameObject;
    friend class Engine;
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    void detachFromParent();
    void attachTo(Transform* parent, int index);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec2 localPos_{};
    float localRot_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
};

}  // namespace nock
