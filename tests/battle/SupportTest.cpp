// The battle's support buttons: counts and the dark cooldown overlay, refusals, spending a unit
// through the player record, the activation on the bus ("POST SUPPORT: ") and what each support
// does to the fighters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/UiFixture.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/Arrow.h"
#include "game/battle/Character.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheSupportManager.h"
#include "game/content/scenes/BattleScreen.h"
#include "game/content/sound/AudioTemplates.h"
#include "game/content/sound/SoundLibrary.h"
#include "game/core/TheEventManager.h"
#include "game/data/TheWeaponManager.h"
#include "game/ui/TheUiManager.h"
#include "tests/common/FakeRecordHost.h"

namespace {

using namespace nock;
using SUPPORT = TheEnumManager::SUPPORT;
using STATUS = GameManager::GAME_STATUS;
using spine_test::StepSeconds;

constexpr SUPPORT kAll[] = {SUPPORT::supper_arrow, SUPPORT::freeze, SUPPORT::more_hp, SUPPORT::shield};

// An enemy with hit points and nothing else, to see the freeze land.
struct StillEnemy : CharacterBase {
    void Init() override { SetORIGINAL_HP(40); }
};

struct SupportListener {
    std::vector<SUPPORT> heard;
    void Heard(SUPPORT s) { heard.push_back(s); }
};

struct SupportBattle : ::testing::Test {
    void SetUp() override {
        TheEventManager::ClearAll();
        for (SUPPORT s : kAll) host.record.SetSupport(s, 3);
        host.record.SetCURRENT_LEVEL(2);  // level 1 would send its first-entry report
        registerSounds(engine.resources());
        engine.instantiate(soundManagerTemplate());
        engine.createObject("TheWeaponManager")->addComponent<TheWeaponManager>();
        ui = spine_test::MakePopupCanvas(engine);

        GameObject* camObj = engine.createObject(MainCode_Gameplay::kMainCameraName);
        auto* cam = camObj->addComponent<Camera>();
        cam->setOrthographicSize(6.75f);
        hud = BuildBattleScreen(engine, cam);
        battle = engine.createObject("MainCode_Gameplay")->addComponent<MainCode_Gameplay>();

        GameObject* playerObj = engine.createObject("Player");
        player = playerObj->addComponent<Character>();
        player->DATA =
            TheWeaponManager::Instance->GetCharacterData(TheEnumManager::KIND_OF_CHARACTER::character);
        player->m_tran = &playerObj->transform();

        GameObject* managerObj = engine.createObject("TheSupportManager");
        supports = managerObj->addComponent<TheSupportManager>();
        for (std::size_t i = 0; i < 4; ++i)
            supports->LIST_SUPPORT.emplace_back(kAll[i], hud.supports[i].button, hud.supports[i].count,
                                                hud.supports[i].overlay);
        TheEventManager::OnActivedSupport.add(&listener, &SupportListener::Heard);

        engine.step();  // everything starts; the controller sets the status to loading
        battle->GAME_MANAGER.SetStatus(STATUS::playing);
        host.saves = 0;
        device.clearPlayed();
    }
    void TearDown() override { TheEventManager::ClearAll(); }

    TheSupportManager::UnitSupport& Unit(SUPPORT s) { return *supports->GetUnit(s); }
    std::size_t Slot(SUPPORT s) const { return static_cast<std::size_t>(s); }
    // A completed press on the support's button, as the event system gives it.
    void Press(SUPPORT s) { hud.supports[Slot(s)].button->click(); }
    std::string Label(SUPPORT s) { return hud.supports[Slot(s)].count->text(); }
    float Overlay(SUPPORT s) { return hud.supports[Slot(s)].overlay->fillAmount(); }
    int Owned(SUPPORT s) { return host.record.GetSupport(s)->iValue; }
    float Duration(SUPPORT s) {
        return TheWeaponManager::Instance->GetSupport(s)->_supportData.fProccessTime;
    }
    int PlayedCount(const std::string& clip) {
        int n = 0;
        for (const PlayedSound& p : device.played()) n += p.clip == clip ? 1 : 0;
        return n;
    }
    StillEnemy* AddEnemy(const char* name) {
        GameObject* obj = engine.createObject(name);
        auto* enemy = obj->addComponent<StillEnemy>();
        enemy->m_tran = &obj->transform();
        enemy->Init();
        return enemy;
    }

    FakeRecordHost host;
    Engine engine;
    SilentAudioDevice& device = dynamic_cast<SilentAudioDevice&>(installAudio(engine, /*headless=*/true));
    TheUiManager* ui = nullptr;
    BattleHud hud;
    MainCode_Gameplay* battle = nullptr;
    Character* player = nullptr;
    TheSupportManager* supports = nullptr;
    SupportListener listener;
};

TEST_F(SupportBattle, ButtonsStartDarkWithTheirCountAndOpenAfterFiveSeconds) {
    for (SUPPORT s : kAll) {
        EXPECT_EQ(Label(s), "3");
        EXPECT_GT(Overlay(s), 0.99f);
    }
    StepSeconds(engine, 2.5f);
    EXPECT_NEAR(Overlay(SUPPORT::freeze), 0.5f, 0.01f);

    StepSeconds(engine, 2.3f);  // 4.8 s in: still cooling down
    {
        LogCapture log;
        Press(SUPPORT::freeze);
        EXPECT_TRUE(log.contains(TheSupportManager::kRefusedLog));
    }
    EXPECT_EQ(Owned(SUPPORT::freeze), 3);
    EXPECT_TRUE(listener.heard.empty());

    StepSeconds(engine, 0.25f);
    EXPECT_FLOAT_EQ(Overlay(SUPPORT::freeze), 0.0f);
    EXPECT_TRUE(Unit(SUPPORT::freeze).IsReady());
}

// One accepted press: one unit spent and saved, the sound, the bus post and its log line, and a
// cooldown as long as the effect.
TEST_F(SupportBattle, AcceptedPressSpendsAUnitThroughTheRecordAndPostsTheSupport) {
    const struct {
        SUPPORT support;
        const char* sound;
        const char* log;
    } cases[] = {
        {SUPPORT::supper_arrow, "sfx_support_super_arrow", "POST SUPPORT: supper_arrow"},
        {SUPPORT::freeze, "sfx_support_freeze", "POST SUPPORT: freeze"},
        {SUPPORT::more_hp, "sfx_support_morehp", "POST SUPPORT: more_hp"},
        {SUPPORT::shield, "sfx_support_shield", "POST SUPPORT: shield"},
    };
    StepSeconds(engine, 5.1f);
    player->SetCURRENT_HP(player->ORIGINAL_HP() - 1);  // so the heal is wanted
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        const int saves = host.saves;
        LogCapture log;
        Press(c.support);
        EXPECT_EQ(Label(c.support), "2");
        EXPECT_EQ(Unit(c.support).iValue, 2);
        EXPECT_EQ(Owned(c.support), 2);
        EXPECT_EQ(host.saves, saves + 1);
        EXPECT_EQ(PlayedCount(c.sound), 1);
        ASSERT_FALSE(listener.heard.empty());
        EXPECT_EQ(listener.heard.back(), c.support);
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_FLOAT_EQ(Unit(c.support).fTimeDelay, Duration(c.support));
        EXPECT_FLOAT_EQ(Unit(c.support).fCountTime, Duration(c.support));
    }
    EXPECT_EQ(listener.heard.size(), 4u);

    // The overlay shrinks over the effect's own time, then the button opens again.
    const float freeze = Duration(SUPPORT::freeze);
    StepSeconds(engine, freeze / 2.0f);
    EXPECT_NEAR(Overlay(SUPPORT::freeze), 0.5f, 0.01f);
    StepSeconds(engine, freeze / 2.0f + 0.05f);
    EXPECT_FLOAT_EQ(Overlay(SUPPORT::freeze), 0.0f);
    EXPECT_TRUE(Unit(SUPPORT::freeze).IsReady());
}

// A refused press changes nothing: no unit, no save, no sound, no post. Only the battle status
// test is silent; the other refusals log "Ohh..".
TEST_F(SupportBattle, RefusedPressesChangeNothing) {
    struct Case {
        const char* name;
        SUPPORT support;
        std::function<void(SupportBattle&)> arrange;
        bool logged;
    };
    const Case cases[] = {
        {"none owned", SUPPORT::shield,
         [](SupportBattle& t) { t.host.record.SetSupport(SUPPORT::shield, 0); }, true},
        {"cooling down", SUPPORT::freeze, [](SupportBattle& t) { t.Unit(SUPPORT::freeze).fCountTime = 0.5f; },
         true},
        {"heal at full health", SUPPORT::more_hp, [](SupportBattle&) {}, true},
        {"player dead", SUPPORT::supper_arrow, [](SupportBattle& t) { t.player->SetCURRENT_HP(0); }, true},
        {"still loading", SUPPORT::freeze,
         [](SupportBattle& t) { t.battle->GAME_MANAGER.SetStatus(STATUS::loading); }, false},
        {"after the win", SUPPORT::freeze,
         [](SupportBattle& t) { t.battle->GAME_MANAGER.SetStatus(STATUS::victory); }, false},
        {"after the loss", SUPPORT::shield,
         [](SupportBattle& t) { t.battle->GAME_MANAGER.SetStatus(STATUS::gameover); }, false},
    };
    StepSeconds(engine, 5.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int hp = player->CURRENT_HP();
        const int owned = Owned(c.support);
        c.arrange(*this);
        const int ownedBefore = Owned(c.support);
        host.saves = 0;
        device.clearPlayed();
        listener.heard.clear();
        LogCapture log;
        Press(c.support);
        EXPECT_EQ(log.contains(TheSupportManager::kRefusedLog), c.logged);
        EXPECT_FALSE(log.contains("POST SUPPORT: "));
        EXPECT_EQ(Owned(c.support), ownedBefore);
        EXPECT_EQ(host.saves, 0);
        EXPECT_TRUE(device.played().empty());
        EXPECT_TRUE(listener.heard.empty());
        // Put the battle back for the next case.
        host.record.SetSupport(c.support, owned);
        Unit(c.support).Refresh();
        Unit(c.support).fCountTime = 0.0f;
        player->SetCURRENT_HP(hp);
        battle->GAME_MANAGER.SetStatus(STATUS::playing);
    }
}

TEST_F(SupportBattle, HealIsAcceptedOnceThePlayerIsHurt) {
    StepSeconds(engine, 5.1f);
    EXPECT_FALSE(Unit(SUPPORT::more_hp).IsReady());
    player->SetCURRENT_HP(player->ORIGINAL_HP() - 7);
    EXPECT_TRUE(Unit(SUPPORT::more_hp).IsReady());
    Press(SUPPORT::more_hp);
    EXPECT_EQ(player->CURRENT_HP(), player->ORIGINAL_HP());
    EXPECT_EQ(Owned(SUPPORT::more_hp), 2);
}

TEST_F(SupportBattle, LastUnitLeavesAPlusAndAFullOverlay) {
    host.record.SetSupport(SUPPORT::freeze, 1);
    TheEventManager::PostGameEvent_OnUpdateInfo();
    EXPECT_EQ(Label(SUPPORT::freeze), "1");
    StepSeconds(engine, 5.1f);
    Press(SUPPORT::freeze);
    EXPECT_EQ(Label(SUPPORT::freeze), "+");
    EXPECT_EQ(Owned(SUPPORT::freeze), 0);
    EXPECT_FLOAT_EQ(Overlay(SUPPORT::freeze), 1.0f);
    StepSeconds(engine, Duration(SUPPORT::freeze) + 1.0f);
    EXPECT_FLOAT_EQ(Overlay(SUPPORT::freeze), 1.0f);  // an empty button stays dark
    listener.heard.clear();
    LogCapture log;
    Press(SUPPORT::freeze);
    EXPECT_TRUE(log.contains(TheSupportManager::kRefusedLog));
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(Owned(SUPPORT::freeze), 0);
}

TEST_F(SupportBattle, NoUnitsAtStartShowsAPlus) {
    host.record.SetSupport(SUPPORT::shield, 0);
    Unit(SUPPORT::shield).Init([] {});
    EXPECT_EQ(Label(SUPPORT::shield), "+");
    EXPECT_FLOAT_EQ(Overlay(SUPPORT::shield), 1.0f);
    StepSeconds(engine, 6.0f);
    EXPECT_FLOAT_EQ(Overlay(SUPPORT::shield), 1.0f);
    EXPECT_FALSE(Unit(SUPPORT::shield).IsReady());
}

// The record is the one count. Here the server's answer arrives after the buttons were drawn and
// holds a single unit: one use spends it, and the next press is refused instead of spending a
// unit the player never had.
TEST_F(SupportBattle, APressSpendsWhatTheRecordHoldsNow) {
    host.record.SetSupport(SUPPORT::freeze, 1);  // no post: the label still says 3
    StepSeconds(engine, 5.1f);
    Press(SUPPORT::freeze);
    EXPECT_EQ(Owned(SUPPORT::freeze), 0);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(Label(SUPPORT::freeze), "+");
    ASSERT_EQ(listener.heard.size(), 1u);

    StepSeconds(engine, Duration(SUPPORT::freeze) + 0.5f);
    LogCapture log;
    Press(SUPPORT::freeze);
    EXPECT_TRUE(log.contains(TheSupportManager::kRefusedLog));
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(Owned(SUPPORT::freeze), 0);
    EXPECT_EQ(host.saves, 1);
}

// Units granted while the battle runs are what the next press reads and spends.
TEST_F(SupportBattle, AGrantDuringTheBattleIsWhatTheNextPressSpends) {
    StepSeconds(engine, 5.1f);
    Press(SUPPORT::shield);
    ASSERT_EQ(Owned(SUPPORT::shield), 2);
    host.record.SetSupport(SUPPORT::shield, 3);  // a gift of units, not yet announced
    StepSeconds(engine, Duration(SUPPORT::shield) + 0.5f);
    Press(SUPPORT::shield);
    EXPECT_EQ(Owned(SUPPORT::shield), 2);
    EXPECT_EQ(Label(SUPPORT::shield), "2");
    EXPECT_EQ(listener.heard.size(), 2u);
}

// The labels follow the record whenever the screens are told it changed.
TEST_F(SupportBattle, LabelsFollowTheRecordOnUpdateInfo) {
    StepSeconds(engine, 5.1f);
    host.record.SetSupport(SUPPORT::more_hp, 7);
    host.record.SetSupport(SUPPORT::supper_arrow, 0);
    TheEventManager::PostGameEvent_OnUpdateInfo();
    EXPECT_EQ(Label(SUPPORT::more_hp), "7");
    EXPECT_EQ(Label(SUPPORT::supper_arrow), "+");
    EXPECT_FLOAT_EQ(Overlay(SUPPORT::supper_arrow), 1.0f);
    EXPECT_FALSE(Unit(SUPPORT::supper_arrow).IsReady());

    // Units coming back open the button again once its cooldown is over.
    host.record.SetSupport(SUPPORT::supper_arrow, 2);
    TheEventManager::PostGameEvent_OnUpdateInfo();
    engine.step();
    EXPECT_EQ(Label(SUPPORT::supper_arrow), "2");
    EXPECT_FLOAT_EQ(Overlay(SUPPORT::supper_arrow), 0.0f);
    EXPECT_TRUE(Unit(SUPPORT::supper_arrow).IsReady());
}

// A popup stops game time, and with it every cooldown; the battle status stays as it was.
TEST_F(SupportBattle, CooldownsStandStillWhileAPopupIsOpen) {
    StepSeconds(engine, 2.0f);
    const float left = Unit(SUPPORT::shield).fCountTime;
    ui->ShowPopup(TheUiManager::POP_UP::pause);
    StepSeconds(engine, 3.0f);
    EXPECT_FLOAT_EQ(Unit(SUPPORT::shield).fCountTime, left);
    EXPECT_TRUE(battle->GAME_MANAGER.IsCurrent(STATUS::playing));
    ui->HidePopup(TheUiManager::POP_UP::pause);
    StepSeconds(engine, 1.0f);
    EXPECT_NEAR(Unit(SUPPORT::shield).fCountTime, left - 1.0f, 0.02f);
}

// --- what each support does once it is on the bus

TEST_F(SupportBattle, SuperArrowsFanForTheSupportsTime) {
    StepSeconds(engine, 5.1f);
    Press(SUPPORT::supper_arrow);
    EXPECT_EQ(player->eStatusSpecical, Character::STATUS_SPECICAL::_5arrows);
    StepSeconds(engine, Duration(SUPPORT::supper_arrow) - 0.2f);
    EXPECT_EQ(player->eStatusSpecical, Character::STATUS_SPECICAL::_5arrows);
    StepSeconds(engine, 0.4f);
    EXPECT_EQ(player->eStatusSpecical, Character::STATUS_SPECICAL::_normal);
}

TEST_F(SupportBattle, FreezeHoldsEveryEnemyButNeverThePlayer) {
    StillEnemy* a = AddEnemy("EnemyA");
    StillEnemy* b = AddEnemy("EnemyB");
    engine.step();
    StepSeconds(engine, 5.1f);
    Press(SUPPORT::freeze);
    EXPECT_TRUE(a->IsFreezeActived);
    EXPECT_TRUE(b->IsFreezeActived);
    EXPECT_FALSE(player->IsFreezeActived);
    StepSeconds(engine, Duration(SUPPORT::freeze) - 0.2f);
    EXPECT_TRUE(a->IsFreezeActived);
    StepSeconds(engine, 0.4f);
    EXPECT_FALSE(a->IsFreezeActived);
    EXPECT_FALSE(b->IsFreezeActived);
}

TEST_F(SupportBattle, ShieldKeepsBodyHitsOffForItsTime) {
    StillEnemy* shooter = AddEnemy("Shooter");
    shooter->DAMAGE = 10;
    Arrow weapon;
    weapon._CharacterOwner = shooter;
    StepSeconds(engine, 5.1f);
    const int hp = player->CURRENT_HP();
    Press(SUPPORT::shield);
    EXPECT_TRUE(player->IsShieldSuppportActived);
    TheEventManager::PostEnemy_OnWeaponHitBody(player, &weapon);
    EXPECT_EQ(player->CURRENT_HP(), hp);
    StepSeconds(engine, Duration(SUPPORT::shield) + 0.1f);
    EXPECT_FALSE(player->IsShieldSuppportActived);
    TheEventManager::PostEnemy_OnWeaponHitBody(player, &weapon);
    EXPECT_EQ(player->CURRENT_HP(), hp - 10);
}

}  // namespace
