#include "game/ui/Gameover.h"

#include "engine/ui/Button.h"
#include "game/audio/MusicManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/core/AdsEnums.h"
#include "game/ui/Note.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

using SOUND = TheSoundManager::SOUND;
using SCENE = TheUiManager::SCENE;

void Gameover::awake() { BindButtons(*this, {buWatched, buMenu, buReplay}); }

void Gameover::onEnable() {
    TheSoundManager::PlaySound(SOUND::ui_gameover);
    if (MusicManager* music = MusicManager::Instance.get()) music->Stop();
    // No rewarded video is ever ready yet, so there is no continue to offer.
    if (nock::GameObject* revive = objRevive.get()) revive->setActive(false);
    ShowMenuButtonIfMenuExists(engine(), buMenu);
}

void Gameover::SetButton(nock::Button* button) {
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!button || !ui) return;
    if (button == buWatched.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
    } else if (button == buReplay.get() || button == buMenu.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        if (MusicManager* music = MusicManager::Instance.get()) music->Play();
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        ui->LoadScene(button == buReplay.get() ? SCENE::Gameplay : SCENE::Menu);
    }
}

void Gameover::ContinueGame() {
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(TheUiManager::POP_UP::note);
    Note::SetNote(std::string(toString(TheAdsManagerEnums::REWARED_VIDEO::continue_game)));
}
