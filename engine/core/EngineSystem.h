#pragma once
// Hooks for the platform subsystems in the tick. A tick runs:
//   beforeUpdate (input, http polling) -> start -> update -> routines and invocations
//   -> fixedStep(scaled dt; skipped at time scale 0: physics and contact delivery)
//   -> lateUpdate -> afterLateUpdate -> deferred destroys -> scene load -> render.
namespace nock {

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void beforeUpdate() {}
    virtual void fixedStep(float /*dt*/) {}
    virtual void afterLateUpdate() {}
    virtual void render() {}
    // Lower runs first within each hook (input before http, say).
    virtual int systemOrder() const { return 0; }
};

}  // namespace nock
