#pragma once
// The smallest battle: an engine with null services, the popup canvas, the battle controller on
// a battle screen, and a level of stand-in enemies that count their set-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/UiFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/Arrow.h"
#include "game/battle/Character.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheCollider.h"
#include "game/battle/TheLevel.h"
#include "game/content/fighters/FighterTemplates.h"
#include "game/content/levels/LevelTemplates.h"
#include "game/content/projectiles/PoolTemplates.h"
#include "game/content/scenes/BattleScreen.h"
#include "game/core/TheEventManager.h"
#include "game/data/CharacterData.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/TheWeaponManager.h"
#include "game/ui/TheUiManager.h"

namespace spine_test {

// An enemy that does nothing but remember how the level set it up.
struct StandInEnemy : CharacterBase {
    int inits = 0;
    bool bossAtInit = false;
    double initAt = -1.0;
    void Init() override {
        ++inits;
        bossAtInit = IsBoss;
        initAt = time().timeAsDouble();
        SetORIGINAL_HP(10);
    }
};

constexpr const char* kStandInEnemy = "Test/StandInEnemy";

struct SpineBattle : ::testing::Test {
    void SetUp() override {
        TheEventManager::ClearAll();
        PlayerRecordHost::Record() = ThePlayerData{};
        PlayerRecordHost::Record().uid = "spine-player";  // logged in: reports go out at once
        enemyData.eKindOfCharacter = TheEnumManager::KIND_OF_CHARACTER::enemy_archer;
        const CharacterData* data = &enemyData;
        engine.resources().addTemplate(kStandInEnemy,
                                       nock::Template{kStandInEnemy, [data](nock::GameObject& obj) {
                                                          obj.addComponent<StandInEnemy>()->DATA = data;
                                                      }});
        RegisterDefaultLevel(engine);
        ui = MakePopupCanvas(engine);
    }
    void TearDown() override {
        TheEventManager::ClearAll();
        PlayerRecordHost::Record() = ThePlayerData{};
    }

    void SetLevel(int level, TheEnumManager::GAME_MODE mode = TheEnumManager::GAME_MODE::campain) {
        ThePlayerData& r = PlayerRecordHost::Record();
        r.eGAME_MODE = mode;
        r.SetCURRENT_LEVEL(level);
    }

    // The battle controller over a real battle screen; it loads "Levels/Level_<current level>".
    MainCode_Gameplay* MakeBattle() {
        nock::GameObject* camObj = engine.createObject(MainCode_Gameplay::kMainCameraName);
        auto* cam = camObj->addComponent<nock::Camera>();
        cam->setOrthographicSize(6.75f);
        hud = BuildBattleScreen(engine, cam);
        nock::GameObject* obj = engine.createObject("MainCode_Gameplay");
        auto* battle = obj->addComponent<MainCode_Gameplay>();
        battle->buPause = hud.pause;
        battle->txtLevel = hud.level;
        battle->txtScore = hud.score;
        battle->objHeadshot = hud.headshot;
        battle->m_EnemyBar.imaHpBar = hud.enemies.fill;
        battle->m_EnemyBar.txtValue = hud.enemies.value;
        battle->m_HpBar.imaHpBar = hud.hp.fill;
        battle->m_HpBar.txtValue = hud.hp.value;
        battle->m_ShieldBar.imaHpBar = hud.shield.fill;
        battle->m_ShieldBar.txtValue = hud.shield.value;
        battle->m_HatBar.imaHpBar = hud.hat.fill;
        battle->m_HatBar.txtValue = hud.hat.value;
        return battle;
    }

    // The catalog, the pools and the real fighter templates: the battle controller then spawns
    // the real player's archer.
    void UseRealFighters() {
        engine.createObject("TheWeaponManager")->addComponent<TheWeaponManager>();
        projectiles::RegisterPoolTemplates(engine);
        fighters::RegisterFighterTemplates(engine);
        engine.instantiate(*engine.resources().findTemplate(projectiles::kPoolManagerPath));
    }

    // A projectile in flight, as the level sees one: announced, tagged, active. It stays put.
    Arrow* ArrowInFlight() {
        nock::GameObject* obj = engine.createObject("arrow");
        obj->addComponent<TheCollider>(TheEnumManager::COLLIDER::is_weapon);
        Arrow* arrow = obj->addComponent<Arrow>();
        TheEventManager::PostEvent_OnNewArrow(arrow);
        return arrow;
    }

    // Registers "Levels/Level_<level>" with `count` stand-in enemies.
    void LayOut(int level, int count) {
        LevelLayout layout;
        layout.level = level;
        for (int i = 0; i < count; ++i)
            layout.enemies.push_back(
                {TheEnumManager::KIND_OF_CHARACTER::enemy_soldier, kStandInEnemy, {}, {}});
        std::string error;
        ASSERT_TRUE(RegisterLevelLayout(engine, layout, &error)) << error;
    }

    std::vector<StandInEnemy*> Enemies() {
        std::vector<StandInEnemy*> out;
        for (auto& ref : TheLevel::Instance->LIST_ENEMY)
            out.push_back(dynamic_cast<StandInEnemy*>(ref.get()));
        return out;
    }
    int ActiveEnemies() {
        int n = 0;
        for (StandInEnemy* e : Enemies())
            if (e && e->gameObject().activeInHierarchy()) ++n;
        return n;
    }
    void Step(float seconds) { StepSeconds(engine, seconds); }
    // What a killing blow does: no hit points left, then the death sequence.
    static void Kill(CharacterBase* c) {
        c->SetCURRENT_HP(0);
        c->Die();
    }

    nock::Engine engine;
    CharacterData enemyData;
    TheUiManager* ui = nullptr;
    BattleHud hud;
};

}  // namespace spine_test
