#pragma once
// The rating dialog, a three-step exchange: enjoying the game? then either a rating on the store
// or a feedback mail. Starts at the first step each time it opens.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Button;
class Text;
}  // namespace nock

class Rate : public nock::Component {
  public:
    enum class TYLE : int { EnjoyingThisGame = 0, WouldYouMindGivingUsSomeFeedback = 1, HowAboutARating = 2 };

    TYLE eTyle = TYLE::EnjoyingThisGame;
    nock::Ref<nock::Button> buYes, buNot;
    nock::Ref<nock::Text> txtContent;

    void awake() override;
    void onEnable() override;
    // The question and the two button labels of the current step.
    void ShowText();
    void ButtonYes();
    void ButtonNot();
};
