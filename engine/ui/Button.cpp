/*
 * Runs the click handlers and keeps the image's tint in step with the button's state. Pressing,
 * disabling and tint changes all end in refreshTint, which works the tint out afresh from the
 * current flags.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace nock {

int ButtonClickedEvent::addListener(Handler h) {
    handlers_.emplace_back(next_, std::move(h));
    return next_++;
}

void ButtonClickedEvent::removeListener(int id) {
    std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
}

void ButtonClickedEvent::invoke() const {
    // A copy, because a handler may add or remove listeners, which would invalidate iteration over
    // handlers_.
    auto snapshot = handlers_;
    for (const auto& [id, h] : snapshot)
        if (h) h();
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    // Otherwise the button would still look pressed when made interactable again.
    if (!on) pressed_ = false;
    refreshTint();
}

Image* Button::image() const {
    return gameObject().getComponent<Image>();
}

Text* Button::label() const {
    return gameObject().getComponentInChildren<Text>(true);
}

void Button::click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    onClick_.invoke();
}

void Button::setPressed(bool pressed) {
    pressed_ = pressed && interactable_;
    refreshTint();
}

void Button::awake() {
    refreshTint();
}

void Button::onDisable() {
    setPressed(false);
}

void Button::refreshTint() {
    if (Image* img = image())
        img->setStateTint(!interactable_ ? disabledTint_ : pressed_ ? pressedTint_ : Color{1, 1, 1, 1});
}

}  // namespace nock
