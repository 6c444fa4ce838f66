#include "game/ui/Shop.h"

#include "game/audio/TheSoundManager.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

void Shop::start() {
    BindButtons(*this, {buClose});
}

void Shop::SetButton(nock::Button* button) {
    if (!button || button != buClose.get()) return;
    TheSoundManager::PlaySound(TheSoundManager::SOUND::ui_click_back);
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->HidePopup(TheUiManager::POP_UP::shop);
}
