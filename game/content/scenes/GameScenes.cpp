/*
 * Registers the game's content and the builders of its three scenes. Startup creates the managers,
 * the popup canvas and the ad objects, then loads the menu. The battle builder makes the camera
 * and the HUD first, then passes the HUD's widget references on to the support manager, the battle
 * controller and the replay, so those components work on widgets they did not create.
 */
#include "game/content/scenes/GameScenes.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/ads/CsjAdsManager.h"
#include "game/ads/HMSCoreController.h"
#include "game/ads/TheAdsManager.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheSupportManager.h"
#include "game/battle/replay/InstantReplay.h"
#include "game/battle/stats/BattleStats.h"
#include "game/content/art/ArtLibrary.h"
#include "game/content/art/MenuArt.h"
#include "game/content/fighters/FighterTemplates.h"
#include "game/content/projectiles/PoolTemplates.h"
#include "game/content/projectiles/ProjectileTemplates.h"
#include "game/content/levels/LevelTemplates.h"
#include "game/content/scenes/AdOverlays.h"
#include "game/content/scenes/Backgrounds.h"
#include "game/content/scenes/BattleScreen.h"
#include "game/content/scenes/MenuScene.h"
#include "game/content/scenes/OfflineBadgeBuild.h"
#include "game/content/scenes/PopupCanvas.h"
#include "game/content/scenes/ReplayHud.h"
#include "game/content/sound/AudioTemplates.h"
#include "game/content/sound/SoundLibrary.h"
#include "game/data/GameAssets.h"
#include "game/data/TheDataManager.h"
#include "game/data/StatsKeeper.h"
#include "game/data/TheWeaponManager.h"
#include "game/ui/TheUiManager.h"

using namespace nock;

namespace {

// The battle camera: 16:9 spans x = -12..12 and y = -6.75..6.75.
constexpr float kBattleHalfHeight = 6.75f;
// The touch area takes presses only; it meets no other collider.
constexpr int kTouchAreaLayer = 31;
// Twice kBattleHalfHeight high and 16:9 wide, 13.5 * 16 / 9 = 24, so the area matches the camera's
// view; change the two together.
constexpr Vec2 kTouchAreaSize{24.0f, 13.5f};

void RegisterContent(Engine& engine) {
    Resources& res = engine.resources();
    art::ensureArtRegistered(res);
    art::registerMenuArt(res);
    // A SoundSetup service is optional: when the engine holds one it is passed on, otherwise
    // registerSounds runs without a setup.
    if (const SoundSetup* sounds = engine.service<SoundSetup>())
        registerSounds(res, *sounds);
    else
        registerSounds(res);
    fighters::RegisterFighterTemplates(engine);
    projectiles::RegisterProjectileTemplates(engine);
    projectiles::RegisterPoolTemplates(engine);
    RegisterBackgrounds(engine);
    RegisterDefaultLevel(engine);
    RegisterLevelLayouts(engine, std::filesystem::path(GameAssetsDir()) / "levels");
}

void BuildStartup(Engine& engine) {
    // Each claims its single instance and survives the loads; duplicates go at once.
    engine.createObject("TheDataManager")->addComponent<TheDataManager>();
    engine.createObject("TheWeaponManager")->addComponent<TheWeaponManager>();
    CreatePopupCanvas(engine);
    engine.instantiate(soundManagerTemplate());
    engine.instantiate(musicManagerTemplate());
    CreateAdOverlays(engine);
    engine.createObject("TheAdsManager")->addComponent<TheAdsManager>();
    engine.createObject("CsjAdsManager")->addComponent<CsjAdsManager>();
    engine.createObject("HMSCoreController")->addComponent<HMSCoreController>();
    StatsKeeper::Get(engine);
    // The menu waits for the login before it lets a battle start.
    engine.scenes().load(kMenuScene);
}

void CopyBar(const HudBar& from, UiBar& to) {
    to.imaHpBar = from.fill;
    to.txtValue = from.value;
}

void BuildGameplay(Engine& engine) {
    GameObject* camObj = engine.createObject(MainCode_Gameplay::kMainCameraName);
    auto* camera = camObj->addComponent<Camera>();
    camera->setOrthographicSize(kBattleHalfHeight);
    camera->setMain(true);

    // The HUD is built for this camera, so the camera has to exist first.
    BattleHud hud = BuildBattleScreen(engine, camera);

    // Without the template the battle is still built, just with no pool manager, and the log line
    // is the one trace of it here.
    if (const Template* pools = engine.resources().findTemplate(projectiles::kPoolManagerPath))
        engine.instantiate(*pools);
    else
        logLine("Gameplay: no pool manager template");

    auto* supports = engine.createObject("TheSupportManager")->addComponent<TheSupportManager>();
    const TheEnumManager::SUPPORT kinds[] = {TheEnumManager::SUPPORT::supper_arrow, TheEnumManager::SUPPORT::freeze,
                                             TheEnumManager::SUPPORT::more_hp, TheEnumManager::SUPPORT::shield};
    // kinds and hud.supports are matched by index, so the HUD must list its slots in this order:
    // the second slot becomes freeze. It may hold at most four, since a fifth would read past the
    // end of kinds.
    for (std::size_t i = 0; i < hud.supports.size(); ++i) {
        const HudSupportSlot& slot = hud.supports[i];
        supports->LIST_SUPPORT.emplace_back(kinds[i], slot.button, slot.count, slot.overlay);
    }

    GameObject* ctl = engine.createObject("MainCode_Gameplay");
    ctl->setLayer(kTouchAreaLayer);
    auto* area = ctl->addComponent<BoxCollider2D>();
    area->setSize(kTouchAreaSize);
    area->setTrigger(true);
    Physics2D& physics = Physics2D::of(engine);
    // The loop includes the touch layer itself. An area that fills the view would otherwise
    // overlap nearly every collider in the battle.
    for (int layer = 0; layer < kLayerCount; ++layer) physics.ignoreLayerCollision(kTouchAreaLayer, layer);

    auto* battle = ctl->addComponent<MainCode_Gameplay>();
    // The references arrive after addComponent has returned, so nothing that runs inside that call
    // may rely on them.
    battle->buPause = hud.pause;
    battle->txtLevel = hud.level;
    battle->txtScore = hud.score;
    battle->objHeadshot = hud.headshot;
    CopyBar(hud.hp, battle->m_HpBar);
    CopyBar(hud.shield, battle->m_ShieldBar);
    CopyBar(hud.hat, battle->m_HatBar);
    CopyBar(hud.enemies, battle->m_EnemyBar);

    BuildOfflineBadge(engine, hud.canvas->gameObject().transform(), {{0.0f, 0.0f}, {20, 144}, {84, 36}});
    ReplayHud replayHud = BuildReplayHud(engine, hud.canvas->gameObject().transform());
    ctl->addComponent<BattleStats>();
    auto* replay = ctl->addComponent<InstantReplay>();
    replay->buReplay = replayHud.button;
    replay->objPlaying = replayHud.cover;
}

}  // namespace

// Content goes first because the builders look up templates and pictures by name. The scenes are
// handed over as functions and none is loaded here; loading kStartupScene is what sets the game
// going.
void RegisterGameScenes(Engine& engine) {
    RegisterContent(engine);
    engine.scenes().add(kStartupScene, BuildStartup);
    engine.scenes().add(kMenuScene, BuildMenuScene);
    engine.scenes().add(kGameplayScene, BuildGameplay);
}
