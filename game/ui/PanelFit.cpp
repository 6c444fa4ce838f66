/*
 * Records where the panel's widgets were built, then lays them out again around the hidden ones.
 * TakeLayout runs once, on the first Fit, so the panel must be set by then and widgets added later
 * are not moved. Each Fit starts from the recorded tops, not the current offsets, so repeated fits
 * do not add up. Offsets are measured downwards from the panel's top edge.
 */
#include "game/ui/PanelFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void PanelFit::TakeLayout() {
    _taken = true;
    nock::RectTransform* rect = panel.get();
    if (!rect) return;
    for (const nock::Transform* child : rect->gameObject().transform().children()) {
        auto* r = child->gameObject().getComponent<nock::RectTransform>();
        // Only fixed-size widgets hung from the top edge: stretched ones follow the panel anyway.
        if (!r || r->anchorMin() != r->anchorMax() || r->anchorMin().y != 0.0f || r->pivot().y != 0.0f)
            continue;
        _widgets.push_back({nock::Ref<nock::RectTransform>(r), r->offset().y, r->size().y});
    }
}

bool PanelFit::Shows(const Widget& w) const {
    const nock::RectTransform* r = w.rect.get();
    return r && r->gameObject().activeSelf();
}

float PanelFit::ShiftAbove(float top) const {
    // Rows as built, by their top edge; a row closes up when none of its widgets shows and no
    // showing widget reaches into the band down to the next row.
    std::vector<float> rows;
    for (const Widget& w : _widgets) rows.push_back(w.top);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    float shift = 0.0f;
    // With rows at 20, 80 and 140, each 50 high, and the middle one hidden, the band from 80 to
    // 140 is unused. The row at 140 then shifts by 60 and lands at 80.
    for (std::size_t i = 0; i + 1 < rows.size() && rows[i + 1] <= top; ++i) {
        const float bandTop = rows[i], bandEnd = rows[i + 1];
        bool used = false;
        for (const Widget& w : _widgets)
            used = used || (Shows(w) && w.top < bandEnd && w.top + w.height > bandTop);
        if (!used) shift += bandEnd - bandTop;
    }
    return shift;
}

void PanelFit::Fit() {
    if (!_taken) TakeLayout();
    nock::RectTransform* rect = panel.get();
    if (!rect) return;
    float bottom = 0.0f;
    for (const Widget& w : _widgets) {
        nock::RectTransform* r = w.rect.get();
        if (!r) continue;
        const float top = w.top - ShiftAbove(w.top);
        r->setOffset({r->offset().x, top});
        if (Shows(w)) bottom = std::max(bottom, top + w.height);
    }
    // When no widget shows, the panel and frame keep their size.
    if (bottom <= 0.0f) return;
    // With the default margins, a lowest edge at 130 gives a panel 166 high and a frame 174 high.
    const float height = bottom + fPadding;
    rect->setSize({rect->size().x, height});
    if (nock::RectTransform* f = frame.get()) f->setSize({f->size().x, height + fFrameEdge});
}

void FitPanelOnShow(nock::GameObject& popup) {
    auto* fit = popup.addComponent<PanelFit>();
    // The popup needs a child of each of these two names.
    fit->panel = popup.transform().find("Panel")->gameObject().getComponent<nock::RectTransform>();
    fit->frame = popup.transform().find("Frame")->gameObject().getComponent<nock::RectTransform>();
}
