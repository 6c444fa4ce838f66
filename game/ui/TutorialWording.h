#pragma once
// The tutorial card's how-to, worded for the hand on the controls: the finger-and-mouse text
// for touch and mouse, its keyboard and game-controller variants for those. Chosen each time
// the card opens, from the device the player touched last.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/Texts.h"

namespace nock {
class Text;
}

class TutorialWording : public nock::Component {
  public:
    static constexpr TextKey kPointer{"tutorial.pointer"};
    static constexpr TextKey kKeyboard{"tutorial.keyboard"};
    static constexpr TextKey kGamepad{"tutorial.gamepad"};

    nock::Ref<nock::Text> txtHowTo;

    // The text for a device (nock::InputDevice as int).
    static const std::string& TextFor(int device);
    void onEnable() override;
};
