/*
 * Owns the game objects and drives them through their life: creation, awake and enabling, start,
 * the per-tick steps and destruction. A tick runs starts, updates, routines, invocations, fixed
 * steps and late updates in that order, then flushes deferred destroys and a pending scene load.
 * Callbacks can create, enable or destroy things at nearly any point, so state flags are set
 * before the callback they belong to and work is queued and drained in rounds. Raw component
 * pointers sit in the update lists and start queue, which is why destroyed objects wait in
 * graveyards until those lists have been compacted.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/core/InvokeScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace nock {

// Called once per service type, from the static in serviceSlot, so a slot number is a stable index
// into services_ and is shared by all engines in the process.
std::size_t detail::nextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      time_(config_.wallClock),
      random_(config_.seed),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      invokes_(std::make_unique<InvokeScheduler>(time_)) {
    if (!config_.prefsFile.empty()) prefs_.open(config_.prefsFile);
}

// Objects go first because their onDisable and onDestroy may still use services and change
// preferences, which are saved after that. Services are then freed in reverse order of
// registration, so a later one can still use an earlier one while it is torn down.
Engine::~Engine() {
    destroyAll();
    prefs_.save();
    resources_ = Resources{};  // assets may hold handles of a device service: free them first
    systems_.clear();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_[*it].ptr.reset();
}

// ---------------------------------------------------------------- services and systems

void Engine::putService(std::size_t slot, ServicePtr ptr, EngineSystem* system) {
    if (slot >= services_.size()) services_.resize(slot + 1);
    ServiceEntry& e = services_[slot];
    // Unhook the old system before the assignment below destroys its service, or systems_ would
    // keep a pointer to freed memory. A replacement keeps the slot's original place in
    // serviceOrder_.
    if (e.system) removeSystem(e.system);
    if (!e.ptr) serviceOrder_.push_back(slot);
    e.ptr = std::move(ptr);
    e.system = system;
    if (system) addSystem(system);
}

void Engine::addSystem(EngineSystem* system) {
    if (!system || std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
    sortSystems();
}

void Engine::removeSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

void Engine::sortSystems() {
    // Stable, so systems with equal systemOrder run in the order they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->systemOrder() < b->systemOrder(); });
}

// ---------------------------------------------------------------- objects

GameObject* Engine::newObject(std::string name, Transform* parent) {
    // A dead parent is about to be freed, so the new object becomes a root instead.
    if (parent && parent->gameObject().dead_) parent = nullptr;
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
    GameObject* obj = owned.get();
    // The object remembers its index in objects_, which lets destroyNow remove it without a
    // search.
    obj->slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    obj->transform_.attachTo(parent, -1);
    obj->activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy_;
    if (buildDepth_ > 0) {
        obj->building_ = true;
        built_.push_back(obj);
    }
    return obj;
}

GameObject* Engine::createObject(std::string name, Transform* parent) {
    return newObject(std::move(name), parent);
}

// Position and rotation are set before endBuild, so awake already sees them. Inside another build,
// such as a scene builder, the inner endBuild only takes the depth from 2 to 1, and awake waits
// for the outermost one.
GameObject* Engine::instantiate(const Template& tmpl, Vec2 position, float rotationDeg, Transform* parent) {
    beginBuild();
    GameObject* obj = newObject(tmpl.name, parent);
    if (tmpl.build) tmpl.build(*obj);
    obj->transform_.setPosition(position);
    obj->transform_.setRotation(rotationDeg);
    endBuild();
    return obj;
}

void Engine::beginBuild() {
    ++buildDepth_;
}

void Engine::endBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<GameObject*> done;
    // Taking the list first leaves built_ empty for builds started by the awake calls below. The
    // building_ marks are cleared on all objects before any callback, since refreshComponent
    // ignores an object that still has one.
    done.swap(built_);
    for (GameObject* obj : done) obj->building_ = false;
    // Awake and onEnable once the whole recipe exists, parents before children.
    for (GameObject* obj : done) {
        if (obj->dead_) continue;
        // By index, because a callback may add components and reallocate the vector.
        for (std::size_t i = 0; i < obj->components_.size(); ++i) refreshComponent(*obj->components_[i]);
    }
}

void Engine::addRoot(GameObject& obj, int index) {
    // An index that is negative or past the end, such as the default -1, appends.
    if (index < 0 || index > static_cast<int>(roots_.size())) index = static_cast<int>(roots_.size());
    roots_.insert(roots_.begin() + index, &obj);
}

void Engine::removeRoot(GameObject& obj) {
    auto it = std::find(roots_.begin(), roots_.end(), &obj);
    if (it != roots_.end()) roots_.erase(it);
}

// ---------------------------------------------------------------- activation

void Engine::refreshSubtree(GameObject& obj) {
    if (obj.dead_) return;
    Transform* p = obj.transform_.parent_;
    bool now = obj.activeSelf_ && (!p || p->owner_->activeInHierarchy_);
    if (now == obj.activeInHierarchy_) return;  // nothing below can change either
    obj.activeInHierarchy_ = now;
    if (!obj.building_)
        for (std::size_t i = 0; i < obj.components_.size(); ++i) refreshComponent(*obj.components_[i]);
    auto& kids = obj.transform_.children_;
    for (std::size_t i = 0; i < kids.size(); ++i) refreshSubtree(*kids[i]->owner_);
}

// Brings one component in line with its current flags and does nothing when they already agree, so
// it can be called after any change. awoken_ and on_ are set before their callbacks, so a nested
// call from inside awake or onEnable does not deliver them twice.
void Engine::refreshComponent(Component& c) {
    GameObject& go = *c.owner_;
    if (c.dead_ || go.building_) return;
    if (go.activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        c.awake();
        if (c.dead_) return;
    }
    // Routines stop with the object, not with enabled_: a component that is merely disabled keeps
    // its own.
    if (!go.activeInHierarchy_ && c.routineCount_ > 0) routines_->stopAll(c);
    // Worked out after awake, which may itself have disabled the component or deactivated the
    // object.
    bool shouldBeOn = go.activeInHierarchy_ && c.enabled_ && c.awoken_;
    if (shouldBeOn && !c.on_) {
        c.on_ = true;
        if (!c.started_) queueStart(c);
        c.onEnable();
    } else if (!shouldBeOn && c.on_) {
        c.on_ = false;
        c.onDisable();
    }
}

void Engine::queueStart(Component& c) {
    // Keeps a component that is switched off and on before its start from being queued twice.
    if (c.queuedForStart_) return;
    c.queuedForStart_ = true;
    startQueue_.push_back(&c);
}

void Engine::runStarts() {
    // Starts that enable more components run those too, this same tick.
    while (!startQueue_.empty()) {
        // start() may push to startQueue_; the swap keeps the batch being walked unchanged, and
        // the outer loop picks up the additions.
        startBatch_.swap(startQueue_);
        for (std::size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i];
            c->queuedForStart_ = false;
            // One switched off since it was queued is dropped here. Its queue mark is already
            // cleared, so the next enabling queues it again.
            if (c->dead_ || c->started_ || !c->on_) continue;
            c->started_ = true;
            if (c->steps_ & kUpdateStep) updaters_.push_back(c);
            if (c->steps_ & kLateUpdateStep) lateUpdaters_.push_back(c);
            c->start();
        }
        startBatch_.clear();
    }
}

// ---------------------------------------------------------------- destruction

void Engine::destroy(GameObject* obj, float delay) {
    if (!obj || obj->dead_ || obj->destroyQueued_) return;
    if (delay > 0.0f) {
        // A timed request does not set destroyQueued_, so an immediate destroy or a shorter delay
        // can still come first; the later entry then finds its target gone and is dropped.
        timedDestroys_.push_back({Ref<Tracked>(obj), true, time_.gameUnits() + Time::secondsToUnits(delay)});
        return;
    }
    obj->destroyQueued_ = true;
    destroyQueue_.push_back(obj);
}

void Engine::destroy(Component* c, float delay) {
    if (!c || c->dead_ || c->destroyQueued_) return;
    if (delay > 0.0f) {
        timedDestroys_.push_back({Ref<Tracked>(c), false, time_.gameUnits() + Time::secondsToUnits(delay)});
        return;
    }
    c->destroyQueued_ = true;
    componentDestroyQueue_.push_back(c);
}

void Engine::collectDueTimedDestroys() {
    if (timedDestroys_.empty()) return;
    const std::int64_t now = time_.gameUnits();
    std::vector<TimedDestroy> due;
    std::erase_if(timedDestroys_, [&](TimedDestroy& t) {
        if (!t.target) return true;
        if (t.dueUnits > now) return false;
        due.push_back(std::move(t));
        return true;
    });
    // isObject records which overload made the entry, as the Tracked pointer alone does not say
    // which type to cast back to.
    for (TimedDestroy& t : due) {
        if (t.isObject)
            destroy(static_cast<GameObject*>(t.target.get()));
        else
            destroy(static_cast<Component*>(t.target.get()));
    }
}

namespace {

void collectSubtree(GameObject& obj, std::vector<GameObject*>& out) {
    out.push_back(&obj);
    for (Transform* ch : obj.transform().children()) collectSubtree(ch->gameObject(), out);
}

}  // namespace

// May be called repeatedly on the same component: on_ is cleared before onDisable, so that
// callback comes once per enabling. Routines and invocations are cancelled afterwards to catch
// those that onDisable itself started.
void Engine::releaseComponent(Component& c) {
    if (c.on_) {
        c.on_ = false;
        c.onDisable();
    }
    routines_->stopAll(c);
    invokes_->cancelAll(c);
}

// In each round the whole subtree is disabled before the first onDestroy runs. With three objects
// fresh is 3; if a callback hangs a new child on one, the next round finds 1, and the round that
// finds 0 leaves dying holding all four for the steps below.
void Engine::destroyNow(GameObject& root) {
    std::vector<GameObject*> dying;
    // Callbacks may hang new children on a dying object; go round until none appear.
    for (;;) {
        dying.clear();
        collectSubtree(root, dying);
        std::size_t fresh = 0;
        for (GameObject* g : dying) fresh += g->dead_ ? 0 : 1;
        if (fresh == 0) break;
        // Marks the whole subtree so that a destroy() call on any of these from a callback is
        // ignored.
        for (GameObject* g : dying) g->destroyQueued_ = true;
        for (GameObject* g : dying) {
            if (g->dead_) continue;
            for (std::size_t i = 0; i < g->components_.size(); ++i) releaseComponent(*g->components_[i]);
        }
        for (GameObject* g : dying) {
            if (g->dead_) continue;
            g->dead_ = true;
            for (std::size_t i = 0; i < g->components_.size(); ++i) {
                Component& c = *g->components_[i];
                if (c.dead_) continue;
                releaseComponent(c);  // for one added during the callbacks
                c.dead_ = true;
                if (c.awoken_) c.onDestroy();
            }
        }
    }
    for (GameObject* g : dying) {
        for (auto& c : g->components_) {
            releaseComponent(*c);
            c->markDead();
        }
        g->markDead();
    }
    root.transform_.detachFromParent();
    for (GameObject* g : dying) {
        std::size_t slot = g->slot_;
        graveyard_.push_back(std::move(objects_[slot]));
        // The last object fills the gap, so removal costs no shifting. With five objects and slot
        // 1 dying, the one at index 4 moves to 1 and its slot_ becomes 1, which also keeps it
        // findable if it is next in dying.
        if (slot + 1 != objects_.size()) {
            objects_[slot] = std::move(objects_.back());
            objects_[slot]->slot_ = slot;
        }
        objects_.pop_back();
    }
    updatersDirty_ = true;
}

void Engine::destroyComponentNow(Component& c) {
    if (c.dead_) return;
    GameObject& go = *c.owner_;
    if (go.dead_) return;
    releaseComponent(c);
    c.dead_ = true;
    if (c.awoken_) c.onDestroy();
    releaseComponent(c);
    c.markDead();
    auto& list = go.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // The memory must outlive this call, because the update lists may still point at the
        // component until compactUpdaters.
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
    updatersDirty_ = true;
}

void Engine::compactUpdaters() {
    if (!updatersDirty_) return;
    auto dead = [](Component* c) { return c->dead_; };
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    std::erase_if(startQueue_, dead);
    updatersDirty_ = false;
}

bool Engine::flushDestroys() {
    collectDueTimedDestroys();
    bool any = false;
    std::vector<GameObject*> objs;
    std::vector<Component*> comps;
    // onDestroy may destroy more: repeat until the queues stay empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        any = true;
        // Swapping with empty vectors lets callbacks queue new requests without disturbing the
        // ones being worked through.
        objs.swap(destroyQueue_);
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) destroyComponentNow(*c);
        for (GameObject* g : objs)
            if (!g->dead_) destroyNow(*g);
        objs.clear();
        comps.clear();
    }
    if (any) {
        // Compacting reads dead_ through the raw pointers, so it has to happen before the
        // graveyards free what they point at.
        compactUpdaters();
        graveyard_.clear();
        componentGraveyard_.clear();
    }
    return any;
}

void Engine::applySceneLoad() {
    if (scenes_.pending_.empty()) return;
    std::string name = std::move(scenes_.pending_);
    // Cleared before the builder runs, so a load requested by the builder or a listener stays
    // pending for a later flush.
    scenes_.pending_.clear();
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (!r->dontDestroyOnLoad_) doomed.push_back(r);
    for (GameObject* r : doomed) destroy(r);
    flushDestroys();
    auto it = scenes_.builders_.find(name);
    if (it == scenes_.builders_.end()) return;
    scenes_.active_ = name;
    auto builder = it->second;  // a copy: the builder may register scenes
    beginBuild();
    builder(*this);
    endBuild();
    // Listeners run after endBuild, when the new scene's active components are awake, and by index
    // because one may register another.
    for (std::size_t i = 0; i < scenes_.listeners_.size(); ++i) scenes_.listeners_[i](name);
}

void Engine::destroyAll() {
    scenes_.pending_.clear();
    timedDestroys_.clear();
    // onDestroy may make new objects; a few rounds take those too, then the rest goes silently.
    for (int round = 0; round < 8 && !roots_.empty(); ++round) {
        // A copy, since flushing takes objects out of roots_. Unlike a scene load, this ignores
        // dontDestroyOnLoad_.
        std::vector<GameObject*> all = roots_;
        for (GameObject* r : all) destroy(r);
        flushDestroys();
    }
    if (!roots_.empty()) logLine("engine: objects still made while shutting down; freed without onDestroy");
}

// ---------------------------------------------------------------- the tick

void Engine::flush() {
    flushDestroys();
    if (scenes_.loadPending()) {
        applySceneLoad();
        flushDestroys();  // duplicates that destroyed themselves on awake
        sceneJustLoaded_ = true;
    }
}

void Engine::step() {
    tick();
    render();
}

// Destroys requested during the steps wait for flush(), so the pointers being walked stay valid;
// an object destroyed in update still gets its lateUpdate this tick. A component first enabled in
// update waits in startQueue_ until the next tick.
void Engine::tick() {
    time_.advanceTick();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beforeUpdate();
    runStarts();
    sceneJustLoaded_ = false;  // a scene loaded before this tick has started now
    for (std::size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        // Disabled components stay in the list and are skipped, so enabling one again keeps its
        // place in the order.
        if (c->on_) c->update();
    }
    routines_->tick();
    invokes_->tick();
    // With no game time passing, fixedStep is skipped while update and lateUpdate still run.
    if (float dt = time_.deltaTime(); dt > 0.0f)
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(dt);
    for (std::size_t i = 0; i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (c->on_) c->lateUpdate();
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterLateUpdate();
    flush();
    if (prefs_.dirty()) prefs_.save();
}

void Engine::render() {
    // A scene loaded at the end of this tick has not started yet: its first frame comes after its
    // components' start, so the screen keeps the last frame (or nothing) one tick longer.
    // One loaded before the tick (the first scene) started in it, and is drawn at once.
    if (std::exchange(sceneJustLoaded_, false)) return;
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
}

// Only records the request: the current tick runs to its end, and a second call replaces the exit
// code.
void Engine::quit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

}  // namespace nock
