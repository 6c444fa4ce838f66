/*
 * Builds the account page as a hidden child of the settings popup and adds the button that opens
 * it. The widgets the page works with later are stored in AccountPage's fields while the plain
 * captions are left to stand. Bind runs once those fields, the QR maker and the covered list are
 * filled, so a new widget belongs before that call. The way in is added last and only if the
 * more-settings page has a child named "Panel".
 */
#include "game/content/scenes/AccountPageBuild.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/art/QrArt.h"
#include "game/content/scenes/UiBuild.h"
#include "game/data/Texts.h"
#include "game/ui/AccountPage.h"
#include "game/ui/MoreSettings.h"

using namespace nock;
using namespace ui_build;

namespace {
constexpr Color kField{0.06f, 0.05f, 0.04f, 1.0f};
constexpr Color kCodeBack{0.0f, 0.0f, 0.0f, 0.35f};
}  // namespace

AccountPage* BuildAccountPage(Engine& engine, GameObject& settingPopup, MoreSettings& more) {
    GameObject* page = engine.createObject("account_page", &settingPopup.transform());
    page->addComponent<RectTransform>()->stretch();
    // The frame is 8 units larger than the panel and shares its centre, so 4 units of edge show on
    // each side.
    Panel(engine, page->transform(), "Frame", {{0.5f, 0.5f}, {}, kPanelSize + Vec2{8, 8}}, kPanelEdge);
    Transform& body = Panel(engine, page->transform(), "Panel", {{0.5f, 0.5f}, {}, kPanelSize}, kPanel)
                          ->gameObject()
                          .transform();
    Label(engine, body, "Title", tr("account.title"), 46.0f, {{0.5f, 0.0f}, {0, 40}, {kPanelSize.x - 40, 70}},
          kTextGold);

    auto* account = page->addComponent<AccountPage>();
    Label(engine, body, "txtMine", tr("account.mine"), 24, {{0.5f, 0.0f}, {0, 110}, {kPanelSize.x - 80, 36}},
          kTextLight);
    Panel(engine, body, "CodeBack", {{0.5f, 0.0f}, {0, 152}, {kPanelSize.x - 80, 150}}, kCodeBack)
        ->setRaycastTarget(false);
    account->txtCode =
        Label(engine, body, "txtCode", "", 28, {{0.0f, 0.0f}, {60, 160}, {790, 136}}, kTextGold);
    // At y 153 and 148 high, the picture ends at 301, one unit inside the code's backing, which
    // runs from 152 to 302.
    Image* qr = Panel(engine, body, "imaQr", {{1.0f, 0.0f}, {-44, 153}, {148, 148}}, Color{1, 1, 1, 1});
    qr->setRaycastTarget(false);
    qr->setPreserveAspect(true);
    account->imaQr = qr;
    account->MakeQr = [](const std::string& text) { return art::QrPicture(text, 1.0f); };
    account->txtCode->setWrap(true);
    Label(engine, body, "txtOther", tr("account.other"), 24, {{0.0f, 0.0f}, {60, 330}, {600, 36}}, kTextLight,
          TextAnchor::MiddleLeft);
    Image* field = Panel(engine, body, "Field", {{0.5f, 0.0f}, {0, 372}, {kPanelSize.x - 80, 110}}, kField);
    account->buField = field->gameObject().addComponent<Button>();
    // A child of the field, so its place is relative to it: 30 units narrower leaves 15 free at
    // each side.
    account->txtField =
        Label(engine, field->gameObject().transform(), "txtField", AccountPage::kPrompt, 24,
              {{0.5f, 0.5f}, {}, {kPanelSize.x - 110, 100}}, kTextLight, TextAnchor::MiddleLeft);
    account->txtField->setWrap(true);
    account->txtMessage =
        Label(engine, body, "txtMessage", "", 26, {{0.5f, 0.0f}, {0, 496}, {kPanelSize.x - 80, 40}},
              Color{1.0f, 0.55f, 0.45f, 1});
    account->buUse =
        TextButton(engine, body, "buUse", tr("account.use"), {{0.5f, 0.0f}, {-170, 570}, {300, 64}});
    account->buBack = TextButton(engine, body, "buBack", tr("common.back"),
                                 {{0.5f, 0.0f}, {170, 570}, {300, 64}}, kButtonQuiet);
    account->LIST_COVERED.push_back(more.gameObject().ref());
    account->Bind();
    page->setActive(false);

    // Its way in, on the more-settings page beside the way back.
    if (Transform* morePanel = more.transform().find("Panel")) {
        Button* open = TextButton(engine, *morePanel, "buAccount", tr("account.title"),
                                  {{0.5f, 0.0f}, {-330, 588}, {220, 64}}, kButtonQuiet, 26);
        // The listener keeps a plain pointer, so the page must live as long as this button.
        open->onClick().addListener([account] { account->Show(); });
    }
    return account;
}
