#pragma once
// The menu's tab switcher: shows one panel at a time and tints the tab buttons. A plain record
// held by the menu controller; it must not move after Init, since the tab buttons call back into it.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nock {
class Button;
class GameObject;
}  // namespace nock

class PanelManager;

class UnitPanel {
public:
    enum class PanelTyle;

    PanelTyle ePanelTyle{};
    PanelManager* m_PanelManager = nullptr;
    nock::Ref<nock::Button> buButton;
    nock::Ref<nock::GameObject> objPanel;  // may be absent

    void Init(PanelManager& manager);
    void ClickButton();
    void Acive(bool active);
};

// statistics: the player's statistics (a tab of this game's own, reached from the top bar).
enum class UnitPanel::PanelTyle { weapon = 0, outfit = 1, battle = 2, support = 3, video_reward = 4, statistics = 5 };

class PanelManager {
public:
    using PanelTyle = UnitPanel::PanelTyle;

    nock::Color coActive{1, 1, 1, 1};
    nock::Color coUnactive{0.6f, 0.6f, 0.6f, 1};
    std::vector<UnitPanel> LIST_PANEL;

    // The menu controller shows or hides its archer and the player info block here.
    std::function<void(bool)> ShowPlayerInfo;

    // Binds every tab, then shows the battle panel.
    void Init();
    void Show(PanelTyle kind);
};
