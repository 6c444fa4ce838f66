#pragma once
// Fits a popup's panel (and the frame drawn around it) to the widgets that are showing, so a
// button hidden for this screen (the menu button before there is a menu) leaves no empty band.
// The panel stays centred; its widgets hang from its top edge.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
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
    // The bottom edge of the lowest active widget hung from the panel's top, or 0 without any.
    float ContentBottom() const;
};
