/*
 * Fills the settings dialog and answers its buttons. Opening it closes the further settings page,
 * reads the normal label colour and then paints both audio switches from the managers' mute state.
 * SetButton compares the tapped button with each reference and passes the work on to an audio
 * manager, the UI manager or the further settings page. The mute state stays in the managers, so
 * after each toggle Init reads it back instead of keeping a copy here.
 */
#include "game/ui/Setting.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/data/TheDataManager.h"
#include "game/ui/MoreSettings.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

using SOUND = TheSoundManager::SOUND;
using POP_UP = TheUiManager::POP_UP;

namespace {

// A button without an image or a label still gets the part it has. The colour for the unmuted
// label comes from the caller because it belongs to the scene, while the muted look is fixed in
// Setting.
void ShowSwitch(nock::Button* button, bool muted, const std::string& onLabel, const std::string& offLabel,
                nock::Color onText) {
    if (!button) return;
    if (nock::Image* image = button->image())
        image->setColor(muted ? Setting::kMutedButton : nock::Color{1, 1, 1, 1});
    if (nock::Text* label = button->label()) {
        label->setText(muted ? offLabel : onLabel);
        label->setColor(muted ? Setting::kMutedText : onText);
    }
}

// Takes a pointer to member, so one null check on the data manager serves every link. Without the
// manager the link is an empty string.
std::string InfoLink(std::string InfoGame::*field) {
    TheDataManager* data = TheDataManager::Instance.get();
    return data ? data->GAME_INFO.*field : std::string();
}

}  // namespace

void Setting::awake() {
    BindButtons(*this, {buBack, buMenu, buMusic, buSound, buFacebook, buLikeUs, buReport, buAbout, buMoregame,
                        buMore});
}

void Setting::onEnable() {
    // Each opening starts on the dialog itself.
    if (MoreSettings* more = m_MoreSettings.get(); more && more->IsShowing()) more->Hide();
    // Must run before Init, which may recolour this very label with the muted grey.
    TakeAudioTextColour();
    Init();
    ShowMenuButtonIfMenuExists(engine(), buMenu);
}

// The label's own colour is the normal one only while it shows the unmuted state: taken from a
// muted label it would be the muted grey, and unmuting would keep the label grey for good.
void Setting::TakeAudioTextColour() {
    nock::Button* music = buMusic.get();
    nock::Text* label = music ? music->label() : nullptr;
    if (label && label->text() != kMusicOff) m_ColorOfAudioText = label->color();
}

void Setting::Init() {
    MusicManager* music = MusicManager::Instance.get();
    TheSoundManager* sound = TheSoundManager::Instance.get();
    ShowSwitch(buMusic.get(), music && music->Mute(), kMusicOn, kMusicOff, m_ColorOfAudioText);
    ShowSwitch(buSound.get(), sound && sound->Mute(), kSoundOn, kSoundOff, m_ColorOfAudioText);
}

void Setting::SetButton(nock::Button* button) {
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!button || !ui) return;
    // Back is handled first and returns, so it plays only its own click and not the one shared by
    // the buttons below. A reference that is not set yields null and cannot match, as button is
    // known to be non-null here.
    if (button == buBack.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_back);
        ui->HidePopup(POP_UP::setting);
        return;
    }
    TheSoundManager::PlaySound(SOUND::ui_click_next);
    if (button == buMenu.get()) {
        ui->LoadScene(TheUiManager::SCENE::Menu);
    } else if (button == buMusic.get()) {
        if (MusicManager* music = MusicManager::Instance.get()) music->Mute(!music->Mute());
        // Runs even when there is no manager to toggle; the switch is then drawn as unmuted.
        Init();
    } else if (button == buSound.get()) {
        if (TheSoundManager* sound = TheSoundManager::Instance.get()) sound->Mute(!sound->Mute());
        Init();
    } else if (button == buFacebook.get()) {
        ui->LoadLink(InfoLink(&InfoGame::strFacebook));
    } else if (button == buLikeUs.get()) {
        ui->LoadLink(InfoLink(&InfoGame::strLinkLike));
    } else if (button == buMoregame.get()) {
        ui->LoadLink(InfoLink(&InfoGame::strLinkMoreGame));
    } else if (button == buReport.get()) {
        ui->ReportEmail();
    } else if (button == buAbout.get()) {
        ui->ShowPopup(POP_UP::about_us);
    } else if (button == buMore.get()) {
        if (MoreSettings* more = m_MoreSettings.get()) more->Show();
    }
}
