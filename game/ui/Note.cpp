/*
 * Shows a message chosen by an identifier and, when the player presses buDone, carries out what
 * that identifier stands for. SetNote keeps the identifier in the static NOTE_CONTENT and sets the
 * text; SetButton later passes it to Confirm. TextFor and Confirm map identifiers separately, so a
 * new reward needs an entry in both. SetNote needs a live Note, so the popup has to be opened
 * before it is called.
 */
#include "game/ui/Note.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsSettings.h"
#include "game/audio/TheSoundManager.h"
#include "game/core/AdsEnums.h"
#include "game/core/TheEventManager.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/Texts.h"
#include "game/data/TheDataManager.h"
#include "game/ui/BattleLink.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"

using SOUND = TheSoundManager::SOUND;
using SUPPORT = TheEnumManager::SUPPORT;
using REWARED_VIDEO = TheAdsManagerEnums::REWARED_VIDEO;

namespace {

constexpr TextKey kGiftText{"note.gift"};

// Adds one of each support, saves once for the whole set, and posts the update last so that
// listeners find the new counts in the record.
void AddSupports(std::initializer_list<SUPPORT> supports) {
    ThePlayerData& record = PlayerRecordHost::Record();
    for (SUPPORT s : supports) record.AddSupport(s, 1);
    PlayerRecordHost::Save();
    TheEventManager::PostGameEvent_OnUpdateInfo();
}

}  // namespace

void Note::awake() {
    // A Note that cannot claim the slot destroys its own object and returns before any button is
    // bound.
    if (!Instance.claim(*this)) {
        engine().destroy(&gameObject());
        return;
    }
    BindButtons(*this, {buBack, buDone});
}

void Note::onDestroy() {
    Instance.release(*this);
}

void Note::ShowNote(const std::string& id) {
    // The order matters: SetNote returns without storing anything until awake has claimed
    // Instance.
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(TheUiManager::POP_UP::note);
    SetNote(id);
}

int Note::FreeCoinAmount() {
    return AdsSettings::Active().iFreeCoinAmount;
}

std::string Note::TextFor(const std::string& id) {
    if (id == "not_enough_coin") return tr("note.not_enough_coin");
    if (id == "not_enough_level_to_unlock") return tr("note.level_locked");
    if (id == "no_login") return tr("note.no_login");
    if (id == "free_gem") return tr("note.free_gem", FreeCoinAmount());
    // These five share one text; what they give differs only in Confirm.
    if (id == "gift_1" || id == "gift_2" || id == "gift_3" || id == "gift_4" || id == "x2_giftcoin")
        return kGiftText;
    if (id == "continue_game") return tr("note.continue");
    if (id == kFreshStart) return TheDataManager::kFreshStartText;
    return {};
}

void Note::SetNote(const std::string& id) {
    Note* note = Instance.get();
    if (!note) return;
    if (nock::Button* back = note->buBack.get()) back->gameObject().setActive(true);
    // This is stored even when the identifier has no text, so buDone acts on the new one while the
    // old text still stands.
    NOTE_CONTENT = id;
    const std::string text = TextFor(id);
    if (nock::Text* label = note->txtContent.get(); label && !text.empty()) label->setText(text);
}

void Note::SetButton(nock::Button* button) {
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!button || !ui) return;
    if (button == buBack.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_back);
        ui->HidePopup(TheUiManager::POP_UP::note);
    } else if (button == buDone.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        // Confirm runs before the note is hidden, so for not_enough_coin the shop is already open
        // when the note goes away.
        Confirm(NOTE_CONTENT);
        ui->HidePopup(TheUiManager::POP_UP::note);
    }
}

void Note::Confirm(const std::string& id) {
    TheUiManager* ui = TheUiManager::Instance.get();
    // The identifier is matched against the enum's names. One that names no reward and is not
    // not_enough_coin does nothing here, and the note simply closes.
    auto reward = enumFromName<REWARED_VIDEO>(id);
    if (id == "not_enough_coin") {
        if (ui) ui->ShowPopup(TheUiManager::POP_UP::shop);
        return;
    }
    if (!reward) return;
    switch (*reward) {
        case REWARED_VIDEO::free_gem:
            TheSoundManager::PlaySound(SOUND::sfx_coin);
            // The message takes its amount from the same function, so the text and the payment
            // agree.
            PlayerRecordHost::Record().AddCoins(FreeCoinAmount());
            PlayerRecordHost::Save();
            TheEventManager::PostGameEvent_OnUpdateInfo();
            break;
        case REWARED_VIDEO::gift_1:
            AddSupports({SUPPORT::supper_arrow, SUPPORT::freeze});
            break;
        case REWARED_VIDEO::gift_2:
            AddSupports({SUPPORT::supper_arrow, SUPPORT::freeze, SUPPORT::more_hp});
            break;
        // Both give the same four supports, one of each.
        case REWARED_VIDEO::gift_3:
        case REWARED_VIDEO::gift_4:
            AddSupports({SUPPORT::supper_arrow, SUPPORT::freeze, SUPPORT::more_hp, SUPPORT::shield});
            break;
        case REWARED_VIDEO::continue_game:
            // Without a current battle there is nothing to continue, and the note just closes.
            if (BattleControllerLink* battle = BattleControllerLink::Current()) battle->ContinueGame();
            break;
        case REWARED_VIDEO::x2_giftcoin:
            // No coins are added here; whoever listens to the event has to do that.
            TheEventManager::PostGameEvent_OnX2Coin();
            break;
        case REWARED_VIDEO::Null:
            break;
    }
}
