#pragma once
// One equipment list of the menu: a root object, the sub-tab button that shows it (may be absent)
// and the row recipe it spawns once per item of the player's config list, in list order.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/core/TheEnumManager.h"

namespace nock {
class Button;
class GameObject;
class Transform;
}  // namespace nock

class ItemPanel {
  public:
    TheEnumManager::KIND_OF_ITEM eKindOfItem = TheEnumManager::KIND_OF_ITEM::weapon;
    nock::Ref<nock::Button> buCallPanel;  // may be absent
    nock::Ref<nock::GameObject> objPanel;
    nock::Ref<nock::Transform> mTranParent;
    // A recipe, not a scene object: there is no sample row to hide.
    nock::Template objSampleTrack;
    nock::Vec2 vOriginalPosButton{};

    // The sub-tab button drops this far (reference pixels) while its list shows.
    static constexpr float kButtonDrop = 10.0f;

    void Init();
    void Active(bool active);

  private:
    void SpawnRow(int kind);
};
