/*
 * Runs the shop popup's own two buttons and keeps the free-coin button in step with the ads
 * manager. A repeating check started in awake shows that button only while a rewarded video is
 * ready.
 */
#include "game/ui/Shop.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ads/TheAdsManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

void Shop::awake() {
    // The first check has no delay, later ones follow once a second, so readiness can lag by up to
    // that long.
    invokeRepeating("ShowButtonWatchAd", 0.0f, kWatchAdCheckRate, [this] { ShowButtonWatchAd(); });
}

void Shop::start() {
    BindButtons(*this, {buClose, buFreeCoin});
}

void Shop::SetButton(nock::Button* button) {
    if (!button) return;
    if (button == buClose.get()) {
        TheSoundManager::PlaySound(TheSoundManager::SOUND::ui_click_back);
        if (TheUiManager* ui = TheUiManager::Instance.get()) ui->HidePopup(TheUiManager::POP_UP::shop);
    } else if (button == buFreeCoin.get()) {
        TheSoundManager::PlaySound(TheSoundManager::SOUND::ui_click_next);
        if (TheAdsManager* ads = TheAdsManager::Instance.get())
            ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::free_gem);
    }
}

void Shop::ShowButtonWatchAd() {
    nock::Button* button = buFreeCoin.get();
    if (!button) return;
    const TheAdsManager* ads = TheAdsManager::Instance.get();
    // Without an ads manager the button is hidden too.
    button->gameObject().setActive(ads && ads->isReadyRewardedVideoAd());
}
