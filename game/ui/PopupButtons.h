#pragma once
// Every dialog binds all its buttons to its one SetButton(button), which dispatches by comparing.
#include <initializer_list>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

template <class Dialog>
void BindButtons(Dialog& dialog, std::initializer_list<nock::Ref<nock::Button>> buttons) {
    for (const nock::Ref<nock::Button>& ref : buttons) {
        nock::Button* button = ref.get();
        if (!button) continue;
        nock::Ref<Dialog> self(&dialog);
        button->onClick().addListener([self, button] {
            if (Dialog* d = self.get()) d->SetButton(button);
        });
    }
}

// The menu scene comes with the menu; until it is registered its buttons would lead nowhere.
inline void ShowMenuButtonIfMenuExists(nock::Engine& engine, const nock::Ref<nock::Button>& buMenu) {
    if (nock::Button* b = buMenu.get()) b->gameObject().setActive(engine.scenes().has("Menu"));
}
