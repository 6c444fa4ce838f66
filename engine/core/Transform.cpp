/*
 * Works out world placement on demand by walking up the parent chain; no world value is cached, so
 * the local setters have nothing to invalidate. A transform is listed either among its parent's
 * children or, through its owner, among the engine's roots, and the order in that list is its
 * sibling order. Reparenting moves it between lists and can then rewrite the local values to keep
 * the world ones.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace nock {
namespace {

// fmod keeps the sign, so -90 becomes 270. A tiny negative angle plus 360 can round to exactly
// 360, which the last step folds to 0 to keep the range half-open.
float normalizeDeg(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

// Gives 0 instead of infinity or NaN when a parent's scale is 0 on an axis.
float safeDiv(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}

}  // namespace

// Scales first, then rotates, then translates. (a, b) and (c, d) are the images of the x and y
// axes: at 90 degrees with scale (2, 1), the vector (1, 0) lands at about (0, 2).
Affine2 Affine2::trs(Vec2 t, float rotDeg, Vec2 s) {
    float r = rotDeg * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// The product applies o first and this map second, which is why localToWorld() multiplies each
// ancestor on the left.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::inverse() const {
    float det = a * d - b * c;
    // Under a parent scaled to 0 on an axis, the zero map makes setPosition() store a local
    // position of (0, 0).
    if (det == 0.0f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2 Transform::localToWorld() const {
    Affine2 m = Affine2::trs(localPos_, localRot_, localScale_);
    for (const Transform* p = parent_; p; p = p->parent_)
        m = Affine2::trs(p->localPos_, p->localRot_, p->localScale_) * m;
    return m;
}

Vec2 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPos_) : localPos_;
}

void Transform::setPosition(Vec2 world) {
    localPos_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

float Transform::localRotation() const {
    return normalizeDeg(localRot_);
}

float Transform::rotation() const {
    float sum = localRot_;
    for (const Transform* p = parent_; p; p = p->parent_) sum += p->localRot_;
    return normalizeDeg(sum);
}

void Transform::setRotation(float worldDeg) {
    // The difference is stored as it is and normalised on reading: world 10 under a parent at 350
    // stores -340, which localRotation() reports as 20.
    localRot_ = parent_ ? worldDeg - parent_->rotation() : worldDeg;
}

Vec2 Transform::lossyScale() const {
    Vec2 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
    }
    return s;
}

Vec2 Transform::transformPoint(Vec2 local) const {
    return localToWorld().apply(local);
}

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
    return localToWorld().inverse().apply(world);
}

Vec2 Transform::transformDirection(Vec2 d) const {
    float r = rotation() * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
}

Vec2 Transform::right() const {
    return transformDirection({1.0f, 0.0f});
}
Vec2 Transform::up() const {
    return transformDirection({0.0f, 1.0f});
}

const std::shared_ptr<LifeToken>& Transform::lifeToken() const {
    return owner_->lifeToken();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::child(int i) const {
    return i >= 0 && i < childCount() ? children_[static_cast<std::size_t>(i)] : nullptr;
}

Transform* Transform::find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->gameObject().name() == name) return c;
    return nullptr;
}

int Transform::siblingIndex() const {
    if (parent_) {
        const auto& list = parent_->children_;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    const auto& roots = owner_->engine().roots_;
    auto it = std::find(roots.begin(), roots.end(), owner_);
    // A root object missing from the engine's list reports 0.
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::setSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
        // The clamp comes after the erase, so the index counts the list without this child: in [A,
        // B, C], moving A to 1 gives [B, A, C].
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
        return;
    }
    Engine& e = owner_->engine();
    e.removeRoot(*owner_);
    e.addRoot(*owner_, index);
}

void Transform::setAsLastSibling() {
    // childCount() still includes this child, so the index is one past the last place and relies
    // on the clamp.
    setSiblingIndex(parent_ ? parent_->childCount() : static_cast<int>(owner_->engine().roots_.size()));
}

// Leaves the object in neither list, so attachTo() has to follow if it is to stay in the
// hierarchy.
void Transform::detachFromParent() {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
        parent_ = nullptr;
    } else {
        owner_->engine().removeRoot(*owner_);
    }
}

void Transform::attachTo(Transform* parent, int index) {
    parent_ = parent;
    if (parent) {
        auto& list = parent->children_;
        // An index out of range, such as the -1 from setParent(), appends.
        if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
        list.insert(list.begin() + index, this);
    } else {
        owner_->engine().addRoot(*owner_, index);
    }
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // isChildOf() also holds for the transform itself, so this refuses self-parenting as well as a
    // cycle.
    if (parent && parent->isChildOf(*this)) {
        logLine("transform: cannot parent " + owner_->name() + " under its own descendant " +
                parent->gameObject().name());
        return;
    }
    // World values are read before detaching, because detachFromParent() clears parent_ and they
    // would then come out as local ones.
    Vec2 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();
    detachFromParent();
    attachTo(parent, -1);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // World scale 3 under a parent of scale 2 becomes a local scale of 1.5.
        Vec2 ps = parent ? parent->lossyScale() : Vec2{1.0f, 1.0f};
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y)};
    }
    owner_->refreshActiveInHierarchy();
}

}  // namespace nock
