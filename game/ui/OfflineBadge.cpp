/*
 * Asks the data manager at start and on every fifteenth update whether the game is offline, and
 * touches the badge only when its state must change.
 */
#include "game/ui/OfflineBadge.h"

#include "engine/core/GameObject.h"
#include "game/data/TheDataManager.h"

bool OfflineBadge::ShouldShow() {
    // Without a data manager the badge stays hidden.
    const TheDataManager* data = TheDataManager::Instance.get();
    return data && data->IsOffline();
}

void OfflineBadge::start() {
    Refresh();
}

void OfflineBadge::update() {
    if (++_ticks < kCheckTicks) return;
    _ticks = 0;
    Refresh();
}

void OfflineBadge::Refresh() {
    nock::GameObject* badge = objBadge.get();
    if (!badge) return;
    const bool show = ShouldShow();
    if (badge->activeSelf() != show) badge->setActive(show);
}
