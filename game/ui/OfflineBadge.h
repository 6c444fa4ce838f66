#pragma once
// The small "离线" badge shown on the menu and in battle while the game server cannot be reached
// (offline-first progress). It looks a few times a second; nothing else drives it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/Texts.h"

namespace nock {
class GameObject;
}

class OfflineBadge : public nock::Component {
  public:
    static constexpr TextKey kText{"offline"};
    static constexpr int kCheckTicks = 15;

    nock::Ref<nock::GameObject> objBadge;  // shown while offline

    void start() override;
    void update() override;
    static bool ShouldShow();

  private:
    void Refresh();
    int _ticks = 0;
};
