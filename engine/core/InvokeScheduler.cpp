/*
 * Keeps named calls in a deque and runs those whose game time has come. Cancelled and finished
 * entries are only marked dead, because tick() may be walking the deque at that moment; it sweeps
 * them out after its loop. Each owner counts its live entries, so an owner with none skips the
 * search.
 */
#include "engine/core/InvokeScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace nock {

void InvokeScheduler::add(Component& owner, std::string_view name, double delay, double rate,
                          std::function<void()> fn) {
    if (!fn) return;
    Entry& e = entries_.emplace_back();
    e.owner = &owner;
    e.name = name;
    e.dueUnits = time_.gameUnits() + Time::secondsToUnits(delay);
    // A negative rate leaves rateUnits at 0, so the call runs once; a rate of 0 becomes 1 unit and
    // repeats.
    if (rate >= 0.0) e.rateUnits = std::max<std::int64_t>(Time::secondsToUnits(rate), 1);
    e.fn = std::move(fn);
    ++owner.invokeCount_;
}

void InvokeScheduler::retire(Entry& e) {
    if (!e.live) return;
    e.live = false;
    --e.owner->invokeCount_;
    ++dead_;
}

void InvokeScheduler::cancel(Component& owner, std::string_view name) {
    if (owner.invokeCount_ == 0) return;
    for (Entry& e : entries_)
        if (e.live && e.owner == &owner && e.name == name) retire(e);
}

void InvokeScheduler::cancelAll(Component& owner) {
    if (owner.invokeCount_ == 0) return;
    for (Entry& e : entries_)
        if (e.live && e.owner == &owner) retire(e);
}

bool InvokeScheduler::isInvoking(const Component& owner, std::string_view name) const {
    if (owner.invokeCount_ == 0) return false;
    for (const Entry& e : entries_)
        if (e.live && e.owner == &owner && (name.empty() || e.name == name)) return true;
    return false;
}

void InvokeScheduler::tick() {
    const std::int64_t now = time_.gameUnits();
    // Entries added by the calls below wait for the next tick, even with no delay.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.live || e.dueUnits > now) continue;
        if (e.rateUnits > 0) {
            // Counted from the due time, not from now, so lateness does not add up: due 100, rate
            // 30, now 110 gives 130.
            e.dueUnits += e.rateUnits;
            e.fn();  // the entry stays put (deque), even if fn adds more
        } else {
            // Retired before the call, so fn sees itself as no longer pending and may add itself
            // again.
            auto fn = std::move(e.fn);
            retire(e);
            fn();
        }
    }
    // 33 dead of 60 are swept, 33 of 70 are not yet.
    if (dead_ > 32 && dead_ * 2 > entries_.size()) {
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
        dead_ = 0;
    }
}

}  // namespace nock
