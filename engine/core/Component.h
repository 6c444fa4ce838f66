#pragma once
// Base of every behaviour. The engine calls the steps; a component is owned by its object.
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace nock {

class Engine;
class GameObject;
class Transform;
class Time;
class Random;
class Collider2D;   // engine/physics
class Collision2D;  // engine/physics

// The per-tick steps a component type overrides; the engine calls only those.
enum ComponentSteps : unsigned char { kNoSteps = 0, kUpdateStep = 1, kLateUpdateStep = 2 };

class Component : public Tracked {
  public:
    Component() = default;
    ~Component() override = default;

    // Steps. awake: once, when the object is first active (at once for an active object, after
    // a template or scene builder has finished). onEnable/onDisable: whenever the component
    // becomes active-and-enabled or stops being so. start: before its first update, in the tick
    // after it was enabled (or this tick, when enabled before the start phase). onDestroy: once,
    // when it or its object is destroyed, only if awake ran.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Contacts, delivered by the physics after its step (see engine/physics).
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onTriggerExit2D(Collider2D&) {}
    virtual void onCollisionEnter2D(const Collision2D&) {}
    // A press on this world object's collider that no UI element took.
    virtual void onPointerDown() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return on_; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    Time& time() const;
    Random& random() const;

    // Routines stop when the object is deactivated or destroyed; starting one on an inactive
    // object logs a line and does nothing (returns 0).
    RoutineId startCoroutine(Routine routine);
    void stopCoroutine(RoutineId id);
    void stopAllCoroutines();

    // Named invocations on game time; they keep running while inactive, stop on destruction.
    void invoke(std::string_view name, float delay, std::function<void()> fn);
    void invokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

    Ref<Component> ref() { return Ref<Component>(this); }

    // Which of update and lateUpdate T overrides (anywhere below Component), worked out where the
    // component is added, so that the other 90 % of components cost the tick nothing.
    template <class T>
    static constexpr unsigned char stepsOf() {
        unsigned char steps = kNoSteps;
        if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) steps |= kUpdateStep;
        if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
            steps |= kLateUpdateStep;
        return steps;
    }
    unsigned char steps() const { return steps_; }

  private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;
    friend class InvokeScheduler;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool on_ = false;  // onEnable delivered and not yet onDisable
    bool started_ = false;
    bool queuedForStart_ = false;
    bool destroyQueued_ = false;
    bool dead_ = false;  // onDestroy delivered; memory goes at the end of the flush
    unsigned char steps_ = kUpdateStep | kLateUpdateStep;
    int routineCount_ = 0;
    int invokeCount_ = 0;
};

}  // namespace nock
