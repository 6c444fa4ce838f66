/*
 * Drives a cover's alpha frame by frame: up until opaque, then down until it hides its own popup.
 */
#include "game/ui/Loading.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/TheUiManager.h"

void Loading::awake() {
    imaLoading = gameObject().getComponent<nock::Image>();
    if (nock::Image* image = imaLoading.get()) _color = image->color();
}

void Loading::onEnable() {
    FadeIn();
}

void Loading::FadeIn() {
    bFadeIn = true;
    bDone = false;
}

void Loading::onDisable() {
    bDone = true;
}

void Loading::update() {
    if (bFadeIn) {
        // With the default speed of 2, alpha goes from 0 to 7 in one frame, then 5, 3, 1 and -1.
        // The excess over 1 is what keeps the cover opaque for several frames.
        _color.a += fSpeed * 3.5f;
        if (_color.a >= 1.0f) {
            bFadeIn = false;
            // The old scene's popups vanish while the cover is opaque.
            if (TheUiManager* ui = TheUiManager::Instance.get()) ui->HideAll();
        }
    } else {
        _color.a -= fSpeed;
        if (_color.a <= 0.0f) {
            if (TheUiManager* ui = TheUiManager::Instance.get()) ui->HidePopup(TheUiManager::POP_UP::loading);
        }
    }
    if (nock::Image* image = imaLoading.get()) image->setColor(_color);
}
