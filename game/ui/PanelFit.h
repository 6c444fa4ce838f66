#pragma once
// Fits a popup's panel (and the frame drawn around it) to the widgets that are showing, so a
// button hidden for this screen (the menu button before there is a menu, the video button while
// no video is ready) leaves no empty band: a row whose widgets are all hidden closes up, the rows
// below move up, and the panel ends below the lowest widget. The panel stays centred; its
// widgets hang from its top edge.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class GameObject;
class RectTransform;
}  // namespace nock

class PanelFit : public nock::Component {
  public:
    nock::Ref<nock::RectTransform> panel;
    nock::Ref<nock::RectTransform> frame;  // may be absent
    float fPadding = 36.0f;                // below the lowest widget
    float fFrameEdge = 8.0f;               // the frame is this much taller than the panel

    void onEnable() override { Fit(); }
    void Fit();

  private:
    struct Widget {
        nock::Ref<nock::RectTransform> rect;
        float top = 0;  // as built
        float height = 0;
    };
    void TakeLayout();
    bool Shows(const Widget& w) const;
    float ShiftAbove(float top) const;  // how far the closed-up rows above `top` move it up

    std::vector<Widget> _widgets;
    bool _taken = false;
};

// Added to a popup after its dialog, so it fits the "Panel" and "Frame" children once the dialog
// has shown or hidden its buttons.
void FitPanelOnShow(nock::GameObject& popup);
