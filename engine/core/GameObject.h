#pragma once
// A named object in the world: active flag, layer, transform and components. Owned by the Engine.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace nock {

class Engine;

class GameObject : public Tracked {
  public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    void setActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    int layer() const { return layer_; }
    void setLayer(int layer);  // 0..31; other values are refused with a log line

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        raw->steps_ = Component::stepsOf<T>();
        attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) out.push_back(t);
        return out;
    }
    // Self first, then children depth first; inactive objects are skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (T* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        getComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // Self first, then up the parents.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const GameObject& g = t->gameObject();
            if (!includeInactive && !g.activeInHierarchy_) continue;
            if (T* c = g.getComponent<T>()) return c;
        }
        return nullptr;
    }

    // All components, in the order they were added (for subsystems delivering events).
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Engine& engine() const { return *engine_; }
    Ref<GameObject> ref() { return Ref<GameObject>(this); }

    // Survives scene loads (meant for root objects; a child goes with its parent).
    void dontDestroyOnLoad() { dontDestroyOnLoad_ = true; }
    bool isDontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    // Destroy was asked for and has not happened yet (or is happening).
    bool isDestroyPending() const { return destroyQueued_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    GameObject(Engine& engine, std::string name);
    void attach(std::unique_ptr<Component> c);
    void refreshActiveInHierarchy();

    Engine* engine_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    bool destroyQueued_ = false;
    bool dead_ = false;      // callbacks done; freed at the end of the flush
    bool building_ = false;  // inside a template or scene builder: steps wait until it is done
    std::size_t slot_ = 0;   // index in the Engine's object table
};

}  // namespace nock
