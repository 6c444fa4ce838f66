/*
 * Checks each frame whether another dimmed popup lies above and, if so, switches off this popup's
 * graphics except its dimmer. Cover remembers what it switched off in _hidden, and Uncover
 * restores just those.
 */
#include "game/ui/PopupDim.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace {

bool ShowsItsDim(const nock::Transform& popup) {
    if (!popup.gameObject().activeSelf()) return false;
    for (const nock::Transform* child : popup.children()) {
        const auto* dim = child->gameObject().getComponent<PopupDim>();
        if (dim && child->gameObject().activeSelf()) return true;
    }
    return false;
}

}  // namespace

bool PopupDim::Covered() const {
    // The dimmer is a child of its popup, and the popups are siblings on the popup canvas,
    // later ones on top.
    const nock::Transform* popup = transform().parent();
    const nock::Transform* canvas = popup ? popup->parent() : nullptr;
    if (!canvas) return false;
    bool above = false;
    for (const nock::Transform* other : canvas->children()) {
        // Tested before the flag is updated, so the popup never counts itself, only siblings after
        // it.
        if (above && ShowsItsDim(*other)) return true;
        above = above || other == popup;
    }
    return false;
}

void PopupDim::Restack() {
    if (Covered())
        Cover();
    else
        Uncover();
}

void PopupDim::Cover() {
    const nock::Transform* popup = transform().parent();
    if (!popup) return;
    for (nock::Graphic* g : popup->gameObject().getComponentsInChildren<nock::Graphic>()) {
        // Graphics that are already off are skipped, so Uncover does not turn on something hidden
        // for another reason, and the calls on later frames add no duplicates.
        if (g == imaDim.get() || !g->enabled()) continue;
        g->setEnabled(false);
        _hidden.emplace_back(g);
    }
}

void PopupDim::Uncover() {
    for (const nock::Ref<nock::Graphic>& g : _hidden)
        if (nock::Graphic* graphic = g.get()) graphic->setEnabled(true);
    _hidden.clear();
}
