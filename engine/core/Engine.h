#pragma once
// The whole engine context: objects, scenes, time, random, preferences, resources and the
// platform services. One per run (tests make their own).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Scenes.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace nock {

class RoutineScheduler;
class InvokeScheduler;

struct EngineConfig {
    std::uint64_t seed = 1;
    // false: virtual clock, one tick per step, as fast as possible (headless, tests).
    // true: real time follows the wall clock and run() paces itself to 60 Hz.
    bool wallClock = false;
    // Empty: preferences live in memory only.
    std::filesystem::path prefsFile;
};

namespace detail {
std::size_t nextServiceSlot();
template <class T>
std::size_t serviceSlot() {
    static const std::size_t slot = nextServiceSlot();
    return slot;
}
}  // namespace detail

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();  // destroys every object (onDisable/onDestroy run), saves prefs, then services
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- objects
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // A copy of the template at a world position and rotation; awake runs at once (onEnable
    // too when the result is active).
    GameObject* instantiate(const Template& tmpl, Vec2 position = {}, float rotationDeg = 0.0f,
                            Transform* parent = nullptr);
    // Deferred to the end of the tick, or after `delay` seconds of game time. Children go with
    // their parent. Null is ignored.
    void destroy(GameObject* obj, float delay = 0.0f);
    void destroy(Component* c, float delay = 0.0f);

    // Root objects in sibling order.
    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    // A scan over every object: for set-up code, never per frame.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : roots_)
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // --- contexts
    Time& time() { return time_; }
    Random& random() { return random_; }
    Preferences& prefs() { return prefs_; }
    Resources& resources() { return resources_; }
    SceneManager& scenes() { return scenes_; }
    const EngineConfig& config() const { return config_; }

    // --- services (physics, renderer, input, audio, http, url opener). A service that is also
    // an EngineSystem is hooked into the tick. Replacing one destroys the old one.
    template <class T>
    T* service() const {
        std::size_t slot = detail::serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot].ptr.get()) : nullptr;
    }
    template <class T>
    T& setService(std::unique_ptr<T> svc) {
        T* raw = svc.get();
        EngineSystem* sys = nullptr;
        if constexpr (std::is_polymorphic_v<T>) sys = dynamic_cast<EngineSystem*>(raw);
        // A typed deleter behind void*: the service map owns what it holds.
        auto deleter = [](void* p) { delete static_cast<T*>(p); };  // NOLINT(cppcoreguidelines-owning-memory)
        putService(detail::serviceSlot<T>(), ServicePtr(svc.release(), deleter), sys);
        return *raw;
    }
    // Systems that are not services; the caller keeps them alive until removed.
    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);

    // --- the loop
    void step();    // one tick, then a drawn frame
    void tick();    // one tick of the simulation, nothing drawn
    void render();  // draws the current state
    void flush();   // deferred destroys and a pending scene load, now (start-up, tests)
    // Until quit(). On the wall clock: as many fixed ticks as the real time since the last frame
    // calls for (catch-up capped), then one drawn frame; on the virtual clock one step at a time
    // (EngineRun.cpp). In a browser the page drives the frames (EngineRunWeb.cpp) and run() never
    // returns: the engine and all it uses must then live on the heap or in statics.
    int run();
    void quit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    using ServicePtr = std::unique_ptr<void, void (*)(void*)>;
    struct ServiceEntry {
        ServicePtr ptr{nullptr, [](void*) {}};
        EngineSystem* system = nullptr;
    };
    struct TimedDestroy {
        Ref<Tracked> target;
        bool isObject;
        std::int64_t dueUnits;
    };

    void putService(std::size_t slot, ServicePtr ptr, EngineSystem* system);
    void sortSystems();

    // object lifecycle (Engine.cpp)
    GameObject* newObject(std::string name, Transform* parent);
    void beginBuild();
    void endBuild();
    void refreshSubtree(GameObject& obj);
    void refreshComponent(Component& c);
    void queueStart(Component& c);
    void runStarts();
    void destroyNow(GameObject& obj);
    void destroyComponentNow(Component& c);
    void releaseComponent(Component& c);
    bool flushDestroys();
    void collectDueTimedDestroys();
    void applySceneLoad();
    void compactUpdaters();
    void addRoot(GameObject& obj, int index = -1);
    void removeRoot(GameObject& obj);
    void destroyAll();

    EngineConfig config_;
    Time time_;
    Random random_;
    Preferences prefs_;
    Resources resources_;
    SceneManager scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeScheduler> invokes_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> updaters_;      // started components with an update, in start order
    std::vector<Component*> lateUpdaters_;  // and those with a lateUpdate
    std::vector<Component*> startQueue_;
    std::vector<Component*> startBatch_;  // reused buffer
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<GameObject*> built_;                      // objects made during the current build
    std::vector<std::unique_ptr<GameObject>> graveyard_;  // freed at the end of a flush
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    int buildDepth_ = 0;
    bool updatersDirty_ = false;

    std::vector<ServiceEntry> services_;
    std::vector<std::size_t> serviceOrder_;  // registration order, for teardown
    std::vector<EngineSystem*> systems_;

    bool quitRequested_ = false;
    bool sceneJustLoaded_ = false;
    int exitCode_ = 0;
};

}  // namespace nock
