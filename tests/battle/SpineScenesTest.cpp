// The game's content as the start-up registers it: every shipped campaign layout accepted with
// the real fighter templates and spawning what its file lists, the ten backgrounds, and the
// start-up scene that makes the managers and opens the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/audio/MusicManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/battle/Character.h"
#include "game/battle/EnemyArcher.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheCollider.h"
#include "game/battle/TheLevel.h"
#include "game/battle/TheSupportManager.h"
#include "game/battle/presentation/Cloud.h"
#include "game/content/levels/LevelLayout.h"
#include "game/content/scenes/Backgrounds.h"
#include "game/content/scenes/GameScenes.h"
#include "game/core/TheEventManager.h"
#include "game/core/TheObjectPoolingManager.h"
#include "game/data/DataFolder.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/TheDataManager.h"
#include "game/data/TheWeaponManager.h"
#include "game/ui/MainCode_Menu.h"
#include "game/ui/TheUiManager.h"

namespace spine_test {
namespace {

// Reads one campaign file on its own, so a test can compare what the engine spawned with what the
// file says. A file that is missing or refused records a failure and yields an empty layout,
// because gtest's ASSERT macros can't be used in a function that returns a value.
LevelLayout ReadShipped(int level) {
    char name[32];
    // Pads to two digits, so level 9 reads level_09.json and level 30 reads level_30.json.
    std::snprintf(name, sizeof name, "level_%02d.json", level);
    std::ifstream in(std::filesystem::path(NOCK_ASSETS_DIR) / "levels" / name);
    std::stringstream text;
    text << in.rdbuf();
    auto layout = ParseLevelLayout(text.str());
    EXPECT_TRUE(layout.has_value()) << name;
    return layout.value_or(LevelLayout{});
}

// Registers the game's content in a fresh engine for each test. The event bus and the player
// record are global, so both are reset before registration, and the bus is cleared again
// afterwards so that no listener outlives its test.
struct SpineScenes : ::testing::Test {
    void SetUp() override {
        TheEventManager::ClearAll();
        PlayerRecordHost::Record() = ThePlayerData{};
        // Must be in place before RegisterGameScenes, since the lines logged during registration
        // are what the first test examines.
        nock::LogCapture log;
        RegisterGameScenes(engine);
        registrationLog = log.lines();
    }
    void TearDown() override { TheEventManager::ClearAll(); }

    nock::Engine engine;
    std::vector<std::string> registrationLog;
};

TEST_F(SpineScenes, EveryShippedCampaignLayoutIsAcceptedWithTheRealFighters) {
    // With a start position of 0, rfind can match only at the beginning of the line, so this is a
    // prefix test: any line starting with "Levels:" counts as a complaint about a layout.
    for (const std::string& line : registrationLog)
        EXPECT_EQ(line.rfind("Levels:", 0), std::string::npos) << line;
    for (int level = 1; level <= 30; ++level)
        EXPECT_NE(engine.resources().findTemplate("Levels/Level_" + std::to_string(level)), nullptr) << level;
    // The campaign ends at 30, so a template for 31 must not exist, while the one for generated
    // levels must. Its name is spelled exactly as it is registered.
    EXPECT_EQ(engine.resources().findTemplate("Levels/Level_31"), nullptr);
    EXPECT_NE(engine.resources().findTemplate("Levels/Level_Defaul"), nullptr);
}

TEST_F(SpineScenes, ALayoutSpawnsItsEnemiesHiddenInTheOrderAndKindsOfItsFile) {
    // The start-up scene is not loaded in this test, so the weapon manager is made by hand before
    // the first level is built.
    engine.createObject("TheWeaponManager")->addComponent<TheWeaponManager>();
    for (int levelNumber : {1, 9, 16, 30}) {
        SCOPED_TRACE(levelNumber);
        const LevelLayout file = ReadShipped(levelNumber);
        const nock::Template* tmpl =
            engine.resources().findTemplate("Levels/Level_" + std::to_string(levelNumber));
        ASSERT_NE(tmpl, nullptr);
        nock::GameObject* root = engine.instantiate(*tmpl);
        TheLevel* level = root->getComponent<TheLevel>();
        // An ASSERT, because the loop indexes both lists with the same i and needs them equally
        // long.
        ASSERT_EQ(level->LIST_ENEMY.size(), file.enemies.size());
        for (std::size_t i = 0; i < file.enemies.size(); ++i) {
            CharacterBase* enemy = level->LIST_ENEMY[i].get();
            ASSERT_NE(enemy, nullptr) << i;
            // Enemies are spawned inactive; the wave routine brings them into the field later.
            EXPECT_FALSE(enemy->gameObject().activeSelf()) << i;
            ASSERT_NE(enemy->DATA, nullptr) << i;
            EXPECT_EQ(enemy->DATA->eKindOfCharacter, file.enemies[i].kind) << i;
            // Only archers carry a move style and a speed, so other kinds skip this block. The
            // comparison relies on every archer in these four files giving both fields.
            if (auto* archer = dynamic_cast<EnemyArcher*>(enemy)) {
                EXPECT_EQ(toString(archer->eArcherMoveStyle), *file.enemies[i].moveStyle) << i;
                EXPECT_EQ(archer->eMoveSpeed, *file.enemies[i].speed) << i;
            }
        }
        engine.destroy(root);
        // A step after destroy lets the engine finish with this level before the next one is
        // instantiated.
        engine.step();
    }
}

TEST_F(SpineScenes, TheTenBackgroundsHaveTheirPicturesAndASolidGroundForArrows) {
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const nock::Template* tmpl =
            engine.resources().findTemplate(kBackgroundTemplatePrefix + std::to_string(i));
        ASSERT_NE(tmpl, nullptr);
        nock::GameObject* bg = engine.instantiate(*tmpl);
        int grounds = 0, clouds = 0;
        // Pieces are found through their sprites, so a ground is counted only if it also has a
        // picture. Any piece tagged with TheCollider must be ground and have a box that is not a
        // trigger, since a trigger would report arrows without stopping them.
        for (nock::SpriteRenderer* s : bg->getComponentsInChildren<nock::SpriteRenderer>()) {
            EXPECT_NE(s->sprite(), nullptr) << s->gameObject().name();
            nock::GameObject& piece = s->gameObject();
            if (auto* tag = piece.getComponent<TheCollider>()) {
                EXPECT_EQ(tag->eCollider, TheEnumManager::COLLIDER::is_ground);
                auto* box = piece.getComponent<nock::BoxCollider2D>();
                ASSERT_NE(box, nullptr);
                EXPECT_FALSE(box->isTrigger());
                ++grounds;
            }
            if (piece.getComponent<Cloud>()) ++clouds;
        }
        EXPECT_EQ(grounds, 1);
        EXPECT_GE(clouds, 3);
        engine.destroy(bg);
        engine.step();
    }
}

TEST_F(SpineScenes, StartUpMakesTheManagersAndOpensTheMenuThenTheBattle) {
    const std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / "spine-startup";
    // Clears what an earlier run may have left, so the start-up sees a player without saved data.
    // The path has to be set before the scene loads, or the managers could use another folder.
    std::filesystem::remove_all(data);
    setPersistentDataPath(data);
    engine.scenes().load(kStartupScene);
    // Several frames, because the start-up scene first makes the managers and then moves on to the
    // menu.
    for (int i = 0; i < 5; ++i) engine.step();

    EXPECT_EQ(engine.scenes().activeName(), kMenuScene);
    EXPECT_TRUE(TheDataManager::Instance);
    EXPECT_TRUE(TheWeaponManager::Instance);
    EXPECT_TRUE(TheUiManager::Instance);
    EXPECT_TRUE(TheSoundManager::Instance);
    EXPECT_TRUE(MusicManager::Instance);
    EXPECT_TRUE(MainCode_Menu::Instance);
    // The battle controller must not exist yet; it arrives only with the Gameplay scene, which in
    // turn removes the menu's instance.
    EXPECT_FALSE(MainCode_Gameplay::Instance);

    TheUiManager::Instance->LoadScene(TheUiManager::SCENE::Gameplay);
    for (int i = 0; i < 30; ++i) engine.step();
    MainCode_Gameplay* battle = MainCode_Gameplay::Instance.get();
    ASSERT_NE(battle, nullptr);
    EXPECT_FALSE(MainCode_Menu::Instance);
    EXPECT_TRUE(battle->buPause && battle->txtLevel && battle->txtScore && battle->objHeadshot);
    EXPECT_TRUE(battle->m_HpBar.imaHpBar && battle->m_EnemyBar.imaHpBar);
    ASSERT_TRUE(TheSupportManager::Instance);
    EXPECT_EQ(TheSupportManager::Instance->LIST_SUPPORT.size(), 4u);
    EXPECT_TRUE(TheObjectPoolingManager::Instance);
    EXPECT_TRUE(Character::Instance);
    EXPECT_TRUE(TheLevel::Instance);
    // Level 1: the tutorial is up and the battle waits for it.
    EXPECT_TRUE(TheUiManager::Instance->isShowing(TheUiManager::POP_UP::tutorial));
    // The card leaves the archer it explains in view: the figure (its bow reaches about a unit
    // in front of its feet) stands left of the card's frame.
    {
        nock::Canvas* popups = TheUiManager::Instance->m_CanvasOfPopup.get();
        ASSERT_TRUE(popups && popups->camera() && Character::Instance);
        // The popup list is indexed by the enum's value, so its order has to match POP_UP.
        const auto& tutorial =
            TheUiManager::Instance->LIST_POP_UP[static_cast<std::size_t>(TheUiManager::POP_UP::tutorial)];
        const nock::Rect frame =
            popups->screenRectOf(tutorial.objPopup->transform().find("Frame")->gameObject());
        // One world unit to the right of the feet stands for the bow's tip. It is converted to
        // screen coordinates below, because the frame's rectangle is measured there and not in
        // world units.
        const nock::Vec2 reach = Character::Instance->CURRENT_POS() + nock::Vec2{1.0f, 0.0f};
        // An empty rectangle would make the comparison below meaningless, so the frame must have a
        // width first.
        EXPECT_GT(frame.w, 0.0f);
        EXPECT_LT(popups->camera()->worldToScreenPoint(reach).x, frame.x);
    }

    // The long-lived managers stay through a replay; the battle's own objects are new.
    nock::Ref<TheUiManager> popups(TheUiManager::Instance.get());
    // A Ref turns false once its object is destroyed, which the raw battle pointer can't show.
    // Loading the same scene again therefore has to leave popups set and oldBattle empty.
    nock::Ref<MainCode_Gameplay> oldBattle(battle);
    TheUiManager::Instance->LoadScene(TheUiManager::SCENE::Gameplay);
    for (int i = 0; i < 30; ++i) engine.step();
    EXPECT_TRUE(popups);
    EXPECT_EQ(TheUiManager::Instance.get(), popups.get());
    EXPECT_FALSE(oldBattle);
    EXPECT_NE(MainCode_Gameplay::Instance.get(), nullptr);
    // If an ASSERT ends the test early this line is not reached; the removal at the top covers the
    // next run.
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace spine_test
