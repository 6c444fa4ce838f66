/*
 * Runs coroutines in slots: starting one resumes it at once, each suspension copies its wait from
 * the promise into the slot, and tick resumes the slots whose wait is over. A finished slot is
 * emptied but stays in the deque until the end of a tick, so references and indexes held by a
 * running pass stay valid. Finishing writes to the owner's routine count, so an owner must outlive
 * its routines.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace nock {

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Called inside the coroutine's catch handler, so a bare throw rethrows the current
        // exception and sorts it by type. The routine then reaches its final suspend, where
        // resume() finishes it.
        throw;
    } catch (const std::exception& e) {
        logLine(std::string("routine: stopped by an exception: ") + e.what());
    } catch (...) {
        logLine("routine: stopped by an exception");
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& s : slots_)
        if (s.handle) s.handle.destroy();
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    Slot& s = slots_.emplace_back();
    s.handle = h;
    s.owner = &owner;
    s.id = ++nextId_;
    ++owner.routineCount_;
    ++active_;
    RoutineId id = s.id;
    resume(s);
    return id;
}

void RoutineScheduler::resume(Slot& s) {
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (s.handle.done() || s.cancelled) {
        finish(s);
        return;
    }
    auto& p = s.handle.promise();
    s.kind = p.waitKind;
    s.minFrame = time_.frameCount() + 1;  // never again in the tick it suspended
    if (s.kind == WaitKind::GameTime)
        s.dueUnits = time_.gameUnits() + Time::secondsToUnits(p.waitSeconds);
    else if (s.kind == WaitKind::RealTime)
        s.dueReal = time_.realtimeAsDouble() + p.waitSeconds;
}

bool RoutineScheduler::ready(Slot& s) const {
    if (time_.frameCount() < s.minFrame) return false;
    switch (s.kind) {
        case WaitKind::GameTime:
            return time_.gameUnits() >= s.dueUnits;
        case WaitKind::RealTime:
            return time_.realtimeAsDouble() >= s.dueReal - 1e-9;
        case WaitKind::Until: {
            auto& cond = s.handle.promise().until;
            return !cond || cond();
        }
        default:
            return true;
    }
}

void RoutineScheduler::finish(Slot& s) {
    if (!s.handle) return;
    // The slot is emptied and the counts settled first, since destroying the frame runs its
    // locals' destructors, which may call back in here.
    Routine::Handle h = s.handle;
    s.handle = {};
    --s.owner->routineCount_;
    --active_;
    ++empty_;
    h.destroy();
}

void RoutineScheduler::cancel(Slot& s) {
    if (!s.handle) return;
    // A coroutine may be destroyed only while suspended, so one stopping itself is flagged and
    // resume() finishes it.
    if (s.running)
        s.cancelled = true;  // it ends when it next suspends
    else
        finish(s);
}

void RoutineScheduler::stop(Component& owner, RoutineId id) {
    for (Slot& s : slots_)
        if (s.id == id && s.owner == &owner) cancel(s);
}

void RoutineScheduler::stopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (Slot& s : slots_)
        if (s.owner == &owner && !s.cancelled) cancel(s);
}

void RoutineScheduler::tick() {
    // Routines started during the pass land beyond n and are first checked next tick.
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        if (s.handle && !s.running && ready(s)) resume(s);
    }
    // Compacts when over half the slots are empty: 40 of 70 qualifies, 40 of 100 does not.
    if (empty_ > 32 && empty_ * 2 > slots_.size()) {
        std::erase_if(slots_, [](const Slot& s) { return !s.handle; });
        empty_ = 0;
    }
}

}  // namespace nock
