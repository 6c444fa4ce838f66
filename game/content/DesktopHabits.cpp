#include "game/content/DesktopHabits.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/ads/AdScreen.h"
#include "game/audio/TheSoundManager.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/content/scenes/DialogPopups.h"
#include "game/ui/QuitConfirm.h"
#include "game/ui/TheUiManager.h"

using namespace nock;
using POP_UP = TheUiManager::POP_UP;
using STATUS = GameManager::GAME_STATUS;

namespace {

constexpr const char* kMenuScene = "Menu";

int DepthBelow(const Transform& t, const GameObject& root) {
    int depth = 0;
    for (const Transform* at = &t; at && &at->gameObject() != &root; at = at->parent()) ++depth;
    return depth;
}

// The dialog's own way out, as the player would press it: the showing back or close button
// nearest the dialog's root (a row inside a dialog may have a back button of its own).
Button* BackButtonOf(GameObject& popup) {
    Button* best = nullptr;
    int bestDepth = 0;
    for (Button* b : popup.getComponentsInChildren<Button>()) {
        const std::string_view name = b->gameObject().name();
        if ((name != "buBack" && name != "buClose") || !b->gameObject().activeInHierarchy() ||
            !b->interactable())
            continue;
        const int depth = DepthBelow(b->transform(), popup);
        if (!best || depth < bestDepth) {
            best = b;
            bestDepth = depth;
        }
    }
    return best;
}

// Popups whose only way on is a choice (the end screens, the loading cover) have no back button
// and stay; the rating dialog's "no" leads on to its next question, so Escape just closes it.
bool Dismiss(TheUiManager& ui, GameObject& popup) {
    if (auto* quit = popup.getComponent<QuitConfirm>()) {
        quit->SetButton(quit->buBack.get());
        return true;
    }
    if (Button* back = BackButtonOf(popup)) {
        back->click();
        return true;
    }
    if (&popup == ui.LIST_POP_UP[static_cast<std::size_t>(POP_UP::rate)].objPopup.get()) {
        TheSoundManager::PlaySound(TheSoundManager::SOUND::ui_click_back);
        ui.HidePopup(POP_UP::rate);
        return true;
    }
    return false;
}

}  // namespace

void DesktopHabits::awake() {
    claimPersistentInstance(Instance, *this);
}

void DesktopHabits::onDestroy() {
    Instance.release(*this);
}

void DesktopHabits::update() {
    Input* input = engine().service<Input>();
    if (!input) return;
    if (input->keyPressed(Key::Escape)) OnEscape();
    for (WindowEvent e : input->windowEvents())
        if (e == WindowEvent::FocusLost || e == WindowEvent::Minimized) OnWindowAway();
}

void DesktopHabits::OnEscape() {
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!ui || ui->bLoadingScene || ui->isShowing(POP_UP::loading)) return;
    // A test ad lies above every popup: Escape is its close button (a video closed early pays
    // nothing, as with the button).
    if (AdScreen* ad = AdScreen::Current(); ad && ad->IsShowing()) {
        if (Button* close = ad->CloseButton(); close && close->interactable()) close->click();
        return;
    }
    if (DismissTopmostDialog()) return;
    // Something is open that Escape does not close (an end screen): leave it be.
    if (ui->isShowing()) return;
    if (PauseBattle(true)) return;
    if (engine().scenes().activeName() == kMenuScene)
        if (QuitConfirm* quit = GetQuitConfirm()) quit->Show();
}

void DesktopHabits::OnWindowAway() {
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!ui || ui->bLoadingScene || ui->isShowing()) return;
    PauseBattle(false);
}

bool DesktopHabits::DismissTopmostDialog() {
    TheUiManager* ui = TheUiManager::Instance.get();
    const auto& popups = ui->transform().children();
    const GameObject* cover = ui->LIST_POP_UP[static_cast<std::size_t>(POP_UP::loading)].objPopup.get();
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        GameObject& popup = (*it)->gameObject();
        if (&popup == cover || !popup.activeSelf()) continue;
        Dismiss(*ui, popup);
        return true;  // the topmost one had its say, closed or not
    }
    return false;
}

bool DesktopHabits::PauseBattle(bool likeThePauseButton) {
    MainCode_Gameplay* battle = MainCode_Gameplay::Instance.get();
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!battle || !ui || !battle->gameObject().activeInHierarchy()) return false;
    // A battle already decided waits for its end screen.
    if (battle->GAME_MANAGER.IsCurrent(STATUS::victory) || battle->GAME_MANAGER.IsCurrent(STATUS::gameover))
        return likeThePauseButton;
    Button* pause = battle->buPause.get();
    if (likeThePauseButton && pause && pause->gameObject().activeInHierarchy() && pause->interactable())
        pause->click();
    else
        ui->ShowPopup(POP_UP::pause);
    return true;
}

QuitConfirm* DesktopHabits::GetQuitConfirm() {
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!ui) return nullptr;
    GameObject* quit = CreateQuitConfirm(engine(), ui->transform());
    return quit ? quit->getComponent<QuitConfirm>() : nullptr;
}
