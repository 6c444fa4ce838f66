/*
 * Runs a short exchange in which eTyle holds the current step and ShowText draws it. From the
 * first question, yes leads to the rating and no leads to the feedback request. Either answer to
 * that second question closes the popup, and yes first opens the store link or the mail. Each
 * change of eTyle must be followed by ShowText, or the old question stays on screen.
 */
#include "game/ui/Rate.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/TheSoundManager.h"
#include "game/data/TheDataManager.h"
#include "game/ui/TheUiManager.h"

using SOUND = TheSoundManager::SOUND;

namespace {

struct StepText {
    const char* content;
    const char* yes;
    const char* no;
};

StepText TextOf(Rate::TYLE step) {
    switch (step) {
        case Rate::TYLE::EnjoyingThisGame:
            return {"Enjoying this game?", "YES", "NO REALLY"};
        case Rate::TYLE::WouldYouMindGivingUsSomeFeedback:
            return {"Would you mind giving us some feedback?", "OK, SURE", "NO, THANKS"};
        case Rate::TYLE::HowAboutARating:
            return {"How about a rating on store, then?", "OK, SURE", "NO, THANKS"};
    }
    // Reached only by a value outside the enum; it gives blank labels.
    return {"", "", ""};
}

void SetLabel(const nock::Ref<nock::Button>& button, const char* text) {
    if (nock::Button* b = button.get())
        if (nock::Text* label = b->label()) label->setText(text);
}

void Close() {
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->HidePopup(TheUiManager::POP_UP::rate);
}

}  // namespace

void Rate::awake() {
    // The listeners look the dialog up through the Ref at click time and do nothing once it is
    // gone.
    nock::Ref<Rate> self(this);
    if (nock::Button* yes = buYes.get())
        yes->onClick().addListener([self] {
            if (Rate* r = self.get()) r->ButtonYes();
        });
    if (nock::Button* no = buNot.get())
        no->onClick().addListener([self] {
            if (Rate* r = self.get()) r->ButtonNot();
        });
}

void Rate::onEnable() {
    // The step is reset here and not in awake, because closing hides the popup and the same object
    // may be enabled again with its old step.
    eTyle = TYLE::EnjoyingThisGame;
    ShowText();
}

void Rate::ShowText() {
    const StepText text = TextOf(eTyle);
    if (nock::Text* content = txtContent.get()) content->setText(text.content);
    SetLabel(buYes, text.yes);
    SetLabel(buNot, text.no);
}

void Rate::ButtonYes() {
    TheSoundManager::PlaySound(SOUND::ui_click_next);
    // This may be null. Moving from the first question to the rating works without it.
    TheUiManager* ui = TheUiManager::Instance.get();
    switch (eTyle) {
        case TYLE::EnjoyingThisGame:
            eTyle = TYLE::HowAboutARating;
            ShowText();
            break;
        case TYLE::HowAboutARating:
            // The link needs both managers; the popup is asked to close whether or not it was
            // opened.
            if (TheDataManager* data = TheDataManager::Instance.get(); data && ui)
                ui->LoadLink(data->GAME_INFO.strLinkLike);
            Close();
            break;
        case TYLE::WouldYouMindGivingUsSomeFeedback:
            if (ui) ui->ReportEmail();
            Close();
            break;
    }
}

void Rate::ButtonNot() {
    TheSoundManager::PlaySound(SOUND::ui_click_back);
    // Only the first no leads on to another question; a no to the rating or the feedback ends the
    // exchange.
    if (eTyle == TYLE::EnjoyingThisGame) {
        eTyle = TYLE::WouldYouMindGivingUsSomeFeedback;
        ShowText();
    } else {
        Close();
    }
}
