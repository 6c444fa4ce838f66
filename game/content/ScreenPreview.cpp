#include "game/content/ScreenPreview.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/TheAdsManager.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheLevel.h"
#include "game/data/TheDataManager.h"
#include "game/ui/TheUiManager.h"
#include "game/ui/VideoReward.h"

namespace {
// Real seconds after the login, so the first wave is in the field and the ads have loaded.
constexpr double kSettle = 2.5;
}  // namespace

const std::vector<std::string>& ScreenPreview::Names() {
    static const std::vector<std::string> names{"victory", "gameover", "video", "interstitial",
                                                "video_reward"};
    return names;
}

void ScreenPreview::update() {
    if (bDone) return;
    TheDataManager* data = TheDataManager::Instance.get();
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!data || !data->canSave || !ui) return;
    // The board belongs to the menu, where the game starts; the rest show over a battle.
    if (strName != "video_reward" && (!MainCode_Gameplay::Instance || !TheLevel::Instance)) {
        if (!bBattleAsked && !ui->bLoadingScene) {
            bBattleAsked = true;
            ui->LoadScene(TheUiManager::SCENE::Gameplay);
        }
        return;
    }
    // The first level's tutorial would hold the field (and the ads' start-up) under it.
    if (ui->isShowing(TheUiManager::POP_UP::tutorial)) ui->HidePopup(TheUiManager::POP_UP::tutorial);
    const double now = time().realtimeAsDouble();
    if (dReadyAt < 0.0) dReadyAt = now + kSettle;
    TheAdsManager* ads = TheAdsManager::Instance.get();
    if (now < dReadyAt || !ads || !ads->isReadyRewardedVideoAd()) return;
    bDone = true;
    Open();
}

void ScreenPreview::Open() {
    TheUiManager* ui = TheUiManager::Instance.get();
    TheAdsManager* ads = TheAdsManager::Instance.get();
    if (!ui || !ads) return;
    using POP_UP = TheUiManager::POP_UP;
    nock::logLine("preview: " + strName);
    if (strName == "victory") {
        TheLevel::Instance->iPlayerScore = PlayerRecordHost::Record().HIGH_SCORE() + 2600;
        ui->ShowPopup(POP_UP::victory);
    } else if (strName == "gameover") {
        ui->ShowPopup(POP_UP::gameover);
    } else if (strName == "video") {
        ui->ShowPopup(POP_UP::gameover);
        ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::continue_game);
    } else if (strName == "interstitial") {
        ads->ShowFullAds();
    } else if (strName == "video_reward") {
        ui->ShowPopup(POP_UP::video_reward);
        if (auto* board = ui->LIST_POP_UP[static_cast<std::size_t>(POP_UP::video_reward)]
                              .objPopup->getComponent<VideoReward>())
            board->SetUp();
    }
}
