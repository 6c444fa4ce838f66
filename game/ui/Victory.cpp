/*
 * Settles the whole result in onEnable and then lets a coroutine play it back. The level, coins
 * and best score are changed and saved before the first animation step, so the count only displays
 * values that are already booked. IeAnimation reads the gift and the old and new best from fields
 * filled in onEnable, and at its end unlocks the buttons. A press then goes through
 * LoadAfterVictory, while the reward video reports back through the OnX2Coin event.
 */
#include "game/ui/Victory.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/TheAdsManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/core/GameMath.h"
#include "game/core/TheEventManager.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/Texts.h"
#include "game/ui/BattleLink.h"
#include "game/ui/Labels.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

using SOUND = TheSoundManager::SOUND;
using nock::Color;

namespace {

void SetActive(nock::GameObject* obj, bool on) {
    if (obj) obj->setActive(on);
}

nock::Image* ImageOf(nock::Button* b) {
    return b ? b->gameObject().getComponent<nock::Image>() : nullptr;
}
nock::Text* LabelOf(nock::Button* b) {
    return b ? b->gameObject().getComponentInChildren<nock::Text>(true) : nullptr;
}

// Multiplies channel by channel: white leaves a colour as it is, and kGrey turns a red of 0.8 into
// 0.4 while its alpha of 1 keeps the transparency.
Color Times(Color c, Color k) {
    return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
}

}  // namespace

void Victory::awake() {
    BindButtons(*this, {buContinue, buWatchAds, buMenu});
    // These colours must be read before TintButtons first runs, because it computes each tint from
    // them and not from the current colour.
    if (nock::Image* i = ImageOf(buContinue.get())) colorContinueImage_ = i->color();
    if (nock::Image* i = ImageOf(buMenu.get())) colorMenuImage_ = i->color();
    if (nock::Text* t = LabelOf(buMenu.get())) colorMenuText_ = t->color();
}

void Victory::onEnable() {
    ThePlayerData& record = PlayerRecordHost::Record();
    record.AdvanceLevel();

    SetActive(objHighscoreIcon.get(), false);
    SetActive(objRay.get(), false);
    if (nock::Button* b = buWatchAds.get()) b->gameObject().setActive(false);
    // Read before the grey tint on the next line overwrites the label's colour; TintButtons(true)
    // puts this value back.
    if (nock::Text* t = LabelOf(buContinue.get())) m_ColorButtonText = t->color();
    TintButtons(false);
    bCanClickButton = false;

    TheEventManager::OnX2Coin.add(this, &Victory::HandleX2Giftcoin);
    TheSoundManager::PlaySound(SOUND::ui_show_popup);

    const BattleLevelLink* level = BattleLevelLink::Current();
    // Without a current battle the score counts as 0, which cannot beat a best score of 0 or more.
    const int score = level ? level->PlayerScore() : 0;
    iCoinGift = GameMath::CalcGiftcoin(score);
    record.AddCoins(iCoinGift);

    bNewHighscore = false;
    const int best = record.HIGH_SCORE();
    SetLabel(txtCoinGift, "");
    // The level was already advanced above, so the one just won is the current level minus 1.
    SetLabel(txtLevel, tr("level", record.CURRENT_LEVEL() - 1));
    SetLabel(txtBest, tr("victory.best", best));
    SetLabel(txtScore, tr("score", score));
    if (best < score) {
        // The old best has to be kept before the record is overwritten, since the animation needs
        // the difference.
        iOldHighscore = best;
        iNewHighscore = score;
        record.SetHIGH_SCORE(score);
        bNewHighscore = true;
    }
    PlayerRecordHost::Save();
    startCoroutine(IeAnimation());
}

void Victory::onDisable() {
    TheEventManager::OnX2Coin.remove(this, &Victory::HandleX2Giftcoin);
}

void Victory::TintButtons(bool ready) {
    const Color tint = ready ? Color{1, 1, 1, 1} : kGrey;
    if (nock::Image* i = ImageOf(buContinue.get())) i->setColor(Times(colorContinueImage_, tint));
    if (nock::Image* i = ImageOf(buMenu.get())) i->setColor(Times(colorMenuImage_, tint));
    if (nock::Text* t = LabelOf(buContinue.get())) t->setColor(ready ? m_ColorButtonText : kGrey);
    if (nock::Text* t = LabelOf(buMenu.get())) t->setColor(ready ? colorMenuText_ : kGrey);
}

// The waits add up in real time: a gift of 50 takes 0.5 + 20 * 0.08 + 0.8 = 2.9 seconds until the
// buttons wake. A new best with a gain of 57 puts another 0.5 + 1.0 + 10 * 0.08 = 2.3 seconds in
// front.
nock::Routine Victory::IeAnimation() {
    if (bNewHighscore) {
        co_await nock::WaitForSecondsRealtime{0.5f};
        SetActive(objHighscoreIcon.get(), true);
        TheSoundManager::PlaySound(SOUND::ui_highscore);
        co_await nock::WaitForSecondsRealtime{1.0f};
        const std::vector<int> gains = BestGainSteps(iNewHighscore - iOldHighscore);
        for (int shown : gains) {
            TheSoundManager::PlaySound(SOUND::ui_step_coin);
            SetLabel(txtBest, tr("victory.best", shown));
            co_await nock::WaitForSecondsRealtime{kStepSeconds};
        }
        SetLabel(txtBest, tr("victory.best", iNewHighscore));
    }
    co_await nock::WaitForSecondsRealtime{0.5f};

    const std::vector<int> coins = GiftSteps(iCoinGift);
    for (int shown : coins) {
        TheSoundManager::PlaySound(SOUND::ui_step_coin);
        SetLabel(txtCoinGift, "+" + std::to_string(shown));
        co_await nock::WaitForSecondsRealtime{kStepSeconds};
    }
    // The steps may stop short of the gift because of rounding, so the exact amount is written
    // last.
    SetLabel(txtCoinGift, "+" + std::to_string(iCoinGift));
    co_await nock::WaitForSecondsRealtime{0.8f};

    TheEventManager::PostGameEvent_OnUpdateInfo();
    if (nock::GameObject* anim = m_animatorPopup.get()) {
        anim->setActive(false);
        anim->setActive(true);
    }
    bCanClickButton = true;
    TintButtons(true);
    SetActive(objRay.get(), true);
    TheAdsManager* ads = TheAdsManager::Instance.get();
    if (nock::Button* b = buWatchAds.get()) b->gameObject().setActive(ads && ads->isReadyRewardedVideoAd());
    TheSoundManager::PlaySound(SOUND::sfx_coin);
    co_await nock::WaitForSecondsRealtime{0.2f};
    TheSoundManager::PlaySound(SOUND::ui_victory);
}

// A gain of 57 gives steps of 5 and the values 5, 10 and so on up to 50; the caller then writes
// the final best itself. A total of 0 or less gives an empty list.
std::vector<int> Victory::BestGainSteps(int total) {
    std::vector<int> shownAt;
    const int step = total / kBestSteps;
    int shown = 0;
    for (int i = 0; i < kBestSteps && shown < total; ++i) {
        shown += step;
        shownAt.push_back(shown);
    }
    return shownAt;
}

std::vector<int> Victory::GiftSteps(int gift) {
    std::vector<int> shownAt;
    // A gift of 7 counts 1 to 7 in seven steps; a gift of 50 makes twenty steps of 2 and ends at
    // 40. For a gift of 0 the check below avoids a division by zero and the list stays empty.
    const int steps = gift <= kCoinSteps ? gift : kCoinSteps;
    const int step = steps != 0 ? gift / steps : 0;
    int shown = 0;
    for (int i = 0; i < steps && shown < gift; ++i) {
        shown += step;
        shownAt.push_back(shown);
    }
    return shownAt;
}

void Victory::LoadAfterVictory(TheUiManager::SCENE scene) {
    TheUiManager* ui = TheUiManager::Instance.get();
    // A second press while the scene changes would ask for a second interstitial.
    if (ui && ui->bLoadingScene) return;
    TheSoundManager::PlaySound(SOUND::ui_click_next);
    if (ui) ui->LoadScene(scene);
    // The level has already moved on, so the first win followed by an interstitial is that of
    // level 3.
    if (PlayerRecordHost::Record().CURRENT_LEVEL() >= 4)
        if (TheAdsManager* ads = TheAdsManager::Instance.get()) ads->ShowFullAds();
}

void Victory::SetButton(nock::Button* button) {
    if (!button) return;
    if (button == buContinue.get()) {
        if (bCanClickButton) LoadAfterVictory(TheUiManager::SCENE::Gameplay);
    } else if (button == buMenu.get()) {
        if (bCanClickButton) LoadAfterVictory(TheUiManager::SCENE::Menu);
    } else if (button == buWatchAds.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        if (TheAdsManager* ads = TheAdsManager::Instance.get())
            ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::x2_giftcoin);
        button->gameObject().setActive(false);
    }
}

// The gift was paid once in onEnable, so adding it again doubles it: a gift of 30 is paid twice
// and the label shows +60.
void Victory::HandleX2Giftcoin() {
    PlayerRecordHost::Record().AddCoins(iCoinGift);
    TheSoundManager::PlaySound(SOUND::sfx_coin);
    SetLabel(txtCoinGift, "+" + std::to_string(2 * iCoinGift));
    TheEventManager::PostGameEvent_OnUpdateInfo();
}
