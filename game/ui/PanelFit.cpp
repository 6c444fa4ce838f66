#include "game/ui/PanelFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

float PanelFit::ContentBottom() const {
    const nock::RectTransform* rect = panel.get();
    if (!rect) return 0.0f;
    float bottom = 0.0f;
    for (const nock::Transform* child : rect->gameObject().transform().children()) {
        const nock::GameObject& obj = child->gameObject();
        const auto* r = obj.getComponent<nock::RectTransform>();
        if (!obj.activeSelf() || !r) continue;
        // Only fixed-size widgets hung from the top edge: stretched ones follow the panel anyway.
        if (r->anchorMin() != r->anchorMax() || r->anchorMin().y != 0.0f || r->pivot().y != 0.0f) continue;
        bottom = std::max(bottom, r->offset().y + r->size().y);
    }
    return bottom;
}

void PanelFit::Fit() {
    nock::RectTransform* rect = panel.get();
    if (!rect) return;
    const float bottom = ContentBottom();
    if (bottom <= 0.0f) return;
    const float height = bottom + fPadding;
    rect->setSize({rect->size().x, height});
    if (nock::RectTransform* f = frame.get()) f->setSize({f->size().x, height + fFrameEdge});
}
