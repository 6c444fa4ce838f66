/*
 * Records the engine's callbacks as "tag:step" strings in a journal the test supplies, so probes
 * sharing one journal show the order of calls across objects. Updates are always counted but only
 * journaled when logUpdates is set; late updates are only counted.
 */
#pragma once
// A component that writes down every step the engine calls on it.
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace nock::test {

using Journal = std::vector<std::string>;

class Probe : public Component {
  public:
    Probe(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        if (logUpdates) note("update");
    }
    void lateUpdate() override { ++lateUpdates; }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    int updates = 0;
    int lateUpdates = 0;
    bool logUpdates = false;

  private:
    void note(const char* step) { journal_->push_back(tag_ + ":" + step); }
    // Not owned: the journal must outlive the probe, which still writes to it in onDestroy.
    Journal* journal_;
    std::string tag_;
};

inline void stepFor(Engine& e, int ticks) {
    for (int i = 0; i < ticks; ++i) e.step();
}

}  // namespace nock::test
