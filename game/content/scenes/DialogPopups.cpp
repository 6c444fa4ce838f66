/*
 * Turns empty popup objects into finished dialogs: a titled frame with labels, pictures and
 * buttons at hand-set coordinates. A builder gets its body from PopupFrame, adds the component
 * that runs the dialog, and stores the new widgets in that component's fields, which is the link
 * between layout and behaviour. The reward popup gets no such component and the check-in popup
 * stores no button, so both close through CloseButton, which asks TheUiManager to hide them by
 * kind. The quit dialog's object is made here too, under the canvas, and a second call returns the
 * one already there.
 */
#include "game/content/scenes/DialogPopups.h"

#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/TheSoundManager.h"
#include "game/content/scenes/AccountPageBuild.h"
#include "game/content/scenes/MoreSettingsPage.h"
#include "game/content/scenes/UiBuild.h"
#include "game/data/Texts.h"
#include "game/ui/AboutUs.h"
#include "game/ui/CheckIn.h"
#include "game/ui/MoreSettings.h"
#include "game/ui/PanelFit.h"
#include "game/ui/QuitConfirm.h"
#include "game/ui/Rate.h"
#include "game/ui/Setting.h"
#include "game/ui/TheUiManager.h"

using namespace nock;
using namespace ui_build;
using POP_UP = TheUiManager::POP_UP;

namespace {

// The switches are light buttons with dark labels, so the grey of a muted one reads at a glance.
constexpr Color kSwitchText{0.22f, 0.16f, 0.10f, 1.0f};
constexpr Color kTile{0.24f, 0.20f, 0.15f, 1.0f};
constexpr Color kTileToday{0.42f, 0.33f, 0.16f, 1.0f};

// Finds the art by name in the engine's resources, so it has to be registered before a builder
// runs; RegisterGameScenes registers its content ahead of adding the scenes.
Sprite Picture(Engine& engine, const std::string& name) {
    return engine.resources().find<const VectorArt>(name);
}

Image* Picture(Engine& engine, Transform& parent, const std::string& name, const std::string& art,
               const Place& place) {
    auto* image =
        Node(engine, parent, name, place)->addComponent<Image>(Color{1, 1, 1, 1}, Picture(engine, art));
    image->setPreserveAspect(true);
    // A picture is decoration: as a press target it would take presses meant for whatever lies
    // behind it.
    image->setRaycastTarget(false);
    return image;
}

Button* Switch(Engine& engine, Transform& body, const std::string& name, const std::string& label,
               const Place& place) {
    Button* button = TextButton(engine, body, name, label, place, Color{1, 1, 1, 1});
    if (Text* text = button->label()) text->setColor(kSwitchText);
    return button;
}

// A button that closes its popup; for popups without a component of their own.
Button* CloseButton(Engine& engine, Transform& body, POP_UP kind, const std::string& label,
                    const Place& place, Color color, TheSoundManager::SOUND sound) {
    Button* button = TextButton(engine, body, "buBack", label, place, color);
    // The listener runs after this function has returned, so kind and sound are captured by value;
    // a reference to either parameter would dangle by then.
    button->onClick().addListener([kind, sound] {
        TheSoundManager::PlaySound(sound);
        // The manager is looked up at the click, not at build time. If it is gone by then, the
        // click still plays its sound but hides nothing.
        if (TheUiManager* ui = TheUiManager::Instance.get()) ui->HidePopup(kind);
    });
    return button;
}

}  // namespace

// Lays out two switches, two rows of three links, then Back and Menu. The links are 176 wide at x
// -190, 0 and 190, which leaves 14 between neighbours, so a longer label has little room to grow.
void BuildSettingPopup(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, tr("common.settings"), {640, 580});
    auto* setting = popup.addComponent<Setting>();
    setting->buMusic =
        Switch(engine, body, "buMusic", Setting::kMusicOn, {{0.5f, 0.0f}, {-135, 140}, {250, 72}});
    setting->buSound =
        Switch(engine, body, "buSound", Setting::kSoundOn, {{0.5f, 0.0f}, {135, 140}, {250, 72}});
    // Hands Setting the same dark colour that Switch put on both labels, so one constant decides
    // it for the builder and the component.
    setting->m_ColorOfAudioText = kSwitchText;
    const Place links[] = {{{0.5f, 0.0f}, {-190, 240}, {176, 56}},
                           {{0.5f, 0.0f}, {0, 240}, {176, 56}},
                           {{0.5f, 0.0f}, {190, 240}, {176, 56}}};
    setting->buFacebook =
        TextButton(engine, body, "buFacebook", tr("settings.community"), links[0], kButtonQuiet, 26);
    setting->buLikeUs =
        TextButton(engine, body, "buLikeUs", tr("settings.rate_us"), links[1], kButtonQuiet, 26);
    setting->buMoregame =
        TextButton(engine, body, "buMoregame", tr("settings.more_games"), links[2], kButtonQuiet, 26);
    setting->buReport = TextButton(engine, body, "buReport", tr("settings.report"),
                                   {{0.5f, 0.0f}, {-190, 312}, {176, 56}}, kButtonQuiet, 26);
    setting->buAbout = TextButton(engine, body, "buAbout", tr("settings.about"),
                                  {{0.5f, 0.0f}, {0, 312}, {176, 56}}, kButtonQuiet, 26);
    setting->buMore = TextButton(engine, body, "buMore", tr("settings.more"),
                                 {{0.5f, 0.0f}, {190, 312}, {176, 56}}, kButton, 26);
    setting->buBack =
        TextButton(engine, body, "buBack", tr("common.back"), {{0.5f, 0.0f}, {0, 404}, {300, 64}});
    setting->buMenu = TextButton(engine, body, "buMenu", tr("common.menu"),
                                 {{0.5f, 0.0f}, {0, 484}, {300, 56}}, kButtonQuiet);
    FitPanelOnShow(popup);
    // The extra page comes first because the account page is attached to it. If the result is null
    // the account page is skipped, and the dialog is built without either.
    setting->m_MoreSettings = BuildMoreSettingsPage(engine, popup);
    if (setting->m_MoreSettings) BuildAccountPage(engine, popup, *setting->m_MoreSettings);
}

void BuildAboutUsPopup(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, tr("settings.about"), {620, 560});
    auto* about = popup.addComponent<AboutUs>();
    about->imaLogo = Picture(engine, body, "imaLogo", "ui/logo", {{0.5f, 0.0f}, {0, 128}, {112, 112}});
    Label(engine, body, "txtName", std::string(TheUiManager::kProductName) + "  v" + NOCK_VERSION, 30,
          {{0.5f, 0.0f}, {0, 250}, {560, 40}}, kTextGold);
    about->txtContent = Label(engine, body, "txtContent", "", 25, {{0.5f, 0.0f}, {0, 290}, {560, 86}});
    about->txtContent->setWrap(true);  // the address is data: a long one breaks instead of spilling
    about->buLikeUs = TextButton(engine, body, "buLikeUs", tr("settings.rate_us"),
                                 {{0.5f, 0.0f}, {-130, 386}, {230, 56}}, kButtonQuiet, 26);
    about->buMoregame = TextButton(engine, body, "buMoregame", tr("settings.more_games"),
                                   {{0.5f, 0.0f}, {130, 386}, {230, 56}}, kButtonQuiet, 26);
    about->buBack =
        TextButton(engine, body, "buBack", tr("common.back"), {{0.5f, 0.0f}, {0, 462}, {300, 62}});
}

void BuildRatePopup(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, tr("rate.title"), {620, 340});
    auto* rate = popup.addComponent<Rate>();
    rate->txtContent = Label(engine, body, "txtContent", "", 34, {{0.5f, 0.0f}, {0, 130}, {560, 96}});
    rate->txtContent->setWrap(true);
    rate->buYes = TextButton(engine, body, "buYes", "", {{0.5f, 0.0f}, {-135, 246}, {240, 62}}, kButton, 28);
    rate->buNot =
        TextButton(engine, body, "buNot", "", {{0.5f, 0.0f}, {135, 246}, {240, 62}}, kButtonQuiet, 28);
    // Runs last, once the label and both buttons are in their fields: all three were made with
    // empty text, and a call further up would find fields still unset.
    rate->ShowText();
}

void BuildCheckInPopup(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, tr("checkin.title"), {780, 420});
    // Added ahead of the tiles because the loop below reads iCurrentDay from it.
    auto* checkIn = popup.addComponent<CheckIn>();
    Label(engine, body, "txtHint", tr("checkin.hint"), 26, {{0.5f, 0.0f}, {0, 112}, {700, 36}}, kTextGold);
    // A week of gifts; the last day's is the big one.
    const std::array<const char*, 7> gifts = {
        "support/more_hp", "support/freeze", "support/shield", "support/supper_arrow",
        "support/more_hp", "support/freeze", "ui/logo"};
    constexpr float kTileW = 94, kGap = 10;
    // Centre of the first tile, measured from the middle of the body: the row is 7 * 94 + 6 * 10 =
    // 718 wide, half of that is 359, and moving in by half a tile gives -312. Steps of 104 then
    // end at 312, so the row stays centred.
    const float left = -(7 * kTileW + 6 * kGap) / 2 + kTileW / 2;
    for (int day = 0; day < 7; ++day) {
        const float x = left + static_cast<float>(day) * (kTileW + kGap);
        // Days count from 0 here but from 1 in names and labels: iCurrentDay 2 lights the tile
        // day_3. The choice is made once, while building, so a later change of iCurrentDay does
        // not recolour these tiles by itself. A value outside 0 to 6 lights none.
        const bool today = day == checkIn->iCurrentDay;
        Image* tile = Panel(engine, body, "day_" + std::to_string(day + 1),
                            {{0.5f, 0.0f}, {x, 160}, {kTileW, 132}}, today ? kTileToday : kTile);
        Transform& t = tile->gameObject().transform();
        Label(engine, t, "txtDay", tr("checkin.day", day + 1), 24, {{0.5f, 0.0f}, {0, 8}, {kTileW, 30}},
              today ? kTextGold : kTextLight);
        Picture(engine, t, "imaGift", gifts[static_cast<std::size_t>(day)],
                {{0.5f, 0.0f}, {0, 46}, {70, 70}});
    }
    CloseButton(engine, body, POP_UP::check_in, tr("common.back"), {{0.5f, 0.0f}, {0, 326}, {300, 60}},
                kButtonQuiet, TheSoundManager::SOUND::ui_click_back);
}

void BuildRewardPopup(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, tr("reward.title"), {580, 420});
    const char* supports[] = {"support/supper_arrow", "support/freeze", "support/more_hp", "support/shield"};
    for (int i = 0; i < 4; ++i) {
        // Centres fall at -165, -55, 55 and 165. With slots 96 wide that leaves gaps of 14 and a
        // row balanced around the middle.
        const float x = -165.0f + 110.0f * static_cast<float>(i);
        Image* slot =
            Panel(engine, body, "slot_" + std::to_string(i), {{0.5f, 0.0f}, {x, 126}, {96, 96}}, kTile);
        Picture(engine, slot->gameObject().transform(), "imaGift", supports[i], {{0.5f, 0.5f}, {}, {76, 76}});
    }
    Label(engine, body, "txtContent", tr("note.gift"), 32, {{0.5f, 0.0f}, {0, 236}, {520, 80}});
    CloseButton(engine, body, POP_UP::reward, tr("common.ok"), {{0.5f, 0.0f}, {0, 330}, {300, 62}}, kButton,
                TheSoundManager::SOUND::ui_click_next);
}

GameObject* CreateQuitConfirm(Engine& engine, Transform& canvas) {
    // A dialog found under this name is returned as it is, so repeated calls do not pile up
    // copies. It may be showing at that moment; only a new one is set inactive.
    if (Transform* existing = canvas.find(QuitConfirm::kObjectName)) return &existing->gameObject();
    GameObject* popup = engine.createObject(QuitConfirm::kObjectName, &canvas);
    popup->setActive(false);  // its steps wait for the first showing, when every field is set
    Transform& body = PopupFrame(engine, *popup, tr("quit.title"), {540, 320});
    auto* quit = popup->addComponent<QuitConfirm>();
    Label(engine, body, "txtContent", tr("quit.ask", TheUiManager::kProductName), 34,
          {{0.5f, 0.0f}, {0, 132}, {480, 60}});
    quit->buQuit =
        TextButton(engine, body, "buQuit", tr("quit.quit"), {{0.5f, 0.0f}, {-120, 222}, {210, 62}});
    quit->buBack = TextButton(engine, body, "buBack", tr("common.cancel"),
                              {{0.5f, 0.0f}, {120, 222}, {210, 62}}, kButtonQuiet);
    return popup;
}
