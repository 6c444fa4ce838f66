/*
 * Builds the canvas that holds the game's popups. CreatePopupCanvas instantiates a template whose
 * builder adds the Canvas and TheUiManager to the root, then walks through the popup kinds. For
 * each kind it creates a child object, lets BuildPopup fill it, hides it and lists it with the
 * manager, so the manager finds popups by reference and no popup shows at the start. Some popups
 * are built here, the others by builders from the dialog, end and shop sources.
 */
#include "game/content/scenes/PopupCanvas.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdNote.h"
#include "game/content/scenes/DialogPopups.h"
#include "game/content/scenes/EndPopups.h"
#include "game/content/scenes/ShopPopup.h"
#include "game/content/scenes/UiBuild.h"
#include "game/data/Texts.h"
#include "game/ui/Loading.h"
#include "game/ui/Note.h"
#include "game/ui/PanelFit.h"
#include "game/ui/Pause.h"
#include "game/ui/TheUiManager.h"
#include "game/ui/Tutorial.h"
#include "game/ui/TutorialWording.h"

using namespace nock;
using namespace ui_build;
using POP_UP = TheUiManager::POP_UP;

namespace {

// Fade step per frame: about 0.17 s in, 0.55 s out, so the swap at 0.25 s is well covered.
constexpr float kCoverFadeSpeed = 0.03f;

// The two small buttons share one line: centred at -80 and 80 and 140 wide, they cover -150 to -10
// and 10 to 150, which lines up with the 300 wide buttons above and below. FitPanelOnShow is
// called last, when the panel has all its content.
void BuildPause(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, tr("pause.title"), {520, 470});
    auto* pause = popup.addComponent<Pause>();
    pause->buBack =
        TextButton(engine, body, "buBack", tr("common.continue"), {{0.5f, 0.0f}, {0, 140}, {300, 64}});
    pause->buReplay =
        TextButton(engine, body, "buReplay", tr("common.replay"), {{0.5f, 0.0f}, {0, 220}, {300, 64}});
    pause->buTutorial = TextButton(engine, body, "buTutorial", tr("tutorial.title"),
                                   {{0.5f, 0.0f}, {-80, 300}, {140, 56}}, kButtonQuiet);
    pause->buSetting = TextButton(engine, body, "buSetting", tr("common.settings"),
                                  {{0.5f, 0.0f}, {80, 300}, {140, 56}}, kButtonQuiet);
    pause->buMenu = TextButton(engine, body, "buMenu", tr("common.menu"), {{0.5f, 0.0f}, {0, 380}, {300, 56}},
                               kButtonQuiet);
    FitPanelOnShow(popup);
}

// The card explains the archer standing at its post on the left, so it sits right of it.
constexpr float kTutorialShift = 90.0f;

void BuildTutorial(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, tr("tutorial.title"), {760, 440});
    // The frame and the panel are separate objects, so both need the same offset or the edge would
    // come away from the card. The lookup relies on PopupFrame having made children with exactly
    // these names.
    for (const char* part : {"Frame", "Panel"})
        popup.transform().find(part)->gameObject().getComponent<RectTransform>()->setOffset(
            {kTutorialShift, 0});
    Text* howTo =
        Label(engine, body, "txtHowTo", TutorialWording::kPointer, 30, {{0.5f, 0.0f}, {0, 120}, {660, 210}});
    popup.addComponent<TutorialWording>()->txtHowTo = howTo;
    popup.addComponent<Tutorial>()->buClose =
        TextButton(engine, body, "buClose", tr("common.close"), {{0.5f, 0.0f}, {0, 360}, {260, 62}});
}

// The content text starts empty, to be set when a note is shown. The two buttons mirror each other
// around the middle: centred at -110 and 110 and 190 wide, they leave a gap of 30.
void BuildNote(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, tr("note.title"), {560, 360});
    auto* note = popup.addComponent<Note>();
    note->txtContent = Label(engine, body, "txtContent", "", 32, {{0.5f, 0.0f}, {0, 130}, {500, 130}});
    note->buDone = TextButton(engine, body, "buDone", tr("common.ok"), {{0.5f, 0.0f}, {110, 276}, {190, 60}});
    note->buBack = TextButton(engine, body, "buBack", tr("common.back"),
                              {{0.5f, 0.0f}, {-110, 276}, {190, 60}}, kButtonQuiet);
    // The ads open the note after a video and when the player is not logged in.
    AdNote::Opener = Note::ShowNote;
}

// The cover has no frame or panel: it stretches over its parent and starts with alpha 0, so it is
// fully transparent until it fades in.
void BuildLoading(GameObject& popup) {
    popup.addComponent<RectTransform>()->stretch();
    popup.addComponent<Image>(Color{0.05f, 0.04f, 0.03f, 0.0f});
    popup.addComponent<Loading>()->fSpeed = kCoverFadeSpeed;
}

// Picks the builder for one kind. There is no default case, so a new kind without a case here
// would still be created and listed, but as an empty object.
void BuildPopup(Engine& engine, GameObject& popup, POP_UP kind) {
    switch (kind) {
        case POP_UP::pause:
            BuildPause(engine, popup);
            break;
        case POP_UP::victory:
            BuildVictoryPopup(engine, popup);
            break;
        case POP_UP::gameover:
            BuildGameoverPopup(engine, popup);
            break;
        case POP_UP::tutorial:
            BuildTutorial(engine, popup);
            break;
        case POP_UP::note:
            BuildNote(engine, popup);
            break;
        case POP_UP::loading:
            BuildLoading(popup);
            break;
        case POP_UP::setting:
            BuildSettingPopup(engine, popup);
            break;
        case POP_UP::about_us:
            BuildAboutUsPopup(engine, popup);
            break;
        case POP_UP::shop:
            BuildShopPopup(engine, popup);
            break;
        case POP_UP::rate:
            BuildRatePopup(engine, popup);
            break;
        case POP_UP::video_reward:
            BuildVideoRewardPopup(engine, popup);
            break;
        case POP_UP::reward:
            BuildRewardPopup(engine, popup);
            break;
        case POP_UP::check_in:
            BuildCheckInPopup(engine, popup);
            break;
    }
}

// Runs as the template's builder and therefore gets only the root; the engine is taken from it.
// The manager is added before the loop because each finished popup is pushed into its list.
void BuildPopupCanvas(GameObject& root) {
    Engine& engine = root.engine();
    auto* canvas = root.addComponent<Canvas>();
    canvas->setSortingOrder(TheUiManager::kPopupCanvasOrder);
    auto* ui = root.addComponent<TheUiManager>();
    ui->m_CanvasOfPopup = canvas;
    // Counts from value 0 up to and including tutorial, so the enum must stay without gaps and
    // tutorial must stay its last kind: one added after it would not be built. The list ends up in
    // the same order as the enum.
    for (int i = 0; i <= static_cast<int>(POP_UP::tutorial); ++i) {
        const auto kind = static_cast<POP_UP>(i);
        GameObject* popup = engine.createObject(std::string(toString(kind)), &root.transform());
        BuildPopup(engine, *popup, kind);
        // Hidden only after it is filled, so the builders work on an active object.
        popup->setActive(false);
        ui->LIST_POP_UP.push_back({kind, popup->ref()});
    }
}

}  // namespace

GameObject* CreatePopupCanvas(Engine& engine) {
    return engine.instantiate(Template{kPopupCanvasName, BuildPopupCanvas});
}
