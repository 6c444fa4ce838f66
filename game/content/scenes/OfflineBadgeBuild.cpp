/*
 * Builds a red badge with a caption inside a holder object; the holder carries the OfflineBadge
 * component, which gets a reference to the badge.
 */
#include "game/content/scenes/OfflineBadgeBuild.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/OfflineBadge.h"

using namespace nock;
using namespace ui_build;

namespace {
constexpr Color kBadgeBack{0.55f, 0.16f, 0.12f, 0.92f};
}

void BuildOfflineBadge(Engine& engine, Transform& canvas, const Place& place) {
    GameObject* holder = Node(engine, canvas, "OfflineBadge", place);
    GameObject* badge = Stretched(engine, holder->transform(), "Badge");
    badge->addComponent<Image>(kBadgeBack)->setRaycastTarget(false);
    Label(engine, badge->transform(), "txtOffline", OfflineBadge::kText, place.size.y * 0.62f,
          {{0.5f, 0.5f}, {}, place.size});
    // Only the inner badge is hidden; the holder with the component stays active.
    badge->setActive(false);
    holder->addComponent<OfflineBadge>()->objBadge = badge->ref();
}
