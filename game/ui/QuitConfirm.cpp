/*
 * Asks the player to confirm leaving: one button logs the request and quits the engine with code
 * 0, the other hides the dialog.
 */
#include "game/ui/QuitConfirm.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/audio/TheSoundManager.h"
#include "game/ui/PopupButtons.h"

using SOUND = TheSoundManager::SOUND;

void QuitConfirm::awake() {
    BindButtons(*this, {buQuit, buBack});
}

void QuitConfirm::Show() {
    gameObject().setActive(true);
    nock::Transform& t = transform();
    // The last sibling is drawn on top. The count includes this dialog, hence the minus one.
    if (nock::Transform* parent = t.parent()) t.setSiblingIndex(parent->childCount() - 1);
}

void QuitConfirm::Hide() {
    gameObject().setActive(false);
}

bool QuitConfirm::IsShowing() const {
    // This is also false while a parent is inactive.
    return gameObject().activeInHierarchy();
}

void QuitConfirm::SetButton(nock::Button* button) {
    if (!button) return;
    if (button == buQuit.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        nock::logLine("quit: asked by the player");
        engine().quit(0);
    } else if (button == buBack.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_back);
        Hide();
    }
}
