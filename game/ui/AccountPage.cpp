/*
 * Shows the recovery code of this device's account and takes a typed code to move another account
 * here. Show fills the page and hides the objects it covers; Hide brings them back. While the
 * field has focus, update runs the typed text through Typed into _typed. Use hands that text to
 * account_transfer to check, and once the account is applied it calls Show again for the new code.
 */
#include "game/ui/AccountPage.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/TheSoundManager.h"
#include "game/data/AccountTransfer.h"
#include "game/data/LocalAccountProvider.h"
#include "game/data/RecoveryCode.h"
#include "game/data/WendralSdkManager.h"

// Works through the input byte by byte, in order, so text and backspaces arriving in one frame
// take effect as typed. Other control bytes below 0x20 are ignored.
std::string AccountPage::Typed(std::string field, const std::string& typed, std::size_t maxBytes) {
    for (char c : typed) {
        if (c == '\b') {
            // Drop continuation bytes first, then the lead byte of the last character.
            while (!field.empty() && (static_cast<unsigned char>(field.back()) & 0xC0) == 0x80)
                field.pop_back();
            // For a three-byte character the loop above takes two bytes and this takes the third.
            // On an empty field a backspace does nothing.
            if (!field.empty()) field.pop_back();
        } else if (static_cast<unsigned char>(c) >= 0x20 && field.size() < maxBytes) {
            // The limit counts bytes, not characters. Input past it is dropped, but a backspace
            // later in the same input still makes room.
            field += c;
        }
    }
    // A character cut at the limit is removed whole.
    while (!field.empty() && (static_cast<unsigned char>(field.back()) & 0xC0) == 0x80) field.pop_back();
    if (!field.empty() && (static_cast<unsigned char>(field.back()) & 0x80) != 0) field.pop_back();
    return field;
}

// Call it once, after the button references are set: an unset button is skipped, and a second call
// would add the listeners again.
void AccountPage::Bind() {
    if (nock::Button* b = buField.get()) b->onClick().addListener([this] { Focus(true); });
    if (nock::Button* b = buUse.get()) b->onClick().addListener([this] { Use(); });
    if (nock::Button* b = buBack.get()) b->onClick().addListener([this] { Hide(); });
}

bool AccountPage::IsShowing() const {
    return gameObject().activeSelf();
}

void AccountPage::Show() {
    TheSoundManager::PlaySound(TheSoundManager::SOUND::ui_click_next);
    for (const auto& ref : LIST_COVERED)
        if (nock::GameObject* g = ref.get()) g->setActive(false);
    gameObject().setActive(true);
    // Only the local provider has an id and secret to export. With another one both strings stay
    // empty, and kNoCode is shown if Encode returns no code.
    auto* local = dynamic_cast<LocalAccountProvider*>(&WendralSdkManager::Get(engine()).getActivityClass());
    const std::string id = local ? local->accountId() : std::string();
    const std::string secret = local ? local->bearerSecret() : std::string();
    const auto code = recovery_code::Encode({id, secret});
    if (nock::Text* t = txtCode.get()) t->setText(code ? *code : kNoCode);
    if (nock::Image* qr = imaQr.get()) {
        // A picture needs both a code and a MakeQr function. Otherwise the image object is hidden,
        // so it cannot show a QR from an earlier opening.
        auto picture = code && MakeQr ? MakeQr(*code) : nullptr;
        qr->gameObject().setActive(picture != nullptr);
        if (picture) qr->setSprite(std::move(picture));
    }
    if (nock::Text* t = txtMessage.get()) t->setText("");
    _typed.clear();
    ShowField();
}

void AccountPage::Hide() {
    Focus(false);
    gameObject().setActive(false);
    // Everything in the list is switched on, whether or not it was active before Show.
    for (const auto& ref : LIST_COVERED)
        if (nock::GameObject* g = ref.get()) g->setActive(true);
}

void AccountPage::onDisable() {
    // Covers the page being switched off by something other than Hide, which would otherwise leave
    // text input on.
    Focus(false);
}

void AccountPage::Focus(bool on) {
    _focused = on;
    if (nock::Input* input = engine().service<nock::Input>()) input->setTextInput(on);
    ShowField();
}

void AccountPage::update() {
    nock::Input* input = engine().service<nock::Input>();
    if (!_focused || !input || input->typedText().empty()) return;
    _typed = Typed(_typed, input->typedText(), kMaxTyped);
    ShowField();
}

void AccountPage::ShowField() {
    nock::Text* t = txtField.get();
    if (!t) return;
    // The prompt appears only in an empty field without focus. With focus a bar marks the end of
    // the text, so an empty field shows just the bar.
    if (_typed.empty() && !_focused)
        t->setText(kPrompt);
    else
        t->setText(_typed + (_focused ? "|" : ""));
}

void AccountPage::Use() {
    // One check at a time: further presses are ignored until the callback clears _checking.
    if (_checking) return;
    _checking = true;
    if (nock::Text* t = txtMessage.get()) t->setText(kChecking);
    // The answer may come after the page is gone, so the callback holds a Ref and tests it instead
    // of capturing this.
    nock::Ref<AccountPage> self(this);
    account_transfer::Check(engine(), _typed, [self](const account_transfer::Result& r) {
        AccountPage* page = self.get();
        if (!page) return;
        page->_checking = false;
        nock::Text* message = page->txtMessage.get();
        if (!r.ok) {
            if (message) message->setText(r.message);
            return;
        }
        // A code that passed the check can still fail to be applied; the page then stays as it is
        // and shows kNoServerText.
        const bool applied = account_transfer::Apply(page->engine(), r.account);
        if (message) message->setText(applied ? kDone : account_transfer::kNoServerText);
        if (applied) page->Show();  // this device's code is the moved account's now
        // Show has just cleared the message, so the done text must be set again.
        if (applied && message) message->setText(kDone);
    });
}
