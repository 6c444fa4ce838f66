/*
 * Walks the children in order and gives each active one that has a RectTransform the next free
 * cell.
 */
#include "game/ui/TrackGrid.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void TrackGrid::lateUpdate() {
    Arrange();
}

void TrackGrid::Arrange() {
    const int columns = iColumns > 0 ? iColumns : 1;
    int index = 0;
    nock::Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        nock::GameObject& row = self.child(i)->gameObject();
        auto* rect = row.getComponent<nock::RectTransform>();
        if (!rect || !row.activeSelf()) continue;
        const nock::Vec2 at{static_cast<float>(index % columns) * (vCell.x + vSpacing.x),
                            static_cast<float>(index / columns) * (vCell.y + vSpacing.y)};
        rect->place({0, 0}, at, vCell);
        ++index;
    }
}
