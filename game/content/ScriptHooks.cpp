/*
 * Gives input scripts named conditions to wait on and named commands to run. InstallScriptHooks
 * registers lambdas with the input service. The conditions look the game's singletons up again at
 * every call, so they stay valid when a scene load replaces those objects. The autoplay words
 * share one Handoff, which remembers the bot's object between the command that starts it, the one
 * that stops it and the condition that watches it.
 */
#include "game/content/ScriptHooks.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "game/ads/AdScreen.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/ui/MainCode_Menu.h"
#include "game/ui/TheUiManager.h"
#include "game/ui/Victory.h"

using POP_UP = TheUiManager::POP_UP;

namespace {

bool AdShowing() {
    AdScreen* screen = AdScreen::Current();
    return screen && screen->IsShowing();
}

// False while there is no UI manager. The callers below put this before their own use of the
// manager, so that the && order also serves as their null check.
bool SceneSettled() {
    TheUiManager* ui = TheUiManager::Instance.get();
    return ui && !ui->bLoadingScene && !ui->isShowing(POP_UP::loading);
}

bool PopupShown(POP_UP kind) {
    TheUiManager* ui = TheUiManager::Instance.get();
    return ui && ui->isShowing(kind);
}

// The popup being shown is not enough: its Victory component must also have set bCanClickButton,
// otherwise a script would press buttons that do not answer yet.
bool VictoryReady() {
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!ui || !ui->isShowing(POP_UP::victory)) return false;
    // The enum value doubles as the index into LIST_POP_UP, hence the bounds check before the
    // lookup.
    const auto index = static_cast<std::size_t>(POP_UP::victory);
    nock::GameObject* popup =
        index < ui->LIST_POP_UP.size() ? ui->LIST_POP_UP[index].objPopup.get() : nullptr;
    Victory* victory = popup ? popup->getComponent<Victory>() : nullptr;
    return victory && victory->bCanClickButton;
}

// Held through a shared_ptr by the three autoplay lambdas, so it outlives InstallScriptHooks.
struct Handoff {
    nock::Ref<nock::GameObject> bot;
};

}  // namespace

// Does nothing when the engine has no input service. The autoplay commands keep a reference to the
// engine, so it must outlive them.
void InstallScriptHooks(nock::Engine& engine) {
    nock::Input* input = engine.service<nock::Input>();
    if (!input) return;
    input->defineScriptCondition(
        "login",
        [] {
            MainCode_Menu* menu = MainCode_Menu::Instance.get();
            return menu && menu->PlayReady() && SceneSettled();
        },
        true);
    input->defineScriptCondition("menu", [] {
        TheUiManager* ui = TheUiManager::Instance.get();
        // ui is read without a check of its own because SceneSettled() has already returned false
        // for a null one.
        return MainCode_Menu::Instance.get() && SceneSettled() && !ui->isShowing() && !AdShowing();
    });
    input->defineScriptCondition("battle", [] {
        MainCode_Gameplay* battle = MainCode_Gameplay::Instance.get();
        TheUiManager* ui = TheUiManager::Instance.get();
        return battle && battle->GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::playing) &&
               SceneSettled() && !ui->isShowing() && !AdShowing();
    });
    for (const auto& entry : enumMembers<POP_UP>()) {
        const POP_UP kind = entry.value;
        // The kind is captured by value, since the lambda runs long after the loop variable is
        // gone. A member named victory yields the word popup-victory.
        input->defineScriptCondition("popup-" + std::string(entry.name), [kind] { return PopupShown(kind); });
    }
    // No button of the game opens some dialogs (the rating one); a scene may show them directly.
    for (const auto& entry : enumMembers<POP_UP>()) {
        const POP_UP kind = entry.value;
        input->defineScriptCommand("show-popup-" + std::string(entry.name), [kind] {
            if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(kind);
        });
    }
    input->defineScriptCondition("no-popup", [] {
        TheUiManager* ui = TheUiManager::Instance.get();
        return ui && !ui->isShowing();
    });
    input->defineScriptCondition("victory-ready", VictoryReady);
    input->defineScriptCondition("battle-over",
                                 [] { return PopupShown(POP_UP::victory) || PopupShown(POP_UP::gameover); });
    input->defineScriptCondition("ad", AdShowing);
    input->defineScriptCondition("no-ad", [] { return !AdShowing(); });

    // One bot at a time; a new hand-off replaces one that has ended.
    auto handoff = std::make_shared<Handoff>();
    // Also true when no bot was handed over, so a script that waits on it without a hand-off does
    // not hang.
    input->defineScriptCondition("autoplay-done", [handoff] {
        nock::GameObject* obj = handoff->bot.get();
        autoplay::AutoplayRun* run = obj ? obj->getComponent<autoplay::AutoplayRun>() : nullptr;
        return !run || run->Done();
    });
    input->defineScriptCommand("autoplay-battle", [&engine, handoff] {
        if (nock::GameObject* old = handoff->bot.get()) engine.destroy(old);
        autoplay::AutoplayOptions bot;
        bot.fromBattle = true;
        // The script has to go on after the battle, so the bot must not end the program.
        bot.quitWhenDone = false;
        autoplay::AutoplayRun* run = autoplay::InstallAutoplay(engine, bot);
        handoff->bot = &run->gameObject();
    });
    input->defineScriptCommand("autoplay-stop", [&engine, handoff] {
        if (nock::GameObject* old = handoff->bot.get()) engine.destroy(old);
    });
}
