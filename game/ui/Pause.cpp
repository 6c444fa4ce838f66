/*
 * Stops the music whenever the dialog is enabled and sends each button to the UI manager. Back
 * starts the music again and hides the dialog. Settings and tutorial open their popups without
 * hiding this one, while menu and replay load a scene.
 */
#include "game/ui/Pause.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/audio/MusicManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

using SOUND = TheSoundManager::SOUND;
using POP_UP = TheUiManager::POP_UP;
using SCENE = TheUiManager::SCENE;

void Pause::awake() {
    BindButtons(*this, {buBack, buMenu, buSetting, buReplay, buTutorial});
}

void Pause::onEnable() {
    if (MusicManager* music = MusicManager::Instance.get()) music->Stop();
    // Checked on every opening, so the button follows whether the menu scene is registered at that
    // moment.
    ShowMenuButtonIfMenuExists(engine(), buMenu);
}

void Pause::SetButton(nock::Button* button) {
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!button || !ui) return;
    if (button == buBack.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_back);
        // This is the one branch that restarts the music; the others leave it stopped.
        if (MusicManager* music = MusicManager::Instance.get()) music->Play();
        ui->HidePopup(POP_UP::pause);
    } else if (button == buMenu.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        ui->LoadScene(SCENE::Menu);
    } else if (button == buSetting.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        ui->ShowPopup(POP_UP::setting);
    } else if (button == buReplay.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        ui->LoadScene(SCENE::Gameplay);
    } else if (button == buTutorial.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        ui->ShowPopup(POP_UP::tutorial);
    }
}
