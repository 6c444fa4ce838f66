#pragma once
// The victory screen: advances the level, pays the gift coins of the battle score and records a
// new best score. The counting animation and the video doubling come with the end screens.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Button;
class Text;
}  // namespace nock

class Victory : public nock::Component {
public:
    nock::Ref<nock::Button> buContinue, buWatchAds, buMenu;
    nock::Ref<nock::Text> txtLevel, txtScore, txtBest, txtCoinGift;
    int iCoinGift = 0;
    bool bNewHighscore = false;
    int iOldHighscore = 0;
    int iNewHighscore = 0;

    void awake() override;
    void onEnable() override;
    void SetButton(nock::Button* button);
};
