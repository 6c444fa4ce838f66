#pragma once
// The dimmer behind a popup's panel, and what the popup looks like under another one. A popup
// opened over another (the note over the game-over screen, the settings over the pause dialog)
// leaves the one below shown, so its buttons and state wait for the player's answer; but drawn
// under the top one's frame it would read as a second frame. So while a dimmed popup lies above,
// this popup draws its dimmer only: the scene darkens a step further and one frame stands out.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Graphic;
class Image;
}  // namespace nock

class PopupDim : public nock::Component {
  public:
    nock::Ref<nock::Image> imaDim;

    void onEnable() override { Restack(); }
    // Popups move to the top after they wake, and widgets come and go, so look each frame.
    void lateUpdate() override { Restack(); }
    void onDisable() override { Uncover(); }

    // Whether a shown popup with a dimmer of its own lies above this one.
    bool Covered() const;

  private:
    void Restack();
    void Cover();
    void Uncover();

    std::vector<nock::Ref<nock::Graphic>> _hidden;  // switched off by Cover, back on by Uncover
};
