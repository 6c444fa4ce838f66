/*
 * Records changes to an object's active flag and component list, then has the engine refresh
 * whatever they affect.
 */
#include "engine/core/GameObject.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace nock {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    // Setting the same value again must not refresh the whole subtree.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        logLine("object: layer " + std::to_string(layer) + " out of range for " + name_);
        return;
    }
    layer_ = layer;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    components_.push_back(std::move(c));
    // While the object is being built or is dead, the component is stored without a refresh.
    if (!building_ && !dead_) engine_->refreshComponent(ref);
}

void GameObject::refreshActiveInHierarchy() {
    engine_->refreshSubtree(*this);
}

}  // namespace nock
