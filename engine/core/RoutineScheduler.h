#pragma once
// Runs the routines of every component. Internal to the engine: game code uses
// Component::startCoroutine and friends.
#include <cstdint>
#include <deque>

#include "engine/core/Routine.h"

namespace nock {

class Component;
class Time;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId start(Component& owner, Routine routine);
    void stop(Component& owner, RoutineId id);
    void stopAll(Component& owner);
    void tick();  // resumes the routines whose wait is over
    std::size_t activeCount() const { return active_; }

  private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        RoutineId id = 0;
        WaitKind kind = WaitKind::None;
        std::int64_t minFrame = 0;
        std::int64_t dueUnits = 0;
        double dueReal = 0.0;
        bool running = false;
        bool cancelled = false;
    };
    void resume(Slot& s);
    bool ready(Slot& s) const;
    void finish(Slot& s);
    void cancel(Slot& s);

    Time& time_;
    std::deque<Slot> slots_;  // a deque: starting a routine mid-pass keeps references valid
    std::size_t active_ = 0;
    std::size_t empty_ = 0;
    RoutineId nextId_ = 0;
};

}  // namespace nock
