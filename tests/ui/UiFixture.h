#pragma once
// A popup canvas with one blank popup per kind, built the way the game builds its own, and a
// listener that counts the popup events.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"  // Canvas.h needs it complete
#include "engine/ui/Canvas.h"
#include "game/core/TheEventManager.h"
#include "game/ui/TheUiManager.h"

namespace spine_test {

using POP_UP = TheUiManager::POP_UP;
constexpr int kPopupKinds = 13;

struct PopupEvents {
    int shown = 0;
    int hidden = 0;
    void OnShow() { ++shown; }
    void OnHide() { ++hidden; }
    void subscribe() {
        TheEventManager::OnShowPopup.add(this, &PopupEvents::OnShow);
        TheEventManager::OnHidePopup.add(this, &PopupEvents::OnHide);
    }
};

// Builds "CanvasPopup" with a TheUiManager and kPopupKinds inactive popups in kind order. `dress`
// may add components to a popup while it is being built.
inline TheUiManager* MakePopupCanvas(nock::Engine& engine,
                                     std::function<void(nock::GameObject&, POP_UP)> dress = {}) {
    nock::Template tmpl{"CanvasPopup", [dress](nock::GameObject& root) {
                            auto* canvas = root.addComponent<nock::Canvas>();
                            auto* ui = root.addComponent<TheUiManager>();
                            ui->m_CanvasOfPopup = canvas;
                            for (int i = 0; i < kPopupKinds; ++i) {
                                auto kind = static_cast<POP_UP>(i);
                                nock::GameObject* p = root.engine().createObject(std::string(toString(kind)),
                                                                                 &root.transform());
                                if (dress) dress(*p, kind);
                                p->setActive(false);
                                ui->LIST_POP_UP.push_back({kind, p->ref()});
                            }
                        }};
    nock::GameObject* root = engine.instantiate(tmpl);
    return root->getComponent<TheUiManager>();
}

inline void StepSeconds(nock::Engine& engine, float seconds) {
    const int ticks = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < ticks; ++i) engine.step();
}

}  // namespace spine_test
