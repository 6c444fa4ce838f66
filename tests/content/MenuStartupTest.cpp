// The game's start-up with its real scenes against a real game server over loopback: the menu
// waits for the login before a battle can start, then shows and plays the record the server
// holds, not the default one.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/TheAdsManager.h"
#include "game/battle/Character.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheSupportManager.h"
#include "game/battle/presentation/CharacterOutfit.h"
#include "game/content/scenes/GameScenes.h"
#include "game/core/TheEventManager.h"
#include "game/data/CharacterData.h"
#include "game/data/DataFolder.h"
#include "game/data/HttpHelper.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/TheDataManager.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WeaponData.h"
#include "game/data/WearableData.h"
#include "game/ui/CharacterInMenu.h"
#include "game/ui/MainCode_Menu.h"
#include "game/ui/Pause.h"
#include "game/ui/ShopTrackWeapon.h"
#include "game/ui/TheUiManager.h"
#include "server/GameServer.h"
#include "server/Storage.h"
#include "tests/server/TempDir.h"

namespace {

using SUPPORT = TheEnumManager::SUPPORT;
using nock::testing::TempDir;

// Drives the game from its start-up scene to the menu and on into battles, under three kinds of
// login: answered by a real server, refused at once, and left pending. A test first sets
// HttpHelper::baseUrl, by StartServer or by hand, then calls StartGame, and waits with RunUntil,
// which steps the engine itself, so nothing in the game moves between those calls. The temporary
// folder holds the server's database and the game's files, so a second StartGame in the same test
// comes back as the same player.
class MenuStartup : public ::testing::Test {
  protected:
    void SetUp() override {
        TheEventManager::ClearAll();
        setPersistentDataPath(dir_.path());
    }
    void TearDown() override {
        engine_.reset();
        // Only tests that called StartServer have a server to stop. The engine has gone by then,
        // so the game is not cut off in mid-run.
        if (server_) server_->stop();
        TheEventManager::ClearAll();
    }

    void StartServer() {
        server_ = std::make_unique<nock::server::GameServer>(Database());
        ASSERT_TRUE(server_->start("127.0.0.1", 0));
        HttpHelper::baseUrl = "http://127.0.0.1:" + std::to_string(server_->port()) + "/game";
    }
    // Each call opens the same file anew. The server uses one such handle, and a test can use
    // another to change what the next login will read.
    std::unique_ptr<nock::server::Storage> Database() const {
        return nock::server::openStorage("sqlite:" + (dir_.path() / "server.db").string());
    }

    // The game as it starts: the start-up scene, which makes the managers and opens the menu.
    void StartGame() {
        // The old engine must be gone before the listeners are cleared and the new one is built,
        // so that two games never exist at once and the new managers register on an empty list.
        engine_.reset();
        TheEventManager::ClearAll();
        nock::EngineConfig config;
        config.seed = 3;
        config.prefsFile = dir_.path() / "prefs.json";
        engine_ = std::make_unique<nock::Engine>(config);
        RegisterGameScenes(*engine_);
        engine_->scenes().load(kStartupScene);
        // One step only begins the start-up. Callers wait with RunUntil for the menu or the login.
        engine_->step();
    }

    // The condition is tested before the first step, so one that already holds costs no frame. The
    // limit is in wall-clock time because network answers do not come at a fixed frame; the short
    // sleep gives them time to arrive. On a timeout the result is false, and callers assert on it.
    bool RunUntil(const std::function<bool()>& done, double seconds = 15.0) {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < guard) {
            engine_->step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }

    // A missing text gives a marker instead of a null access, so a check fails with a readable
    // difference.
    static std::string TextOf(const nock::Ref<nock::Text>& t) { return t ? t->text() : "<none>"; }
    // Looked up afresh on each call, because the menu goes away when the scene changes. A pointer
    // kept from before a battle must not be used after it.
    static MainCode_Menu* Menu() { return MainCode_Menu::Instance.get(); }

    // Taps the play button and waits for the battle to be set up.
    MainCode_Gameplay* PlayCampaign() {
        // Needs the menu to be up with its play buttons enabled. If the battle does not come, the
        // result may be null, so callers assert on it before use.
        Menu()->buPlayMode_Campain->click();
        EXPECT_TRUE(RunUntil([] { return Character::Instance && TheSupportManager::Instance; }));
        for (int i = 0; i < 5; ++i) engine_->step();
        return MainCode_Gameplay::Instance.get();
    }

    TempDir dir_;
    std::unique_ptr<nock::server::GameServer> server_;
    std::unique_ptr<nock::Engine> engine_;
};

TEST_F(MenuStartup, AReturningPlayerSeesAndPlaysTheServersRecordNotTheDefaultOne) {
    StartServer();
    // A first run makes the account and a new record on the server.
    StartGame();
    ASSERT_TRUE(RunUntil([] { return TheDataManager::Instance && TheDataManager::Instance->canSave; }));
    const std::string uid = TheDataManager::Instance->THE_DATA_PLAYER.uid;
    // Ends the first run before the stored record is changed, so that this game cannot save its
    // own record over the new one.
    engine_.reset();

    // What the server holds now: level 4, coins, bought and worn items, support counts.
    ThePlayerData stored;
    stored.uid = uid;
    // The menu shows one less than the stored level and the battle shows the level itself, so 4
    // must read as 3 on the menu and as 4 in the battle further down.
    stored.iCampaint_CurrentLevel = 4;
    stored.iCampaint_HighScore = 1234;
    stored.iCoin = 777;
    stored.SetItemActive(TheEnumManager::WEAPON::weapon_3, true);
    stored.SetItemActive(TheEnumManager::SHIELD::shield_2, true);
    stored.SetItemActive(TheEnumManager::HAT::hat_1, true);
    stored.SetItemActive(TheEnumManager::ARMOR::armor_1, true);
    stored.WEAPON_IN_USE = TheEnumManager::WEAPON::weapon_3;
    stored.SHIELD_IN_USE = TheEnumManager::SHIELD::shield_2;
    stored.HAT_N_USE = TheEnumManager::HAT::hat_1;
    stored.CURRENT_ARMOR = TheEnumManager::ARMOR::armor_1;
    stored.SetSupport(SUPPORT::supper_arrow, 5);
    stored.SetSupport(SUPPORT::freeze, 0);
    stored.SetSupport(SUPPORT::more_hp, 7);
    stored.SetSupport(SUPPORT::shield, 1);
    {
        // The player row exists because the first run logged in, so findPlayer has something to
        // return. The braces close this handle before the game starts again.
        auto db = Database();
        ASSERT_TRUE(db->updateGameinfo(db->findPlayer(uid)->id, stored.ToJson(), 1));
    }

    StartGame();
    ASSERT_TRUE(RunUntil([] { return Menu() && Menu()->PlayReady(); }));
    engine_->step();
    EXPECT_TRUE(Menu()->buPlayMode_Campain->interactable());
    EXPECT_FALSE(Menu()->txtLoginNote->gameObject().activeInHierarchy());
    EXPECT_EQ(TextOf(Menu()->txtCampaint_CurrentLevel), "等级 3");
    EXPECT_EQ(TextOf(Menu()->txtCampaint_HighScore), "最佳分数 1234");
    // Expected figures and pictures come from the catalogue and not from typed numbers, so a
    // change of item values does not break the test. The reference is used again during the
    // battle, which relies on the manager outliving the change of scene.
    const TheWeaponManager& catalog = *TheWeaponManager::Instance.get();
    const ShieldData* shield = catalog.GetShield(stored.SHIELD_IN_USE);
    const HatData* hat = catalog.GetHat(stored.HAT_N_USE);
    ASSERT_TRUE(shield && hat);
    EXPECT_EQ(TextOf(Menu()->txtPlayer_Shield), std::to_string(shield->iConfig_BaseDefense));
    EXPECT_EQ(TextOf(Menu()->txtPlayer_Hat), std::to_string(hat->iConfig_Headshot));
    // The archer in the menu wears what the record has equipped.
    CharacterInMenu* figure = Menu()->m_MainCharacter.get();
    ASSERT_NE(figure, nullptr);
    // Looks a picture up by its path, so the checks compare the loaded object itself: the sprite
    // shown must be the very one the catalogue names.
    const auto picture = [this](const std::string& path) {
        return engine_->resources().find<const nock::VectorArt>(path);
    };
    EXPECT_EQ(figure->_shield->sprite(), picture(shield->sprIcon));
    EXPECT_EQ(figure->_hat->sprite(), picture(hat->sprIcon));
    EXPECT_EQ(figure->_weapon->sprite(), picture(catalog.GetWeapon(stored.WEAPON_IN_USE)->sprWeapon));
    EXPECT_EQ(figure->_armor->sprite(), picture(catalog.GetArmor(stored.CURRENT_ARMOR)->sprArmor));

    MainCode_Gameplay* battle = PlayCampaign();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(TextOf(battle->txtLevel), "等级 4");
    // A player at level 4 is past the tutorial; if the default record were in use, it could show
    // here.
    EXPECT_FALSE(TheUiManager::Instance->isShowing(TheUiManager::POP_UP::tutorial));
    const Character* player = Character::Instance.get();
    // Compared with the catalogue's own entries: the archer must refer to the same item, not
    // merely to one with equal figures.
    EXPECT_EQ(player->WEAPON, catalog.GetWeapon(stored.WEAPON_IN_USE));
    EXPECT_EQ(player->SHIELD, shield);
    EXPECT_EQ(player->HAT, hat);
    EXPECT_EQ(player->ARMOR, catalog.GetArmor(stored.CURRENT_ARMOR));
    // ...and the battle's archer wears them too.
    const CharacterOutfit* worn = player->m_CharacterOutfit.get();
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->_shield->sprite(), picture(shield->sprIcon));
    EXPECT_EQ(worn->_hat->sprite(), picture(hat->sprIcon));
    EXPECT_EQ(worn->_cloak->sprite(), picture(catalog.GetArmor(stored.CURRENT_ARMOR)->sprCloak));
    // Gives -1 when no slot has this kind, because 0 is a real count here: the stored record has
    // no freeze left.
    const auto count = [](SUPPORT kind) {
        for (const auto& slot : TheSupportManager::Instance->LIST_SUPPORT)
            if (slot.eSupport == kind) return slot.iValue;
        return -1;
    };
    // The four counts all differ, so a mix-up between slots would show.
    EXPECT_EQ(count(SUPPORT::supper_arrow), 5);
    EXPECT_EQ(count(SUPPORT::freeze), 0);
    EXPECT_EQ(count(SUPPORT::more_hp), 7);
    EXPECT_EQ(count(SUPPORT::shield), 1);
}

TEST_F(MenuStartup, WithTheServerDownTheMenuLetsThePlayerPlayTheRecordInMemoryUnsaved) {
    // Nothing listens there: the login is refused at once.
    HttpHelper::baseUrl = "http://127.0.0.1:1/game";
    StartGame();
    // A refused login also makes the menu ready; canSave staying false is what tells this apart
    // from a real login.
    ASSERT_TRUE(RunUntil([] { return Menu() && Menu()->PlayReady(); }));
    EXPECT_FALSE(TheDataManager::Instance->canSave);
    EXPECT_TRUE(Menu()->buPlayMode_Nightmare->interactable());
    EXPECT_EQ(TextOf(Menu()->txtNightmare_CurrentLevel), "等级 0");

    Menu()->buPlayMode_Nightmare->click();
    ASSERT_TRUE(RunUntil([] { return Character::Instance.get() != nullptr; }));
    EXPECT_EQ(TheDataManager::Instance->THE_DATA_PLAYER.eGAME_MODE, TheEnumManager::GAME_MODE::nightmare);
    // The default record is at level 1, which the menu above showed as 0.
    EXPECT_EQ(TextOf(MainCode_Gameplay::Instance->txtLevel), "等级 1");
}

TEST_F(MenuStartup, TwoQuickTapsOnThePlayButtonsStartOneSceneLoadInTheFirstMode) {
    HttpHelper::baseUrl = "http://127.0.0.1:1/game";
    StartGame();
    ASSERT_TRUE(RunUntil([] { return Menu() && Menu()->PlayReady(); }));
    int loads = 0;
    // Added once the menu is up. The name filter leaves other scenes out, so the count is battle
    // scenes loaded.
    engine_->scenes().addLoadedListener([&loads](const std::string& name) {
        if (name == kGameplayScene) ++loads;
    });
    // A storm in one frame, and more while the cover is fading in.
    Menu()->buPlayMode_Campain->click();
    Menu()->buPlayMode_Campain->click();
    Menu()->buPlayMode_Nightmare->click();
    engine_->step();
    // The step may already have taken the menu away, so it is looked up again and may be null.
    if (MainCode_Menu* menu = Menu()) menu->buPlayMode_Nightmare->click();
    ASSERT_TRUE(RunUntil([] { return Character::Instance.get() != nullptr; }));
    // Goes on past the first load, so that a second one queued behind it would have time to be
    // counted.
    for (int i = 0; i < 60; ++i) engine_->step();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(TheDataManager::Instance->THE_DATA_PLAYER.eGAME_MODE, TheEnumManager::GAME_MODE::campain);
}

TEST_F(MenuStartup, TheSupportTabMovesTheArcherOutOfViewAndHidesTheStats) {
    HttpHelper::baseUrl = "http://127.0.0.1:1/game";
    StartGame();
    ASSERT_TRUE(RunUntil([] { return Menu() && Menu()->PlayReady(); }));
    for (int i = 0; i < 10; ++i) engine_->step();  // the delayed Init spawns the rows
    MainCode_Menu& menu = *Menu();
    CharacterInMenu& figure = *menu.m_MainCharacter.get();
    nock::GameObject& info = *menu.txtPlayer_Hp->transform().parent()->gameObject().ref().get();
    const nock::Vec2 home = figure.vOriginalPos;
    // Finds the button that opens a panel of the given kind. The cast at the end is needed because
    // all returns of a lambda must have the same type, and a bare nullptr has its own.
    const auto tab = [&menu](PanelManager::PanelTyle kind) {
        for (UnitPanel& p : menu.m_PanelManager.LIST_PANEL)
            if (p.ePanelTyle == kind) return p.buButton.get();
        return static_cast<nock::Button*>(nullptr);
    };
    const auto shown = [&menu](PanelManager::PanelTyle kind) {
        for (UnitPanel& p : menu.m_PanelManager.LIST_PANEL)
            if (p.ePanelTyle == kind) return p.objPanel->activeSelf();
        return false;
    };
    // The battle tab opens first, with the archer and the stats.
    EXPECT_TRUE(shown(PanelManager::PanelTyle::battle));
    EXPECT_EQ(figure.transform().position().x, home.x);
    EXPECT_TRUE(info.activeSelf());

    // The panels switch inside the click itself: no frame is stepped before the checks that
    // follow.
    tab(PanelManager::PanelTyle::support)->click();
    EXPECT_TRUE(shown(PanelManager::PanelTyle::support));
    EXPECT_FALSE(shown(PanelManager::PanelTyle::battle));
    EXPECT_EQ(figure.transform().position().x, CharacterInMenu::kHiddenPos.x);
    EXPECT_EQ(figure.transform().position().y, CharacterInMenu::kHiddenPos.y);
    // The archer is moved away but stays active, while the stats are switched off. Code that
    // brings them back must undo both in their own way.
    EXPECT_TRUE(figure.gameObject().activeSelf());
    EXPECT_FALSE(info.activeSelf());

    for (auto kind : {PanelManager::PanelTyle::weapon, PanelManager::PanelTyle::outfit,
                      PanelManager::PanelTyle::battle}) {
        // Goes back to the support tab before each of the others, so each one has to restore the
        // archer and the stats by itself.
        tab(PanelManager::PanelTyle::support)->click();
        tab(kind)->click();
        EXPECT_TRUE(shown(kind));
        EXPECT_EQ(figure.transform().position().x, home.x);
        EXPECT_EQ(figure.transform().position().y, home.y);
        EXPECT_TRUE(info.activeSelf());
    }

    // One row per item of the player's lists, in list order; the weapon list shows first.
    const CharacterData* player =
        TheWeaponManager::Instance->GetCharacterData(TheEnumManager::KIND_OF_CHARACTER::character);
    // The order is fixed: 0 weapons, 1 shields, 2 hats. Armour has a panel of its own, checked
    // separately.
    const auto& lists = menu.m_ItemPanelManager.LIST_ITEMS_PANEL;
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].mTranParent->childCount(), static_cast<int>(player->_LIST_CONFIG_WEAPON.size()));
    EXPECT_EQ(lists[1].mTranParent->childCount(), static_cast<int>(player->LIST_CONFIG_SHIELD.size()));
    EXPECT_EQ(lists[2].mTranParent->childCount(), static_cast<int>(player->LIST_CONFIG_HAT.size()));
    EXPECT_EQ(menu.m_OutfitPanel.mTranParent->childCount(),
              static_cast<int>(player->LIST_CONFIG_ARMOR.size()));
    auto* third = lists[0].mTranParent->child(2)->gameObject().getComponent<ShopTrackWeapon>();
    EXPECT_EQ(third->eWeapon, player->_LIST_CONFIG_WEAPON[2]);
    // activeSelf reads the object's own switch and not its parents', so the weapon list counts as
    // shown even while another tab is open.
    EXPECT_TRUE(lists[0].objPanel->activeSelf());
    EXPECT_FALSE(lists[1].objPanel->activeSelf());
    tab(PanelManager::PanelTyle::weapon)->click();
    menu.m_ItemPanelManager.buCallPanel_Hat->click();
    EXPECT_FALSE(lists[0].objPanel->activeSelf());
    EXPECT_TRUE(lists[2].objPanel->activeSelf());
}

TEST_F(MenuStartup, TheFreeCoinButtonShowsOnlyWhileAVideoIsReady) {
    HttpHelper::baseUrl = "http://127.0.0.1:1/game";
    StartGame();
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    engine_->step();
    nock::GameObject& button = Menu()->buFreeCoin->gameObject();
    const auto ready = [] {
        return TheAdsManager::Instance && TheAdsManager::Instance->isReadyRewardedVideoAd();
    };
    // Checked once a second: within a second of any change the button agrees.
    bool sawReady = false;
    bool sawHidden = false;
    for (int second = 0; second < 8; ++second) {
        // At 60 steps a second, 61 steps are just over one second, so at least one of the button's
        // checks falls within each round.
        for (int i = 0; i < 61; ++i) engine_->step();
        EXPECT_EQ(button.activeSelf(), ready()) << second;
        (button.activeSelf() ? sawReady : sawHidden) = true;
    }
    // Both states must have been seen, or the agreement above would have been tested for one of
    // them only. Eight rounds of 61 steps give about eight seconds of game time for that.
    EXPECT_TRUE(sawHidden) << "no video is ready at start";
    EXPECT_TRUE(sawReady) << "the stand-in network loads one within seconds";
}

TEST_F(MenuStartup, ThePauseDialogsMenuButtonShowsAndLeadsBackToTheMenu) {
    HttpHelper::baseUrl = "http://127.0.0.1:1/game";
    StartGame();
    ASSERT_TRUE(RunUntil([] { return Menu() && Menu()->PlayReady(); }));
    // Set in memory after the login has been answered, so no later answer replaces it. Level 3
    // also explains the 2 on the menu at the end.
    PlayerRecordHost::Record().iCampaint_CurrentLevel = 3;  // past the tutorial
    MainCode_Gameplay* battle = PlayCampaign();
    ASSERT_NE(battle, nullptr);
    // The change of scene has settled and its cover has gone.
    ASSERT_TRUE(RunUntil([] { return !TheUiManager::Instance->isShowing(TheUiManager::POP_UP::loading); }));
    battle->buPause->click();
    // This reference is used again after the return to the menu, so it relies on the manager
    // living across scenes. The battle pointer is not used once the menu button has been clicked.
    TheUiManager& ui = *TheUiManager::Instance.get();
    ASSERT_TRUE(ui.isShowing(TheUiManager::POP_UP::pause));
    // The list is indexed by the enum's value, so its order must follow POP_UP.
    Pause* pause =
        ui.LIST_POP_UP[static_cast<std::size_t>(TheUiManager::POP_UP::pause)].objPopup->getComponent<Pause>();
    ASSERT_TRUE(pause->buMenu);
    EXPECT_TRUE(pause->buMenu->gameObject().activeSelf());
    pause->buMenu->click();
    // The battle has no menu instance, so this waits for a newly made one; the frames after it let
    // the change of scene settle before the checks.
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    for (int i = 0; i < 30; ++i) engine_->step();
    EXPECT_EQ(engine_->scenes().activeName(), kMenuScene);
    EXPECT_FALSE(MainCode_Gameplay::Instance);
    EXPECT_FALSE(ui.isShowing());
    EXPECT_EQ(TextOf(Menu()->txtCampaint_CurrentLevel), "等级 2");
}

// A server that takes the connection and never answers: the login stays pending.
class SilentServer {
  public:
    // Any failure returns early and leaves port_ at 0, which the test asserts against. Nothing
    // ever calls accept: listen is enough for the system to complete the connection, so the client
    // connects and then waits for a reply.
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port in addr is still 0 here, so bind picks a free one, and getsockname writes the
        // chosen one back into the same struct.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        // The port is kept in network byte order, high byte first; without ntohs the URL would
        // carry swapped bytes on a little-endian machine, such as 36895 for 8080.
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(MenuStartup, WhileTheLoginIsPendingNoBattleCanStart) {
    // A local of the test body, so it closes before TearDown destroys the engine, not after.
    SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    HttpHelper::baseUrl = "http://127.0.0.1:" + std::to_string(silent.port()) + "/game";
    int battles = 0;
    StartGame();
    // Listeners belong to the engine, and StartGame makes a new one, so this has to come after it.
    engine_->scenes().addLoadedListener([&battles](const std::string& name) {
        if (name == kGameplayScene) ++battles;
    });
    for (int i = 0; i < 60; ++i) engine_->step();
    ASSERT_NE(Menu(), nullptr);
    // Makes sure the login really is still open; otherwise the checks below would be about another
    // state.
    ASSERT_FALSE(TheDataManager::Instance->bLoginAnswered);
    EXPECT_FALSE(Menu()->PlayReady());
    EXPECT_FALSE(Menu()->buPlayMode_Campain->interactable());
    EXPECT_FALSE(Menu()->buPlayMode_Nightmare->interactable());
    EXPECT_TRUE(Menu()->txtLoginNote->gameObject().activeInHierarchy());
    EXPECT_EQ(TextOf(Menu()->txtLoginNote), MainCode_Menu::kLoginWaitNote);
    // Neither a tap nor a direct call starts anything.
    Menu()->buPlayMode_Campain->click();
    // Calls the handler past the disabled button, so the handler must refuse on its own account.
    Menu()->SetButton(Menu()->buPlayMode_Nightmare.get());
    for (int i = 0; i < 120; ++i) engine_->step();
    EXPECT_EQ(battles, 0);
    EXPECT_EQ(engine_->scenes().activeName(), kMenuScene);
    EXPECT_FALSE(MainCode_Gameplay::Instance);
    // A refused tap must leave the record alone too: had the call for nightmare gone part of the
    // way, the mode would have changed here.
    EXPECT_EQ(PlayerRecordHost::Record().eGAME_MODE, TheEnumManager::GAME_MODE::campain);
}

}  // namespace
