#pragma once
// The victory screen: advances the level, pays the gift coins of the battle score, records a new
// best score, counts both up in real time and then offers to double the gift by a video. The
// continue and menu buttons stay grey and do nothing until the count has ended.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/UiManagerEnums.h"

namespace nock {
class Button;
class GameObject;
class Text;
}  // namespace nock

class Victory : public nock::Component {
  public:
    static constexpr int kBestSteps = 10;
    static constexpr int kCoinSteps = 20;
    static constexpr float kStepSeconds = 0.08f;
    static constexpr nock::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

    nock::Ref<nock::Button> buContinue, buWatchAds, buMenu;
    nock::Ref<nock::Text> txtLevel, txtScore, txtBest, txtCoinGift;
    nock::Ref<nock::GameObject> m_animatorPopup, objRay, objHighscoreIcon;
    int iCoinGift = 0;
    bool bNewHighscore = false;
    int iOldHighscore = 0;
    int iNewHighscore = 0;
    bool bCanClickButton = false;
    nock::Color m_ColorButtonText{1, 1, 1, 1};

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void SetButton(nock::Button* button);
    void HandleX2Giftcoin();

    // The running values the count shows, step by step: the best-score gain (ten steps of a
    // tenth, rounded down, while below the gain) and the gift coins (at most twenty steps).
    static std::vector<int> BestGainSteps(int total);
    static std::vector<int> GiftSteps(int gift);

  private:
    nock::Routine IeAnimation();
    void TintButtons(bool ready);
    void LoadAfterVictory(TheUiManagerEnums::SCENE scene);

    // Our buttons are coloured panels: "white" is their own colour, grey tints it.
    nock::Color colorContinueImage_{1, 1, 1, 1};
    nock::Color colorMenuImage_{1, 1, 1, 1};
    nock::Color colorMenuText_{1, 1, 1, 1};
};
