#pragma once
// The single-instance pattern of the game's managers: a static Instance that a component claims
// on creation when none is registered or the registered one was destroyed.
//
//     class TheSoundManager : public nock::Component {
//     public:
//         static inline nock::InstanceSlot<TheSoundManager> Instance;
//         void awake() override {
//             if (!nock::claimPersistentInstance(Instance, *this)) return;  // a duplicate: gone
//             ...
//         }
//     };
//     TheSoundManager::Instance->PlaySound(...);
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace nock {

class Component;

template <class T>
class InstanceSlot {
  public:
    T* get() const { return ref_.get(); }
    T* operator->() const { return ref_.get(); }
    explicit operator bool() const { return static_cast<bool>(ref_); }
    // Registers `self` when the slot is empty or its holder no longer exists. True when `self`
    // holds the slot afterwards.
    bool claim(T& self) {
        if (T* cur = ref_.get()) return cur == &self;
        ref_ = Ref<T>(&self);
        return true;
    }
    void release(T& self) {
        if (ref_.get() == &self) ref_.reset();
    }

  private:
    Ref<T> ref_;
};

// Long-lived managers: the first claims the slot and survives scene loads; a later duplicate
// destroys its own object and returns false.
bool claimPersistentInstanceImpl(bool claimed, Component& self);
template <class T>
bool claimPersistentInstance(InstanceSlot<T>& slot, T& self) {
    return claimPersistentInstanceImpl(slot.claim(self), self);
}

// Helpers reached from anywhere: the registered instance, else one already in the scene (active
// or not), else one on a new root object of that name, which survives scene loads if persistent.
template <class T>
T& findOrCreateInstance(Engine& engine, InstanceSlot<T>& slot, std::string name, bool persistent = false) {
    if (T* found = slot.get()) return *found;
    T* instance = engine.findObjectOfType<T>(true);
    if (!instance) {
        GameObject* obj = engine.createObject(std::move(name));
        if (persistent) obj->dontDestroyOnLoad();
        instance = obj->addComponent<T>();
    }
    slot.claim(*instance);
    return *instance;
}

}  // namespace nock
