/*
 * Keeps the gift buttons in step with the shared counter iIndex and the readiness of a rewarded
 * video. While the board is enabled, a repeating SetUp dims all four and lights the one whose turn
 * it is. A press is turned into a gift number and handed to ButtonWatchAds, which accepts only the
 * current one, asks for its video, moves the counter on and closes the board.
 */
#include "game/ui/VideoReward.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/TheAdsManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

using SOUND = TheSoundManager::SOUND;
using REWARED_VIDEO = TheAdsManager::REWARED_VIDEO;

namespace {

bool VideoReady() {
    TheAdsManager* ads = TheAdsManager::Instance.get();
    return ads && ads->isReadyRewardedVideoAd();
}

void Light(nock::Button* button, nock::Color tint, bool badge) {
    if (!button) return;
    if (auto* image = button->gameObject().getComponent<nock::Image>()) image->setColor(tint);
    if (nock::Transform* note = button->gameObject().transform().find(VideoReward::kBadgeName))
        note->gameObject().setActive(badge);
}

}  // namespace

void VideoReward::awake() {
    BindButtons(*this, {buClose, buWacthAds1, buWacthAds2, buWacthAds3, buWacthAds4});
}

void VideoReward::onEnable() {
    // Repeated because a video can become ready while the board is open; the button then lights
    // within about a second of game time. onDisable cancels it by the same name.
    invokeRepeating("SetUp", kFirstSetUp, kSetUpEvery, [this] { SetUp(); });
}

void VideoReward::onDisable() {
    cancelInvoke("SetUp");
}

// The order matters: position i holds gift i + 1, for lighting as well as for presses.
std::array<nock::Button*, VideoReward::kGifts> VideoReward::GiftButtons() const {
    return {buWacthAds1.get(), buWacthAds2.get(), buWacthAds3.get(), buWacthAds4.get()};
}

void VideoReward::SetUp() {
    const auto buttons = GiftButtons();
    for (nock::Button* b : buttons) Light(b, {0.8f, 0.8f, 0.8f, 0.8f}, false);
    // After the fourth gift iIndex is 5, so all buttons stay dim.
    if (!VideoReady() || iIndex < 1 || iIndex > kGifts) return;
    Light(buttons[static_cast<std::size_t>(iIndex - 1)], {1, 1, 1, 1}, true);
}

void VideoReward::SetButton(nock::Button* button) {
    // An unset gift button is null in the array too, so a null press must not reach the
    // comparison.
    if (!button) return;
    if (button == buClose.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        if (TheUiManager* ui = TheUiManager::Instance.get())
            ui->HidePopup(TheUiManager::POP_UP::video_reward);
        return;
    }
    const auto buttons = GiftButtons();
    for (int i = 0; i < kGifts; ++i) {
        if (button != buttons[static_cast<std::size_t>(i)]) continue;
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        ButtonWatchAds(i + 1);
        return;
    }
}

void VideoReward::ButtonWatchAds(int index) {
    if (!VideoReady() || index != iIndex) return;
    TheSoundManager::PlaySound(SOUND::ui_click_next);
    static constexpr REWARED_VIDEO kGiftKinds[kGifts] = {REWARED_VIDEO::gift_1, REWARED_VIDEO::gift_2,
                                                         REWARED_VIDEO::gift_3, REWARED_VIDEO::gift_4};
    if (VideoReady() && iIndex >= 1 && iIndex <= kGifts) {
        TheAdsManager::Instance->WatchRewardedVideo(kGiftKinds[iIndex - 1]);
        // Comes after the lookup: with iIndex 2 the video asked for is gift_2, and gift 3 is next.
        ++iIndex;
    }
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->HidePopup(TheUiManager::POP_UP::video_reward);
}
