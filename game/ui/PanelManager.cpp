/*
 * Switches between the tabs in LIST_PANEL. A click runs ClickButton, which plays the sound and
 * calls the manager's Show; Show then has each tab with a panel tint its button and show or hide
 * that panel. LIST_PANEL must be filled before Init, which gives each tab its pointer to the
 * manager.
 */
#include "game/ui/PanelManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/TheSoundManager.h"

void UnitPanel::Init(PanelManager& manager) {
    m_PanelManager = &manager;
    if (nock::Button* button = buButton.get()) {
        // The record may sit in a vector; find it again by kind and button at click time.
        PanelManager* owner = &manager;
        nock::Button* self = button;
        button->onClick().addListener([owner, self] {
            for (UnitPanel& p : owner->LIST_PANEL)
                if (p.buButton.get() == self) p.ClickButton();
        });
    }
}

void UnitPanel::ClickButton() {
    TheSoundManager::PlaySound(TheSoundManager::SOUND::ui_click_next);
    if (m_PanelManager) m_PanelManager->Show(ePanelTyle);
}

void UnitPanel::Acive(bool active) {
    nock::Button* button = buButton.get();
    nock::Image* image = button ? button->image() : nullptr;
    if (image && m_PanelManager) image->setColor(active ? m_PanelManager->coActive : m_PanelManager->coUnactive);
    if (nock::GameObject* panel = objPanel.get()) panel->setActive(active);
}

void PanelManager::Init() {
    for (UnitPanel& p : LIST_PANEL) p.Init(*this);
    // Opening through ClickButton means the click sound plays here too.
    for (UnitPanel& p : LIST_PANEL)
        if (p.ePanelTyle == PanelTyle::battle) p.ClickButton();
}

void PanelManager::Show(PanelTyle kind) {
    // A tab without a panel keeps its tint, and choosing it hides the panels of the other tabs.
    for (UnitPanel& p : LIST_PANEL)
        if (p.objPanel) p.Acive(p.ePanelTyle == kind);
    switch (kind) {
        case PanelTyle::weapon:
        case PanelTyle::outfit:
        case PanelTyle::battle:
            if (ShowPlayerInfo) ShowPlayerInfo(true);
            break;
        case PanelTyle::support:
        case PanelTyle::statistics:
            if (ShowPlayerInfo) ShowPlayerInfo(false);
            break;
        // The player info stays as the previous tab left it.
        case PanelTyle::video_reward:
            break;
    }
}
