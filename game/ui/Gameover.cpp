/*
 * Runs the screen of a lost battle. Each enable plays the defeat sound, stops the music and
 * decides whether the revive block shows. SetButton takes the presses and either asks for a
 * rewarded video or goes through Leave, which restarts the music and loads the chosen scene.
 * ContinueGame only opens the note for the continue; the battle is not resumed here.
 */
#include "game/ui/Gameover.h"

#include "engine/ui/Button.h"
#include "game/ads/TheAdsManager.h"
#include "game/audio/MusicManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/data/PlayerRecordHost.h"
#include "game/ui/BattleLink.h"
#include "game/ui/Note.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

using SOUND = TheSoundManager::SOUND;
using SCENE = TheUiManager::SCENE;

void Gameover::awake() {
    BindButtons(*this, {buWatched, buMenu, buReplay});
}

void Gameover::onEnable() {
    TheSoundManager::PlaySound(SOUND::ui_gameover);
    if (MusicManager* music = MusicManager::Instance.get()) music->Stop();
    TheAdsManager* ads = TheAdsManager::Instance.get();
    const BattleLevelLink* level = BattleLevelLink::Current();
    // Decided once per enable: a video that becomes ready later does not bring the block up while
    // the screen stays open.
    const bool revive = ads && ads->isReadyRewardedVideoAd() && level && level->EnemyAlive();
    if (nock::GameObject* obj = objRevive.get()) obj->setActive(revive);
}

void Gameover::SetButton(nock::Button* button) {
    if (!button) return;
    if (button == buWatched.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        if (TheAdsManager* ads = TheAdsManager::Instance.get())
            ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::continue_game);
    } else if (button == buReplay.get()) {
        Leave(SCENE::Gameplay);
    } else if (button == buMenu.get()) {
        Leave(SCENE::Menu);
    }
}

void Gameover::Leave(SCENE scene) {
    TheUiManager* ui = TheUiManager::Instance.get();
    // A second press while the scene changes would ask for a second interstitial.
    if (ui && ui->bLoadingScene) return;
    TheSoundManager::PlaySound(SOUND::ui_click_next);
    if (MusicManager* music = MusicManager::Instance.get()) music->Play();
    TheSoundManager::PlaySound(SOUND::ui_click_next);
    if (ui) ui->LoadScene(scene);
    // Interstitials begin at level 4: leaving at CURRENT_LEVEL 3 asks for none, at 4 for one,
    // after the scene load has been requested.
    if (PlayerRecordHost::Record().CURRENT_LEVEL() >= 4)
        if (TheAdsManager* ads = TheAdsManager::Instance.get()) ads->ShowFullAds();
}

void Gameover::ContinueGame() {
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(TheUiManager::POP_UP::note);
    Note::SetNote(std::string(toString(TheAdsManagerEnums::REWARED_VIDEO::continue_game)));
}
