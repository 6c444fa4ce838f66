/*
 * Runs the menu scene. start wires the panels and buttons, shows the record's numbers and holds
 * the battle buttons back while the login is pending. update polls for the answer; when it comes,
 * SetPlayReady opens the buttons, refreshes the levels and may show the fresh-start note. While
 * the component is enabled, each OnUpdateInfo event recomputes the displayed stats from the record
 * and the item catalogue. StartBattle checks the ready flag once more before it sets the game mode
 * and loads the battle.
 */
#include "game/ui/MainCode_Menu.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/TheAdsManager.h"
#include "game/audio/MusicManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/core/TheEventManager.h"
#include "game/data/CharacterData.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/Texts.h"
#include "game/data/TheDataManager.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WeaponData.h"
#include "game/data/WearableData.h"
#include "game/ui/CharacterInMenu.h"
#include "game/ui/Labels.h"
#include "game/ui/Note.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

using namespace nock;
using SOUND = TheSoundManager::SOUND;
using POP_UP = TheUiManager::POP_UP;

namespace {

Camera* FindSceneCamera(Engine& engine, std::string_view name) {
    // Only root objects are searched. One already marked for destruction can still be listed under
    // the same name, and its camera must not be handed to the popup canvas.
    for (GameObject* root : engine.roots())
        if (root->name() == name && !root->isDestroyPending())
            if (Camera* cam = root->getComponent<Camera>()) return cam;
    return nullptr;
}

}  // namespace

bool MainCode_Menu::LoginAnswered() {
    const TheDataManager* data = TheDataManager::Instance.get();
    return !data || data->bLoginAnswered;
}

void MainCode_Menu::awake() {
    Instance.claim(*this);
    // The ad's readiness is polled, so the free-coin button can lag behind it by up to
    // kWatchAdCheckRate.
    invokeRepeating("ShowButtonWatchAd", 0.0f, kWatchAdCheckRate, [this] { ShowButtonWatchAd(); });
}

void MainCode_Menu::onDestroy() {
    Instance.release(*this);
}

void MainCode_Menu::onEnable() {
    TheEventManager::OnUpdateInfo.add(this, &MainCode_Menu::HandleOnUpdateInfo);
}

void MainCode_Menu::onDisable() {
    TheEventManager::OnUpdateInfo.remove(this, &MainCode_Menu::HandleOnUpdateInfo);
}

void MainCode_Menu::start() {
    if (TheUiManager* ui = TheUiManager::Instance.get())
        ui->SetCameraForPopupCanvas(FindSceneCamera(engine(), kMainCameraName));
    // Set before Init, so the callback is in place when the panels are set up. It switches the
    // figure and the stat block together.
    m_PanelManager.ShowPlayerInfo = [this](bool on) {
        if (CharacterInMenu* figure = m_MainCharacter.get()) figure->Active(on);
        ShowPlayerInfo(on);
    };
    m_PanelManager.Init();
    m_OutfitPanel.Init();
    // Until this delayed call runs, the weapon, shield and hat lists have no rows and their
    // sub-tab buttons have no listeners from the panel manager.
    invoke("Init", kInitDelay, [this] { Init(); });
    BindButtons(*this, {buPlayMode_Campain, buPlayMode_Nightmare, buVideoReward, buSetting, buFreeCoin});
    ShowLevels();
    // When the login has already been answered, the buttons open here and update has nothing left
    // to do.
    SetPlayReady(LoginAnswered());
    // Fills the stat labels through HandleOnUpdateInfo, which onEnable subscribes; start does not
    // call it directly.
    TheEventManager::PostGameEvent_OnUpdateInfo();
    const TheDataManager* data = TheDataManager::Instance.get();
    if (GameObject* test = objTextTest.get())
        test->setActive(data && data->eMode != TheDataManager::MODE::Release);
}

void MainCode_Menu::update() {
    // The flag stays true once set, so SetPlayReady(true) and its notice run once, not on every
    // frame.
    if (!bPlayReady && LoginAnswered()) SetPlayReady(true);
}

void MainCode_Menu::Init() {
    m_ItemPanelManager.Init();
    if (MusicManager* music = MusicManager::Instance.get()) music->Play();
}

void MainCode_Menu::ShowLevels() {
    const ThePlayerData& record = PlayerRecordHost::Record();
    // The label shows one less than the stored level: a stored 4 reads as level 3.
    SetLabel(txtCampaint_CurrentLevel, tr("level", record.iCampaint_CurrentLevel - 1));
    SetLabel(txtCampaint_HighScore, tr("menu.high_score", record.iCampaint_HighScore));
    SetLabel(txtNightmare_CurrentLevel, tr("level", record.iNightmare_CurrentLevel - 1));
    SetLabel(txtNightmare_HighScore, tr("menu.high_score", record.iNightmare_HighScore));
}

void MainCode_Menu::SetPlayReady(bool ready) {
    bPlayReady = ready;
    for (const Ref<Button>* ref : {&buPlayMode_Campain, &buPlayMode_Nightmare})
        if (Button* b = ref->get()) b->setInteractable(ready);
    if (Text* note = txtLoginNote.get()) note->gameObject().setActive(!ready);
    // The record the server sent is the one to show.
    if (!ready) return;
    ShowLevels();
    ShowFreshStartNotice();
}

void MainCode_Menu::ShowFreshStartNotice() {
    TheDataManager* data = TheDataManager::Instance.get();
    TheUiManager* ui = TheUiManager::Instance.get();
    // The notice is taken last: without a UI manager the condition stops earlier, and the notice
    // is not used up unseen.
    if (!data || !ui || !data->TakeFreshStartNotice()) return;
    ui->ShowPopup(TheUiManager::POP_UP::note);
    Note::SetNote(Note::kFreshStart);
}

void MainCode_Menu::SetButton(Button* button) {
    if (!button) return;
    if (button == buPlayMode_Campain.get()) {
        StartBattle(false);
    } else if (button == buPlayMode_Nightmare.get()) {
        StartBattle(true);
    } else if (button == buVideoReward.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(POP_UP::video_reward);
    } else if (button == buSetting.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(POP_UP::setting);
    } else if (button == buFreeCoin.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        if (TheAdsManager* ads = TheAdsManager::Instance.get())
            ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::free_gem);
    }
}

void MainCode_Menu::StartBattle(bool nightmare) {
    TheUiManager* ui = TheUiManager::Instance.get();
    // Before the login has answered the record is the default one; during a scene change a
    // second tap must not switch the mode of the battle already on its way.
    if (!bPlayReady || !ui || ui->bLoadingScene) return;
    TheSoundManager::PlaySound(SOUND::ui_start_battle);
    // The mode is written to the record before the scene load is requested, so the battle scene
    // can find it there.
    PlayerRecordHost::Record().eGAME_MODE =
        nightmare ? TheEnumManager::GAME_MODE::nightmare : TheEnumManager::GAME_MODE::campain;
    ui->LoadScene(TheUiManager::SCENE::Gameplay);
}

void MainCode_Menu::ShowButtonWatchAd() {
    Button* button = buFreeCoin.get();
    if (!button) return;
    const TheAdsManager* ads = TheAdsManager::Instance.get();
    button->gameObject().setActive(ads && ads->isReadyRewardedVideoAd());
}

void MainCode_Menu::ShowPlayerInfo(bool active) {
    Text* hp = txtPlayer_Hp.get();
    // Switches the parent of the HP label, so everything else under that parent goes with it.
    // Without a label or a parent nothing happens.
    if (Transform* block = hp ? hp->transform().parent() : nullptr) block->gameObject().setActive(active);
}

void MainCode_Menu::HandleOnUpdateInfo() {
    ShowLevels();
    // Zeros go in first, so a slot with no catalogue entry shows 0 and not the number of the item
    // worn before.
    SetLabel(txtPlayer_Shield, "0");
    SetLabel(txtPlayer_Hat, "0");
    SetLabel(txtPlayer_Damage, "0");
    const TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    if (!catalog) return SetLabel(txtPlayer_Hp, "0");
    const ThePlayerData& record = PlayerRecordHost::Record();
    const WeaponData* weapon = catalog->GetWeapon(record.WEAPON_IN_USE);
    const ShieldData* shield = catalog->GetShield(record.SHIELD_IN_USE);
    const HatData* hat = catalog->GetHat(record.HAT_N_USE);
    const ArmorData* armor = catalog->GetArmor(record.CURRENT_ARMOR);
    const int baseDamage = weapon ? weapon->DAMAGE_FOR_CHARACTER() : 0;

    if (weapon) SetLabel(txtPlayer_Damage, std::to_string(baseDamage));
    if (shield) SetLabel(txtPlayer_Shield, std::to_string(shield->iConfig_BaseDefense));
    const CharacterData* player = catalog->GetCharacterData(TheEnumManager::KIND_OF_CHARACTER::character);
    int hp = player ? player->BASE_HP() : 0;
    if (hat) {
        SetLabel(txtPlayer_Hat, std::to_string(hat->iConfig_Headshot));
        // The hat's percentage applies to the base HP alone, as the armour is added later. The
        // cast drops the fraction: 25 percent of 150 is 37.5, which adds 37 and gives 187.
        hp += static_cast<int>(static_cast<float>(hat->iConfig_HpExtral) / 100.0f * static_cast<float>(hp));
    }
    if (armor) {
        int a = armor->iConfig_HP;
        // The shield raises only the armour's own HP, so without armour it adds none. An armour of
        // 50 with a shield extra of 20 gives 60, and 187 becomes 247.
        if (shield) a += shield->iConfig_HpArmorExtral * a / 100;
        hp += a;
        // Replaces the plain weapon damage set above. Multiplying before the integer division
        // matters: an extra of 15 on a base of 30 is 450 / 100 = 4, so 34 shows, while dividing
        // first would add 0.
        SetLabel(txtPlayer_Damage,
                 std::to_string(baseDamage + armor->iConfig_DamageExtral * baseDamage / 100));
    }
    SetLabel(txtPlayer_Hp, std::to_string(hp));
}
