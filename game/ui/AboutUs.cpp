/*
 * Fills the about box from the data manager's game information and carries out its three buttons.
 * The buttons are bound in awake and the content is refreshed at each enabling. SetButton finds
 * the action by comparing the pressed button with the stored references, and leaves closing the
 * box and opening links to the UI manager.
 */
#include "game/ui/AboutUs.h"

#include "engine/core/Engine.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/TheSoundManager.h"
#include "game/data/TheDataManager.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

using SOUND = TheSoundManager::SOUND;

void AboutUs::awake() {
    BindButtons(*this, {buBack, buLikeUs, buMoregame});
}

// Taken at each opening, so the box shows the game information the data manager holds now.
void AboutUs::onEnable() {
    ShowInfo();
}

std::string AboutUs::ContentOf(const InfoGame& info) {
    return "Add: " + info.strAddress + "\n Email: " + info.strEmailContact;
}

void AboutUs::ShowInfo() {
    TheDataManager* data = TheDataManager::Instance.get();
    // Without a data manager the box keeps the text and logo it already has.
    if (!data) return;
    if (nock::Text* content = txtContent.get()) content->setText(ContentOf(data->GAME_INFO));
    if (nock::Image* logo = imaLogo.get()) {
        // A logo path that names no picture keeps the one the box was built with.
        if (auto picture = engine().resources().find<const nock::VectorArt>(data->GAME_INFO.sprLogoPNG))
            logo->setSprite(picture);
    }
}

void AboutUs::SetButton(nock::Button* button) {
    TheUiManager* ui = TheUiManager::Instance.get();
    // Each action ends in a call on the UI manager, so without one a press does nothing and plays
    // no sound.
    if (!button || !ui) return;
    // This may be null. Going back needs no game information, so only the link branches test it,
    // and they still play their click.
    TheDataManager* data = TheDataManager::Instance.get();
    if (button == buBack.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_back);
        ui->HidePopup(TheUiManager::POP_UP::about_us);
    } else if (button == buLikeUs.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        if (data) ui->LoadLink(data->GAME_INFO.strLinkLike);
    } else if (button == buMoregame.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        if (data) ui->LoadLink(data->GAME_INFO.strLinkMoreGame);
    }
}
