#pragma once
// The game's popup canvas, the ad screen and the three ad managers in one engine, with a logged-in
// player whose saves are counted. Ad reports show in the log as the request lines of HttpHelper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/CsjAdsManager.h"
#include "game/ads/HMSCoreController.h"
#include "game/ads/TheAdsManager.h"
#include "game/content/scenes/AdOverlays.h"
#include "game/content/scenes/PopupCanvas.h"
#include "game/core/TheEventManager.h"
#include "game/data/HttpHelper.h"
#include "game/data/TheDataManager.h"
#include "game/ui/Note.h"
#include "game/ui/TheUiManager.h"
#include "game/ui/VideoReward.h"

namespace ads_test {

using POP_UP = TheUiManager::POP_UP;
using REWARED_VIDEO = TheAdsManager::REWARED_VIDEO;

constexpr float kLoad = 0.2f;

struct Counter {
    int posts = 0;
    void Hit() { ++posts; }
};

// The data manager stays inactive: its login never starts, the test plays the logged-in player.
struct OfflineData : PlayerRecordHost {
    TheDataManager* data = nullptr;
    int saves = 0;
    ThePlayerData& PlayerRecord() override { return data->THE_DATA_PLAYER; }
    void SaveDataPlayer() override { ++saves; }
};

class AdsWorld : public ::testing::Test {
  protected:
    // `videoSeconds` is the stand-in video's length.
    void Build(float videoSeconds) {
        TheEventManager::ClearAll();
        saved_ = AdsSettings::Active();
        AdsSettings& s = AdsSettings::Active();
        s.bShowAdsA = true;
        s.bShowAdsC = true;
        s.fLoadSeconds = kLoad;
        s.fVideoSeconds = videoSeconds;
        s.strInterstitialSlotB = "test-interstitial";
        s.strRewardSlotB = "test-reward";
        HttpHelper::baseUrl = "http://127.0.0.1:9/none";
        VideoReward::iIndex = 1;

        nock::GameObject* holder = engine.createObject("TheDataManager");
        holder->setActive(false);
        holder->dontDestroyOnLoad();
        data = holder->addComponent<TheDataManager>();
        TheDataManager::Instance.claim(*data);
        data->canSave = true;
        data->THE_DATA_PLAYER.uid = "player-1";
        host.data = data;
        PlayerRecordHost::Bind(&host);

        ui = CreatePopupCanvas(engine)->getComponent<TheUiManager>();
        screen = CreateAdOverlays(engine)->getComponent<AdOverlays>();
        ads = engine.createObject("TheAdsManager")->addComponent<TheAdsManager>();
        csj = engine.createObject("CsjAdsManager")->addComponent<CsjAdsManager>();
        updates.posts = 0;
        TheEventManager::OnUpdateInfo.add(&updates, &Counter::Hit);
        TheEventManager::OnX2Coin.add(&x2, &Counter::Hit);
    }
    void TearDown() override {
        PlayerRecordHost::Bind(nullptr);
        TheEventManager::ClearAll();
        AdsSettings::Active() = saved_;
    }

    void Step(float seconds) {
        const int ticks = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < ticks; ++i) engine.step();
    }
    // Past the coordinator's start-up and the networks' first load.
    void StartUp() { Step(TheAdsManager::kInitDelay + kLoad + 0.1f); }

    bool VideoShowing() const { return screen->objVideo->activeSelf(); }
    bool CardShowing() const { return screen->objCard->activeSelf(); }
    void CloseAd() {
        nock::Button* close = screen->CloseButton();
        ASSERT_NE(close, nullptr);
        close->click();
    }
    // Requests a video, lets it load and play to its end, closes it and waits for the note.
    void WatchToTheEnd(REWARED_VIDEO kind) {
        ads->WatchRewardedVideo(kind);
        Step(kLoad + 0.05f);
        ASSERT_TRUE(VideoShowing());
        Step(AdsSettings::Active().fVideoSeconds + 0.05f);
        CloseAd();
        Step(TheAdsManager::kRewardNoteDelay + 0.05f);
    }
    Note* TheNote() const { return Note::Instance.get(); }

    // The ad action codes reported so far, in order.
    std::vector<int> Reports() const {
        std::vector<int> types;
        for (const std::string& line : log.lines()) {
            if (line.find("methodName==/api/ad/add") == std::string::npos) continue;
            const auto at = line.find("\"type\":");
            if (at != std::string::npos) types.push_back(std::stoi(line.substr(at + 7)));
        }
        return types;
    }

    nock::LogCapture log;
    nock::Engine engine;
    OfflineData host;
    TheDataManager* data = nullptr;
    TheUiManager* ui = nullptr;
    AdOverlays* screen = nullptr;
    TheAdsManager* ads = nullptr;
    CsjAdsManager* csj = nullptr;
    Counter updates, x2;

  private:
    AdsSettings saved_;
};

}  // namespace ads_test
