/*
 * Plays the click sound and hides the tutorial popup when the close button is pressed; a null or
 * different button is ignored.
 */
#include "game/ui/Tutorial.h"

#include "engine/ui/Button.h"
#include "game/audio/TheSoundManager.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

void Tutorial::awake() {
    BindButtons(*this, {buClose});
}

void Tutorial::SetButton(nock::Button* button) {
    if (!button || button != buClose.get()) return;
    TheSoundManager::PlaySound(TheSoundManager::SOUND::ui_click_next);
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->HidePopup(TheUiManager::POP_UP::tutorial);
}
