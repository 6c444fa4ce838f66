/*
 * Runs the game's ad flow: awake claims the instance, builds networks A and C on one clock and
 * schedules Init, and update moves that clock on so their loads can finish. Requests for a
 * rewarded video and their results are separated in time, and eRewaredVideo carries the reward
 * kind from one to the other. It therefore has to be set before a result can arrive. Results that
 * earn a reward end in one coroutine, which opens the note after a short delay.
 */
#include "game/ads/TheAdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdNote.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/CsjAdsManager.h"
#include "game/data/TheDataManager.h"

using local_ads::Timing;

void TheAdsManager::awake() {
    // When the claim fails nothing below runs, so the network pointers stay null and Init is not
    // scheduled.
    if (!claimPersistentInstance(Instance, *this)) return;
    const AdsSettings& s = AdsSettings::Active();
    bShowAdsA = s.bShowAdsA;
    bShowAdsC = s.bShowAdsC;
    bTestAdsA = s.bTestAdsA;
    // Brings the clock to the present before loads are queued, because After counts from now_,
    // which starts at 0. Thirty seconds into a session, a 1 s load queued on an unset clock would
    // be due at 1 and finish at the next Advance.
    clock_.Advance(time().realtimeAsDouble());
    const Timing timing{s.fLoadSeconds, s.fVideoSeconds};
    networkA_ = std::make_unique<local_ads::NetworkA>(clock_, timing);
    networkC_ = std::make_unique<local_ads::NetworkC>(clock_, timing);
    nock::logLine("TheAdsManager init");
    invoke("Init", kInitDelay, [this] { Init(); });
}

void TheAdsManager::onDestroy() {
    // An instance that did not get the slot must not release it for the one that holds it.
    if (Instance.get() == this) Instance.release(*this);
}

void TheAdsManager::update() {
    clock_.Advance(time().realtimeAsDouble());
}

bool TheAdsManager::IsDebug() const {
    TheDataManager* data = TheDataManager::Instance.get();
    return data && data->eMode == TheDataManager::MODE::Debug;
}

const std::string& TheAdsManager::RewardedSlotId() {
    return AdsSettings::Active().strRewardSlotB;
}
const std::string& TheAdsManager::InterstitialSlotId() {
    return AdsSettings::Active().strInterstitialSlotB;
}

void TheAdsManager::Init() {
    if (bIsInit) return;
    bIsInit = true;
    const TheDataManager* data = TheDataManager::Instance.get();
    const InfoGame info = data ? data->GAME_INFO : InfoGame{};
    if (bShowAdsA) {
        strTestDeviceA = info.strTestDevicesId;
        strAppIdA = info.strAdsA_IdPublisher;
        strBannerIdA = info.strAdsA_Id_Banner;
        strInterstitialIdA = info.strAdsA_Id_Interstitital;
        strRewardedVideoIdA = info.strAdsA_Id_VideoReward;
        // Has to come before the requests below: network A ignores a load made before it is
        // initialised, and that ad would stay unloaded.
        networkA_->Initialize(strAppIdA);
        RequestBanner();
        RequestInterstitial();
        m_RewardedVideoA = std::make_unique<local_ads::NetworkA::RewardBasedVideo>(*networkA_);
        RequestRewardedVideo();
        // Handlers may be attached after the loads are requested, because network A reads them
        // only in Show.
        m_RewardedVideoA->OnAdRewarded = [this] { HandleRewardBasedVideoRewarded(); };
        m_RewardedVideoA->OnAdClosed = [this] { HandleRewardBasedVideoClosed(); };
        // Relies on RequestInterstitial above having created the ad. Later requests carry this
        // handler over themselves.
        m_InterstitialAd->OnAdClosed = [this] { HandleOnAdClosed(); };
    }
    if (bShowAdsC) {
        strGameIdC = info.strAdsC;
        networkC_->Initialize(strGameIdC, false);
    }
}

void TheAdsManager::PostEvent_OnVideoAdsReady() {
    for (const auto& fn : OnVideoAdsReady)
        if (fn) fn();
}

// --- rewarded videos

bool TheAdsManager::isReadyRewardedVideoAd() const {
    if (IsDebug()) return false;
    if (isReadyRewardedVideo_A()) return true;
    return isReady_AdsC();
}

void TheAdsManager::WatchRewardedVideo(REWARED_VIDEO kind) {
    nock::logLine("WatchRewardedVideo");
    // Taps that arrive while a video is on its way or on screen ask for nothing more.
    CsjAdsManager& b = CsjAdsManager::Get(engine());
    if (b.bVideoRequested) {
        nock::logLine("WatchRewardedVideo: a video is already on its way");
        return;
    }
    // Plays nothing itself. With network C switched on, it starts the interstitial block and
    // records the kind that HandleShowResult reads later, so it precedes the load.
    ShowRewardedVideo_C(kind);
    // The callback may outlive this component, so it holds a Ref and does nothing once that yields
    // null.
    nock::Ref<TheAdsManager> self(this);
    b.LoadRewardAd(
        [self](bool done) {
            if (TheAdsManager* ads = self.get()) ads->HandleShowResult(done);
        },
        RewardedSlotId());
}

void TheAdsManager::HandleShowResult(bool) {
    startCoroutine(IeVideoAdsSeccefull(eRewaredVideo));
}

void TheAdsManager::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            startCoroutine(IeVideoAdsSeccefull(eRewaredVideo));
            break;
        case ShowResult::Skipped:
            nock::logLine("Video was skipped - Do NOT reward the player");
            break;
        case ShowResult::Failed:
            nock::logLine("Video failed to show");
            break;
    }
}

// The kind is passed by value, so a new request during the delay does not change which reward this
// note names.
nock::Routine TheAdsManager::IeVideoAdsSeccefull(REWARED_VIDEO kind) {
    co_await nock::WaitForSecondsRealtime{kRewardNoteDelay};
    // Without a recorded kind the note keeps its text; "Null" also keeps it from confirming
    // the previous reward a second time.
    AdNote::Open(std::string(toString(kind)));
}

void TheAdsManager::StartBlock() {
    bJustShowAsIn30s = true;
    startCoroutine(IeResetJustShowAd());
}

nock::Routine TheAdsManager::IeResetJustShowAd() {
    co_await _wait30s;
    bJustShowAsIn30s = false;
}

// --- interstitials

void TheAdsManager::ShowFullAds() {
    if (IsDebug() || bJustShowAsIn30s) return;
    CsjAdsManager::Get(engine()).LoadExpressInterstitialAd(InterstitialSlotId());
}

void TheAdsManager::ShowFullAdsOneTimeInGame() {
    if (bShowOneTime) return;
    // Set before the attempt, so the one chance is spent even if ShowFullAds holds back because of
    // debug mode or the block.
    bShowOneTime = true;
    ShowFullAds();
}

nock::Routine TheAdsManager::IEShowInterstitial(float delay) {
    co_await nock::WaitForSecondsRealtime{delay};
    // Readiness is tested now, after the delay, so an ad that finished loading in the meantime can
    // still show.
    ShowInterstitial();
}

// --- network A

local_ads::RequestA TheAdsManager::MakeRequestA() const {
    local_ads::RequestA request;
    if (bTestAdsA) request.testDevice = strTestDeviceA;
    return request;
}

void TheAdsManager::RequestBanner() {
    m_BannerView = std::make_unique<local_ads::NetworkA::Banner>(*networkA_);
    m_BannerView->LoadAd(MakeRequestA());
    // Also switches off a banner the screen may still show from a replaced view; the new one waits
    // for ShowBanner.
    m_BannerView->Hide();
}

void TheAdsManager::ShowBanner() {
    if (!bShowAdsA || isShowingBannger || !m_BannerView) return;
    m_BannerView->Show();
}

void TheAdsManager::HideBanner() {
    if (m_BannerView) m_BannerView->Hide();
    isShowingBannger = false;
}

void TheAdsManager::RequestInterstitial() {
    // The close handler is saved before the old ad is destroyed by the assignment below. On the
    // first request there is no old ad, so it starts empty and Init fills it in.
    auto closed = m_InterstitialAd ? m_InterstitialAd->OnAdClosed : std::function<void()>{};
    m_InterstitialAd = std::make_unique<local_ads::NetworkA::Interstitial>(*networkA_);
    m_InterstitialAd->OnAdClosed = std::move(closed);
    m_InterstitialAd->LoadAd(MakeRequestA());
}

void TheAdsManager::ShowInterstitial() {
    if (bShowAdsA && isReadyInterstitial_A()) m_InterstitialAd->Show();
}

void TheAdsManager::ShowInterstitiall(float delay) {
    startCoroutine(IEShowInterstitial(delay));
}

void TheAdsManager::RequestRewardedVideo() {
    // Reloads the same object, so its handlers stay attached, unlike the interstitial, which is
    // made anew for each request.
    if (m_RewardedVideoA) m_RewardedVideoA->LoadAd(MakeRequestA(), strRewardedVideoIdA);
}

bool TheAdsManager::isReadyInterstitial_A() const {
    return m_InterstitialAd && m_InterstitialAd->IsLoaded();
}

bool TheAdsManager::isReadyRewardedVideo_A() const {
    return bShowAdsA && m_RewardedVideoA && m_RewardedVideoA->IsLoaded();
}

void TheAdsManager::ShowRewardedVideo_A(REWARED_VIDEO kind) {
    StartBlock();
    // Recorded before Show, since HandleRewardBasedVideoRewarded reads it when the video
    // completes.
    eRewaredVideo = kind;
    if (m_RewardedVideoA) m_RewardedVideoA->Show();
}

void TheAdsManager::HandleOnAdClosed() {
    // Show has used up the loaded ad, so the next one is requested as soon as the card closes.
    RequestInterstitial();
}

void TheAdsManager::HandleRewardBasedVideoRewarded() {
    startCoroutine(IeVideoAdsSeccefull(eRewaredVideo));
}

void TheAdsManager::HandleRewardBasedVideoClosed() {
    // The close only fetches the next video; the reward comes through the separate completion
    // event, so closing early pays nothing.
    RequestRewardedVideo();
}

// --- network C

bool TheAdsManager::isReady_AdsC() const {
    return networkC_ && networkC_->IsReady();
}

void TheAdsManager::ShowAdsC() {
    if (bShowAdsC && networkC_) networkC_->Show();
}

void TheAdsManager::ShowRewardedVideo_C(REWARED_VIDEO kind) {
    if (!bShowAdsC) return;
    StartBlock();
    eRewaredVideo = kind;
}
