#include "game/ui/PopupDim.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace {

bool HasShownDim(const nock::Transform& popup) {
    if (!popup.gameObject().activeSelf()) return false;
    for (const nock::Transform* child : popup.children()) {
        const auto* dim = child->gameObject().getComponent<PopupDim>();
        if (dim && child->gameObject().activeSelf()) return true;
    }
    return false;
}

}  // namespace

bool PopupDim::OverAnother() const {
    // The dimmer is a child of its popup, and the popups are siblings on the popup canvas.
    const nock::Transform* popup = transform().parent();
    const nock::Transform* canvas = popup ? popup->parent() : nullptr;
    if (!canvas) return false;
    for (const nock::Transform* other : canvas->children()) {
        if (other == popup) return false;
        if (HasShownDim(*other)) return true;
    }
    return false;
}

void PopupDim::Restack() {
    nock::Image* image = imaDim.get();
    if (!image) return;
    nock::Color color = image->color();
    color.a = OverAnother() ? fStacked : fAlone;
    image->setColor(color);
}
