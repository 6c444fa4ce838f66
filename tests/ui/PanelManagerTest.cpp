// The menu's tab switcher: one panel shown, tabs tinted, the archer and the player info shown for
// the item and battle tabs only.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/PanelManager.h"

namespace spine_test {
namespace {

using PanelTyle = PanelManager::PanelTyle;

// Builds five tabs by hand and checks which panels, tints and player info follow from Init and
// from clicks. The indices used by the tests are the order of the loop in SetUp: 0 weapon, 1
// outfit, 2 battle, 3 support, 4 video reward. The manager reports the player info through a
// callback whose last value is kept in an optional, so a test can tell "not called" from "called
// with false".
struct PanelManagerTest : ::testing::Test {
    void SetUp() override {
        for (PanelTyle kind : {PanelTyle::weapon, PanelTyle::outfit, PanelTyle::battle, PanelTyle::support,
                               PanelTyle::video_reward}) {
            UnitPanel p;
            p.ePanelTyle = kind;
            nock::GameObject* tab = engine.createObject("tab");
            tab->addComponent<nock::Image>();
            p.buButton = tab->addComponent<nock::Button>();
            // The video board is a popup, not a panel: its tab has no panel object.
            if (kind != PanelTyle::video_reward) p.objPanel = engine.createObject("panel");
            manager.LIST_PANEL.push_back(p);
        }
        // The two tints differ in green, 1 against 0.5, which is the channel the tests compare.
        manager.coActive = {1, 1, 0, 1};
        manager.coUnactive = {0.5f, 0.5f, 0.5f, 1};
        manager.ShowPlayerInfo = [this](bool on) { playerInfo = on; };
    }

    // Valid for indices 0 to 3 only, as the video tab has no panel object.
    bool PanelShown(std::size_t i) { return manager.LIST_PANEL[i].objPanel->activeSelf(); }
    nock::Color Tint(std::size_t i) { return manager.LIST_PANEL[i].buButton->image()->color(); }

    nock::Engine engine;
    PanelManager manager;
    std::optional<bool> playerInfo;
};

TEST_F(PanelManagerTest, InitShowsTheBattlePanel) {
    manager.Init();
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(PanelShown(i), i == 2) << i;
    EXPECT_EQ(Tint(2).g, 1.0f);
    EXPECT_EQ(Tint(0).g, 0.5f);
    EXPECT_EQ(playerInfo, true);
}

TEST_F(PanelManagerTest, ClickingATabShowsItsPanelAndSetsThePlayerInfo) {
    manager.Init();
    struct Case {
        std::size_t tab;
        std::optional<bool> info;
    };
    for (Case c : {Case{3, false}, Case{0, true}, Case{1, true}}) {
        // Emptied before each click so that a value left by the previous one cannot pass. Going
        // from tab 0 to tab 1 must report true again, although nothing changes.
        playerInfo.reset();
        manager.LIST_PANEL[c.tab].buButton->click();
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(PanelShown(i), i == c.tab) << c.tab << "/" << i;
        EXPECT_EQ(playerInfo, c.info) << c.tab;
    }
}

TEST_F(PanelManagerTest, TheVideoTabChangesNothingButThePanels) {
    manager.Init();
    playerInfo.reset();
    manager.LIST_PANEL[4].buButton->click();
    // Even the battle panel that Init had shown is hidden, with no other panel taking its place.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(PanelShown(i)) << i;
    EXPECT_FALSE(playerInfo.has_value());
}

}  // namespace
}  // namespace spine_test
