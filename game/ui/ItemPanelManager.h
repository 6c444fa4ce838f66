#pragma once
// The sub-tabs of the equipment list (weapon, shield, hat): one list shows at a time. A plain
// record held by the menu controller; it must not move after Init, its buttons call back into it.
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/ItemPanel.h"

namespace nock {
class Button;
}

class ItemPanelManager {
  public:
    nock::Ref<nock::Button> buCallPanel_Weapon, buCallPanel_Shield, buCallPanel_Hat;
    std::vector<ItemPanel> LIST_ITEMS_PANEL;

    void Init();
    void SetButton(nock::Button* button);
};
