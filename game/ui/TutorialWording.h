#pragma once
// The tutorial card's how-to, worded for the hand on the controls: the finger-and-mouse text
// for touch and mouse, its keyboard and game-controller variants for those. Chosen each time
// the card opens, from the device the player touched last.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Text;
}

class TutorialWording : public nock::Component {
  public:
    static constexpr const char* kPointer =
        "按住战场并拖动来瞄准：\n方向决定射击方向，距离决定力量。\n松开手指射出箭矢。\n射中头部一击必杀！";
    static constexpr const char* kKeyboard =
        "用方向键或 WASD "
        "瞄准：\n上下调整角度，左右调整力量。\n按空格或回车射箭，按住一秒以上射出双箭。\n数字键 1-4 "
        "使用道具。射中头部一击必杀！";
    static constexpr const char* kGamepad =
        "用左摇杆或十字键瞄准：\n上下调整角度，左右调整力量。\n扣右扳机射箭，按住一秒以上射出双箭。\nLB / RB "
        "/ X / Y "
        "使用道具。射中头部一击必杀！";

    nock::Ref<nock::Text> txtHowTo;

    // The text for a device (nock::InputDevice as int).
    static const char* TextFor(int device);
    void onEnable() override;
};
