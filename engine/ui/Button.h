#pragma once
// A pressable element: the Image on its object shows it and takes the press; a release over
// the same button clicks it. Its label is the first Text among its children.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nock {

class Image;
class Text;

class ButtonClickedEvent {
  public:
    using Handler = std::function<void()>;
    int addListener(Handler h);
    void removeListener(int id);
    void removeAllListeners() { handlers_.clear(); }
    std::size_t listenerCount() const { return handlers_.size(); }
    // Calls every listener; one added or removed meanwhile takes effect from the next click.
    void invoke() const;

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 1;
};

class Button : public Component {
  public:
    ButtonClickedEvent& onClick() { return onClick_; }

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);

    Image* image() const;  // on the same object; may be null
    Text* label() const;   // first Text among the children; may be null

    // What a completed press does: the handlers run when the button is interactable and active.
    void click();

    // Tints of the image while pressed and while not interactable.
    void setPressedTint(Color c) {
        pressedTint_ = c;
        refreshTint();
    }
    void setDisabledTint(Color c) {
        disabledTint_ = c;
        refreshTint();
    }
    void setPressed(bool pressed);  // by the event system
    bool pressed() const { return pressed_; }

    void awake() override;
    void onDisable() override;

  private:
    void refreshTint();

    ButtonClickedEvent onClick_;
    bool interactable_ = true;
    bool pressed_ = false;
    Color pressedTint_{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint_{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace nock
