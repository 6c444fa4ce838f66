/*
 * Links a component to its owner and, through the owner, to the engine, so owner_ must be set
 * before these calls. Coroutine and invoke requests go to the engine's two schedulers with the
 * component itself as the key, and one already marked dead can start neither.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace nock {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // While the object is being built nothing is delivered; Engine::endBuild refreshes its
    // components later and reads the flag then.
    if (!owner_->building_) engine().refreshComponent(*this);
}

Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}
Time& Component::time() const {
    return engine().time();
}
Random& Component::random() const {
    return engine().random();
}

RoutineId Component::startCoroutine(Routine routine) {
    if (!routine) return 0;
    // Only the object's activity counts here, so a component with enabled_ false can still start a
    // routine.
    if (dead_ || !owner_->activeInHierarchy()) {
        logLine("routine: not started, " + owner_->name() + " is inactive");
        return 0;
    }
    return engine().routines_->start(*this, std::move(routine));
}

void Component::stopCoroutine(RoutineId id) {
    if (id) engine().routines_->stop(*this, id);
}

void Component::stopAllCoroutines() {
    engine().routines_->stopAll(*this);
}

void Component::invoke(std::string_view name, float delay, std::function<void()> fn) {
    if (dead_) return;
    engine().invokes_->add(*this, name, delay, -1.0, std::move(fn));
}

void Component::invokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn) {
    if (dead_) return;
    engine().invokes_->add(*this, name, delay, rate, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
    engine().invokes_->cancel(*this, name);
}
void Component::cancelInvoke() {
    engine().invokes_->cancelAll(*this);
}

bool Component::isInvoking(std::string_view name) const {
    // The overload without a name passes an empty view to the same scheduler call, so an empty
    // name is answered here and not mistaken for that query.
    return !name.empty() && engine().invokes_->isInvoking(*this, name);
}

bool Component::isInvoking() const {
    return engine().invokes_->isInvoking(*this, {});
}

}  // namespace nock
