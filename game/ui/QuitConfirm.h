#pragma once
// "Leave the game?" - asked when Escape is pressed on the bare menu. Not one of the popup
// manager's kinds: it belongs to the desktop build, lives on the popup canvas beside them and
// never stops game time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Button;
}

class QuitConfirm : public nock::Component {
  public:
    static constexpr const char* kObjectName = "quit_confirm";

    nock::Ref<nock::Button> buQuit, buBack;

    void awake() override;
    void Show();  // on top of everything on the canvas
    void Hide();
    bool IsShowing() const;
    void SetButton(nock::Button* button);
};
