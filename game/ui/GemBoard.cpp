/*
 * Keeps a label equal to the record's iCoin, on enable and on each OnUpdateInfo event while
 * enabled, and opens the shop popup on a press.
 */
#include "game/ui/GemBoard.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/TheSoundManager.h"
#include "game/core/TheEventManager.h"
#include "game/data/PlayerRecordHost.h"
#include "game/ui/TheUiManager.h"

void GemBoard::awake() {
    if (nock::Button* button = buThis.get()) {
        // The listener holds a Ref and tests it on each press, so it does not rely on the board
        // still existing.
        nock::Ref<GemBoard> self(this);
        button->onClick().addListener([self] {
            if (GemBoard* board = self.get()) board->CallShop();
        });
    }
}

void GemBoard::onEnable() {
    // Updates raised while the board was disabled did not reach it, so the label is read afresh.
    HandleUpdateInfo();
    TheEventManager::OnUpdateInfo.add(this, &GemBoard::HandleUpdateInfo);
}

void GemBoard::onDisable() {
    TheEventManager::OnUpdateInfo.remove(this, &GemBoard::HandleUpdateInfo);
}

void GemBoard::CallShop() {
    TheSoundManager::PlaySound(TheSoundManager::SOUND::ui_click_next);
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(TheUiManager::POP_UP::shop);
}

void GemBoard::HandleUpdateInfo() {
    if (nock::Text* text = txtValue.get()) text->setText(std::to_string(PlayerRecordHost::Record().iCoin));
}
