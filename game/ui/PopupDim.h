#pragma once
// The dimmer behind a popup's panel. Alone it shades the scene lightly; over another popup
// (the note over the game-over screen, the settings over the pause dialog) it shades deeper,
// so the popup below fades back and only the top one's frame stands out.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Image;
}  // namespace nock

class PopupDim : public nock::Component {
  public:
    nock::Ref<nock::Image> imaDim;
    float fAlone = 0.55f;
    float fStacked = 0.82f;

    void onEnable() override { Restack(); }
    // Popups move to the top after they wake, so the order is looked at again each frame.
    void lateUpdate() override { Restack(); }

    // Whether a shown popup with a dimmer of its own lies below this one.
    bool OverAnother() const;

  private:
    void Restack();
};
