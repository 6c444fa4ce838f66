#include "game/ui/Victory.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/TheSoundManager.h"
#include "game/battle/TheLevel.h"
#include "game/core/GameMath.h"
#include "game/core/TheEventManager.h"
#include "game/data/PlayerRecordHost.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

using SOUND = TheSoundManager::SOUND;

namespace {
void SetLabel(const nock::Ref<nock::Text>& label, const std::string& text) {
    if (nock::Text* t = label.get()) t->setText(text);
}
}  // namespace

void Victory::awake() { BindButtons(*this, {buContinue, buWatchAds, buMenu}); }

void Victory::onEnable() {
    ThePlayerData& record = PlayerRecordHost::Record();
    record.AdvanceLevel();
    // Rewarded videos are not in the game yet: nothing to double the gift with.
    if (nock::Button* b = buWatchAds.get()) b->gameObject().setActive(false);
    ShowMenuButtonIfMenuExists(engine(), buMenu);
    TheSoundManager::PlaySound(SOUND::ui_show_popup);

    const int score = TheLevel::Instance ? TheLevel::Instance->iPlayerScore : 0;
    iCoinGift = GameMath::CalcGiftcoin(score);
    record.AddCoins(iCoinGift);

    bNewHighscore = false;
    const int best = record.HIGH_SCORE();
    SetLabel(txtLevel, "等级 " + std::to_string(record.CURRENT_LEVEL() - 1));
    SetLabel(txtBest, "最佳: " + std::to_string(best));
    SetLabel(txtScore, "得分: " + std::to_string(score));
    SetLabel(txtCoinGift, "+" + std::to_string(iCoinGift));
    if (best < score) {
        iOldHighscore = best;
        iNewHighscore = score;
        record.SetHIGH_SCORE(score);
        bNewHighscore = true;
        SetLabel(txtBest, "最佳: " + std::to_string(iNewHighscore));
    }
    PlayerRecordHost::Save();
    TheEventManager::PostGameEvent_OnUpdateInfo();
    TheSoundManager::PlaySound(SOUND::ui_victory);
}

void Victory::SetButton(nock::Button* button) {
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!button || !ui) return;
    if (button == buContinue.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        ui->LoadScene(TheUiManager::SCENE::Gameplay);
    } else if (button == buMenu.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        ui->LoadScene(TheUiManager::SCENE::Menu);
    }
}
