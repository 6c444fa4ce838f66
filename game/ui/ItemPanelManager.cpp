/*
 * Connects three sub-tab buttons to their lists and shows the list whose button was pressed.
 */
#include "game/ui/ItemPanelManager.h"

#include "engine/ui/Button.h"
#include "game/audio/TheSoundManager.h"

void ItemPanelManager::Init() {
    for (const nock::Ref<nock::Button>* ref : {&buCallPanel_Weapon, &buCallPanel_Shield, &buCallPanel_Hat}) {
        nock::Button* button = ref->get();
        if (!button) continue;
        button->onClick().addListener([this, button] { SetButton(button); });
    }
    for (ItemPanel& panel : LIST_ITEMS_PANEL) panel.Init();
    // Comes after the panels' Init, because Active needs their stored button offsets. It takes the
    // press path, click sound included.
    SetButton(buCallPanel_Weapon.get());
}

void ItemPanelManager::SetButton(nock::Button* button) {
    TheSoundManager::PlaySound(TheSoundManager::SOUND::ui_click_next);
    for (ItemPanel& panel : LIST_ITEMS_PANEL) panel.Active(panel.buCallPanel.get() == button);
}
