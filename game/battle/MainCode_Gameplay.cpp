/*
 * Controls a battle from setup to its result. start spawns the player, background and level; after
 * that the class mostly reacts to events it subscribes to while enabled, updating the bars,
 * pausing for popups and ending the battle. GAME_MANAGER's status makes sure that an ending is
 * handled once, and a win is confirmed only after a coroutine has seen the last arrows out.
 * ContinueGame leads from a loss back into play with a new player.
 */
#include "game/battle/MainCode_Gameplay.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/battle/Character.h"
#include "game/battle/TheLevel.h"
#include "game/battle/presentation/TextScore.h"
#include "game/core/TheEventManager.h"
#include "game/core/TheObjectPoolingManager.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/Texts.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/VuvuriManager.h"
#include "game/data/WearableData.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

using namespace nock;
using GAME_STATUS = GameManager::GAME_STATUS;
using POP_UP = TheUiManager::POP_UP;

namespace {

constexpr const char* kLevelTemplatePrefix = "Levels/Level_";
constexpr const char* kDefaultLevelTemplate = "Levels/Level_Defaul";
constexpr const char* kBgTemplatePrefix = "Bgs/bg_";
constexpr const char* kBgFallbackPrefix = "Bgs/bg_0";
constexpr const char* kFirstEnterGame = "firstEnterGame";
constexpr const char* kFirstPassScene = "firstPassScene";

// Looks at root objects only and skips those already marked for destruction, so a camera about to
// disappear isn't handed out. Gives null if no root of that name has a camera.
Camera* FindSceneCamera(Engine& engine, std::string_view name) {
    for (GameObject* root : engine.roots())
        if (root->name() == name && !root->isDestroyPending())
            if (Camera* cam = root->getComponent<Camera>()) return cam;
    return nullptr;
}

// Deactivating and re-activating an object replays its appearance.
void Replay(GameObject* obj) {
    if (!obj) return;
    obj->setActive(false);
    obj->setActive(true);
}

}  // namespace

int MainCode_Gameplay::CurrentLevel() {
    return PlayerRecordHost::Record().CURRENT_LEVEL();
}

void MainCode_Gameplay::awake() {
    Instance.claim(*this);
    // Only the controller that actually holds Instance after the claim registers itself; a second
    // one stays out of the link.
    if (Instance.get() == this) BattleControllerLink::Register(this);
    if (MusicManager* music = MusicManager::Instance.get()) music->Play();
    if (TheUiManager* ui = TheUiManager::Instance.get())
        ui->SetCameraForPopupCanvas(FindSceneCamera(engine(), kMainCameraName));
}

void MainCode_Gameplay::onDestroy() {
    BattleControllerLink::Unregister(this);
    Instance.release(*this);
}

// Each handler added here has its removal in onDisable. Keep the two lists in step, or an event
// would still call a disabled controller.
void MainCode_Gameplay::onEnable() {
    TheEventManager::OnGameWin.add(this, &MainCode_Gameplay::HandleGameWin);
    TheEventManager::OnGameOver.add(this, &MainCode_Gameplay::HandleGameOver);
    TheEventManager::OnShowPopup.add(this, &MainCode_Gameplay::HandleShowPopup);
    TheEventManager::OnHidePopup.add(this, &MainCode_Gameplay::HandleHidePopup);
    TheEventManager::OnUpdateInfo.add(this, &MainCode_Gameplay::HandleUpdateInfo);
    TheEventManager::OnUpdatePlayerHealth.add(this, &MainCode_Gameplay::HandlePlayerHealth);
    TheEventManager::OnLoadLevelDone.add(this, &MainCode_Gameplay::HandleLevelLoadDone);
    m_PlayerInput.OnEnable();
}

void MainCode_Gameplay::onDisable() {
    TheEventManager::OnGameWin.remove(this, &MainCode_Gameplay::HandleGameWin);
    TheEventManager::OnGameOver.remove(this, &MainCode_Gameplay::HandleGameOver);
    TheEventManager::OnShowPopup.remove(this, &MainCode_Gameplay::HandleShowPopup);
    TheEventManager::OnHidePopup.remove(this, &MainCode_Gameplay::HandleHidePopup);
    TheEventManager::OnUpdateInfo.remove(this, &MainCode_Gameplay::HandleUpdateInfo);
    TheEventManager::OnUpdatePlayerHealth.remove(this, &MainCode_Gameplay::HandlePlayerHealth);
    TheEventManager::OnLoadLevelDone.remove(this, &MainCode_Gameplay::HandleLevelLoadDone);
    m_PlayerInput.OnDisable();
    // The player's record is saved at each disabling of the controller, whether the battle was
    // finished or not.
    PlayerRecordHost::Save();
}

void MainCode_Gameplay::start() {
    // The player comes before the level layout, so code that the layout sets off can look it up; a
    // soldier's entry height, for example, is taken from the player.
    SpawnPlayer();
    GAME_MANAGER.SetStatus(GAME_STATUS::loading);
    m_PlayerInput.Init();
    LoadBg();
    LoadLevel(CurrentLevel());
    BindButtons(*this, {buPause});
    if (Text* score = txtScore.get()) score->setText(tr("score", 0));
    TheEventManager::PostGameEvent_OnUpdateInfo();
}

void MainCode_Gameplay::update() {
    m_PlayerInput.Update();
}

void MainCode_Gameplay::onPointerDown() {
    IsShotTouching = true;
}

void MainCode_Gameplay::SpawnPlayer() {
    TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    const CharacterData* data =
        catalog ? catalog->GetCharacterData(TheEnumManager::KIND_OF_CHARACTER::character) : nullptr;
    // A missing catalog, missing data, an empty path or an unknown template all end up as a null
    // tmpl, so the one check below covers them. The battle then goes on without a player.
    auto path = data ? data->GetPrefab(random()) : std::nullopt;
    const Template* tmpl = path ? engine().resources().findTemplate(*path) : nullptr;
    if (!tmpl) {
        logLine("MainCode_Gameplay: no player template");
        return;
    }
    engine().instantiate(*tmpl, GameMath::MAIN_CHARACTER_POS, 0.0f);
}

// Picks the background by the tens digit: level 25 gives 2, level 123 also gives 2 and level 100
// gives 0. Levels up to 10 use 0, which also ensures that the digit before the last exists when it
// is read.
int MainCode_Gameplay::BackgroundIndexForLevel(int level) {
    if (level <= 10) return 0;
    const std::string digits = std::to_string(level);
    logLine("BG: " + digits.substr(0, 1));
    return digits[digits.size() - 2] - '0';
}

void MainCode_Gameplay::LoadBg() {
    _indexOfBg = BackgroundIndexForLevel(CurrentLevel());
    Resources& res = engine().resources();
    // Two spellings are tried in turn: index 2 looks for "Bgs/bg_2" first and then for
    // "Bgs/bg_02".
    objCURRENG_BG = res.findTemplate(kBgTemplatePrefix + std::to_string(_indexOfBg));
    if (!objCURRENG_BG) objCURRENG_BG = res.findTemplate(kBgFallbackPrefix + std::to_string(_indexOfBg));
    if (!objCURRENG_BG) {
        logLine("MainCode_Gameplay: no background " + std::to_string(_indexOfBg));
        return;
    }
    engine().instantiate(*objCURRENG_BG);
}

void MainCode_Gameplay::LoadLevel(int _indexLevel) {
    Preferences& prefs = engine().prefs();
    // The stored preference limits this report to the first time level 1 is ever loaded; later
    // loads find 1 there and skip it.
    if (_indexLevel == 1 && prefs.getInt(kFirstEnterGame, 0) == 0) {
        Report(GameActionType::FIRST_ENTER_SCENE, "");
        prefs.setInt(kFirstEnterGame, 1);
    }
    Resources& res = engine().resources();
    const Template* layout = nullptr;
    // Only the campaign looks for a layout of its own per level. Other modes, and campaign levels
    // without one, share the default layout.
    if (PlayerRecordHost::Record().eGAME_MODE == TheEnumManager::GAME_MODE::campain)
        layout = res.findTemplate(kLevelTemplatePrefix + std::to_string(_indexLevel));
    if (!layout) layout = res.findTemplate(kDefaultLevelTemplate);
    if (!layout) {
        logLine("MainCode_Gameplay: no level layout");
        return;
    }
    engine().instantiate(*layout);
}

void MainCode_Gameplay::SetScore(TheEnumManager::SCORE _score) {
    TheLevel* level = TheLevel::Instance.get();
    if (!level) return;
    // The enum's numeric value is the number of points. The total lives in TheLevel, so without a
    // level nothing is counted or shown.
    level->iPlayerScore += static_cast<int>(_score);
    if (Text* score = txtScore.get()) {
        score->setText(tr("score", level->iPlayerScore));
        Replay(&score->gameObject());
    }
}

void MainCode_Gameplay::ShowHeadshotLable() {
    Replay(objHeadshot.get());
}

void MainCode_Gameplay::SetTextDamage(int _damage, Vec2 _posOfEffect) {
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance.get();
    auto* pool = pools ? pools->GetObjectPooling(TheEnumManager::POOL::effect_text_score) : nullptr;
    GameObject* obj = pool ? pool->GetObject() : nullptr;
    if (!obj) return;
    // The random offset of up to one unit keeps the numbers of quick hits in the same place from
    // covering each other. The position is set before the object is activated, so it appears where
    // it belongs.
    obj->transform().setPosition(_posOfEffect + random().insideUnitCircle());
    obj->setActive(true);
    if (TextScore* text = obj->getComponent<TextScore>()) text->ShowText("-" + std::to_string(_damage));
}

void MainCode_Gameplay::SetButton(Button* _bu) {
    // Only the pause button is handled; a null or any other button is ignored without a sound.
    if (!_bu || _bu != buPause.get()) return;
    TheSoundManager::PlaySound(TheSoundManager::SOUND::ui_click_next);
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(POP_UP::pause);
}

void MainCode_Gameplay::HandleShowPopup() {
    // Scaled game time stands still while a popup is open; HandleHidePopup starts it again.
    time().setTimeScale(0.0f);
}

void MainCode_Gameplay::HandleHidePopup() {
    TheUiManager* ui = TheUiManager::Instance.get();
    // With popups stacked, closing one must not resume the battle while another is still showing.
    if (ui && ui->isShowing()) return;
    time().setTimeScale(1.0f);
}

void MainCode_Gameplay::HandleUpdateInfo() {}

// Refreshes the player's three bars from its current values. The shield and hat maxima come from
// their data records: a defense of 30 out of 40 fills 0.75 and reads "30/40".
void MainCode_Gameplay::HandlePlayerHealth() {
    Character* p = Character::Instance.get();
    if (!p) return;
    m_HpBar.SetFillmount(p->FACTOR_HP());
    m_HpBar.SetText(std::to_string(p->CURRENT_HP()) + "/" + std::to_string(p->ORIGINAL_HP()));
    if (const ShieldData* shield = p->SHIELD) {
        const int full = shield->iConfig_BaseDefense;
        // A maximum of 0 is caught here, as it would otherwise divide by zero; the bar is then
        // shown empty.
        m_ShieldBar.SetFillmount(full != 0 ? static_cast<float>(p->DEFENSE_SHIELD) / static_cast<float>(full)
                                           : 0.0f);
        m_ShieldBar.SetText(std::to_string(p->DEFENSE_SHIELD) + "/" + std::to_string(full));
    } else {
        m_ShieldBar.SetFillmount(0.0f);
        m_ShieldBar.SetText("0");
    }
    if (const HatData* hat = p->HAT) {
        const int full = hat->iConfig_Headshot;
        m_HatBar.SetFillmount(full != 0 ? static_cast<float>(p->DEFENSE_HAT) / static_cast<float>(full)
                                        : 0.0f);
        m_HatBar.SetText(std::to_string(p->DEFENSE_HAT) + "/" + std::to_string(full));
    } else {
        m_HatBar.SetFillmount(0.0f);
        m_HatBar.SetText("0");
    }
}

void MainCode_Gameplay::HandleLevelLoadDone() {
    if (Text* level = txtLevel.get()) level->setText(tr("level", CurrentLevel()));
    // The enemy bar starts each loaded level empty.
    m_EnemyBar.SetFillmount(0.0f);
}

void MainCode_Gameplay::Report(GameActionType type, const std::string& details) {
    VuvuriManager::Get(engine()).submitGameActionType(PlayerRecordHost::Record().uid, type, details);
}

void MainCode_Gameplay::HandleGameOver() {
    Report(GameActionType::SCENE_FAIL, std::to_string(CurrentLevel()));
    // The status works as a latch: once it is gameover, further calls return here and don't open
    // the popup again.
    if (GAME_MANAGER.IsCurrent(GAME_STATUS::gameover)) return;
    GAME_MANAGER.SetStatus(GAME_STATUS::gameover);
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(POP_UP::gameover, kGameOverPopupDelay);
}

void MainCode_Gameplay::HandleGameWin() {
    Preferences& prefs = engine().prefs();
    const int level = CurrentLevel();
    // Reported once only: the preference remembers that level 1 has been passed, so winning it
    // again skips this.
    if (prefs.getInt(kFirstPassScene, 0) == 0 && level == 1) {
        Report(GameActionType::FIRST_PASS_SCENE, "1");
        prefs.setInt(kFirstPassScene, 1);
    }
    Report(GameActionType::SCENE_SUCCESS, std::to_string(level));
    if (GAME_MANAGER.IsCurrent(GAME_STATUS::victory)) return;
    // Set before the coroutine starts, so a second win event returns above and no second wait runs
    // alongside the first.
    GAME_MANAGER.SetStatus(GAME_STATUS::victory);
    startCoroutine(IeWaitToShowWin());
}

// Holds back the victory popup until no arrow is alive, because one in flight can still kill the
// player. It waits kFirstArrowCheck first, then asks again every kArrowCheckInterval.
Routine MainCode_Gameplay::IeWaitToShowWin() {
    logLine("Set win");
    co_await WaitForSeconds{kFirstArrowCheck};
    // Instance is tested on each pass, as the level may go away during a wait; the loop then
    // simply ends.
    while (TheLevel::Instance && TheLevel::Instance->CheckArrowAlive()) {
        logLine("Arrow alive");
        co_await WaitForSeconds{kArrowCheckInterval};
    }
    Character* player = Character::Instance.get();
    // The player is judged only now, after the last arrow. The status is still victory if no loss
    // came in meanwhile, so HandleGameOver gets past its check, overwrites it and shows the loss.
    if (player && !player->isDie()) {
        logLine("GAME WIN");
        if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(POP_UP::victory, kWinPopupDelay);
    } else {
        // An enemy projectile still in flight killed the player: the loss stands.
        HandleGameOver();
    }
}

// The old player is given up for destruction before a fresh one is spawned at the standard spot,
// so the dead fighter doesn't stay beside its successor.
void MainCode_Gameplay::ContinueGame() {
    if (Character* dead = Character::Instance.get()) engine().destroy(&dead->gameObject());
    SpawnPlayer();
    // Leaving gameover matters here: with the old status in place, the next death would stop at
    // the check in HandleGameOver and bring up no popup.
    GAME_MANAGER.SetStatus(GAME_STATUS::playing);
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->HidePopup(POP_UP::gameover);
}
