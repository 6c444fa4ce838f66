#pragma once
// What a desktop player expects of the keyboard and the window, beside the pointer:
//   Escape   over a test ad presses its close button; over a dialog presses its back (or
//            close) button; in a battle opens the pause dialog; on the bare menu asks whether
//            to quit.
//   focus    a battle in play pauses (the pause dialog) when the window loses focus or is
//            minimised.
// F11 / Alt+Enter and the idle minimised window are the engine's (DesktopWindow). Lives across
// scene loads.
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace nock {
class GameObject;
}
class QuitConfirm;

class DesktopHabits : public nock::Component {
  public:
    static inline nock::InstanceSlot<DesktopHabits> Instance;

    void awake() override;
    void onDestroy() override;
    void update() override;

    void OnEscape();
    void OnWindowAway();

    // The quit confirmation on the popup canvas (made on first use); null without a canvas.
    QuitConfirm* GetQuitConfirm();

  private:
    bool DismissTopmostDialog();
    bool PauseBattle(bool likeThePauseButton);
};
