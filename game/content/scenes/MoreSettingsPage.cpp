/*
 * Fills a page with switch rows, slider rows and a few plain buttons, and hands them all to one
 * MoreSettings component. The row helpers place their widgets from a column centre and a row
 * number, and tie them to a setting through a pointer to a PlaySettings member, so no settings
 * object is needed while building. The builder stores the rows in the component's lists, notes
 * which pieces of the popup the page covers, then calls Bind and hides the page. The popup's own
 * frame has to be built before this runs.
 */
#include "game/content/scenes/MoreSettingsPage.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/scenes/UiBuild.h"
#include "game/data/Texts.h"
#include "game/ui/MoreSettings.h"

using namespace nock;
using namespace ui_build;

namespace {

constexpr float kColumn = 255.0f;  // each column's centre from the middle
constexpr float kFirstRow = 122.0f;
// The step is the row height plus a gap of 18 (58 + 18 = 76); a taller row needs a larger step, or
// neighbours touch.
constexpr float kRowStep = 76.0f;
constexpr float kRowHeight = 58.0f;
constexpr Color kTrack{0.08f, 0.07f, 0.06f, 1.0f};
constexpr Color kTrackFill{0.86f, 0.70f, 0.28f, 1.0f};

// Gives a row's top edge, counted down from the top of the panel: row 0 is at 122 and row 5 at 122
// + 76 * 5 = 502.
float RowY(int row) {
    return kFirstRow + kRowStep * static_cast<float>(row);
}

// The text box sits left of the column's centre: in the right column it is centred at 255 - 118 =
// 137 and runs from 12 to 262. The object's name holds only the row number, so both columns'
// labels of one row share a name.
void RowLabel(Engine& engine, Transform& body, float column, int row, const std::string& text) {
    Label(engine, body, "txt_" + std::to_string(row), text, 28,
          {{0.5f, 0.0f}, {column - 118, RowY(row)}, {250, kRowHeight}}, kTextLight, TextAnchor::MiddleLeft);
}

MoreSettings::Toggle ToggleRow(Engine& engine, Transform& body, float column, int row,
                               const std::string& name, const std::string& text, bool PlaySettings::*field) {
    RowLabel(engine, body, column, row, text);
    Button* button = TextButton(engine, body, name, MoreSettings::kOn,
                                {{0.5f, 0.0f}, {column + 160, RowY(row)}, {150, kRowHeight}}, kButton, 28);
    return {button, field};
}

// Lays minus, track and plus side by side with gaps of 6: in the right column they cover 271 to
// 323, 329 to 463 and 469 to 521. The limits and the step are only stored here; nothing is clamped
// while building.
MoreSettings::Slider SliderRow(Engine& engine, Transform& body, float column, int row,
                               const std::string& name, const std::string& text, int PlaySettings::*field,
                               int min, int max, int step) {
    RowLabel(engine, body, column, row, text);
    MoreSettings::Slider slider;
    slider.field = field;
    slider.min = min;
    slider.max = max;
    slider.step = step;
    slider.minus = TextButton(engine, body, name + "_minus", "−",
                              {{0.5f, 0.0f}, {column + 42, RowY(row)}, {52, kRowHeight}}, kButtonQuiet, 32);
    slider.plus = TextButton(engine, body, name + "_plus", "+",
                             {{0.5f, 0.0f}, {column + 240, RowY(row)}, {52, kRowHeight}}, kButtonQuiet, 32);
    // Starting 8 lower and being 16 shorter keeps the track, 42 high, centred beside the 58 high
    // buttons.
    Image* track = Panel(engine, body, name + "_track",
                         {{0.5f, 0.0f}, {column + 141, RowY(row) + 8}, {134, kRowHeight - 16}}, kTrack);
    GameObject* fill = engine.createObject("Fill", &track->gameObject().transform());
    fill->addComponent<RectTransform>()->stretch(3.0f);
    slider.fill = fill->addComponent<Image>(kTrackFill);
    slider.fill->setRaycastTarget(false);
    // Made after the fill under the same parent, so the number lies over the bar.
    slider.value = Label(engine, track->gameObject().transform(), "Value", "100%", 24,
                         {{0.5f, 0.5f}, {}, {134, kRowHeight - 16}});
    return slider;
}

}  // namespace

MoreSettings* BuildMoreSettingsPage(Engine& engine, GameObject& settingPopup) {
    GameObject* page = engine.createObject(MoreSettings::kObjectName, &settingPopup.transform());
    page->addComponent<RectTransform>()->stretch();
    // Both pieces are centred and the frame is 8 larger each way, so an edge of 4 shows on every
    // side of the panel.
    Panel(engine, page->transform(), "Frame", {{0.5f, 0.5f}, {}, kPanelSize + Vec2{8, 8}}, kPanelEdge);
    Transform& body = Panel(engine, page->transform(), "Panel", {{0.5f, 0.5f}, {}, kPanelSize}, kPanel)
                          ->gameObject()
                          .transform();
    Label(engine, body, "Title", tr("settings.more"), 46.0f, {{0.5f, 0.0f}, {0, 50}, {kPanelSize.x - 40, 70}},
          kTextGold);

    auto* more = page->addComponent<MoreSettings>();
    const float left = -kColumn, right = kColumn;
    // The row numbers decide the place on screen, not the list order: buLeftHanded is sixth in the
    // list yet tops the right column. Rows 1 to 4 on the right stay free for the preview and the
    // sliders.
    more->LIST_TOGGLE = {
        ToggleRow(engine, body, left, 0, "buGhostShot", tr("more.ghost_shot"), &PlaySettings::ghostShot),
        ToggleRow(engine, body, left, 1, "buAimGlint", tr("more.aim_glint"), &PlaySettings::aimGlint),
        ToggleRow(engine, body, left, 2, "buShapeMarks", tr("more.shape_marks"), &PlaySettings::shapeMarks),
        ToggleRow(engine, body, left, 3, "buReducedGore", tr("more.reduced_gore"),
                  &PlaySettings::reducedGore),
        ToggleRow(engine, body, left, 4, "buScreenShake", tr("more.screen_shake"),
                  &PlaySettings::screenShake),
        ToggleRow(engine, body, right, 0, "buLeftHanded", tr("more.left_handed"), &PlaySettings::leftHanded),
        ToggleRow(engine, body, left, 5, "buInstantReplay", tr("more.instant_replay"),
                  &PlaySettings::instantReplay),
        ToggleRow(engine, body, right, 5, "buOfflineProgress", tr("more.offline_progress"),
                  &PlaySettings::offlineProgress),
    };
    RowLabel(engine, body, right, 1, tr("more.preview"));
    more->buPreview = TextButton(engine, body, "buPreview", MoreSettings::PreviewLabel(5),
                                 {{0.5f, 0.0f}, {right + 141, RowY(1)}, {250, kRowHeight}}, kButtonQuiet, 26);
    more->LIST_SLIDER = {
        SliderRow(engine, body, right, 2, "slDrag", tr("more.drag"), &PlaySettings::dragSensitivity,
                  PlaySettings::kMinDragSensitivity, PlaySettings::kMaxDragSensitivity,
                  PlaySettings::kSensitivityStep),
        SliderRow(engine, body, right, 3, "slSound", tr("more.sound"), &PlaySettings::soundVolume, 0, 100,
                  PlaySettings::kVolumeStep),
        SliderRow(engine, body, right, 4, "slMusic", tr("more.music"), &PlaySettings::musicVolume, 0, 100,
                  PlaySettings::kVolumeStep),
    };
    more->buBack =
        TextButton(engine, body, "buBack", tr("common.back"), {{0.5f, 0.0f}, {0, RowY(6) + 10}, {300, 64}});
    // Beside the way back, opposite the account page's button.
    more->buLanguage = TextButton(engine, body, "buLanguage", tr("more.language"),
                                  {{0.5f, 0.0f}, {330, RowY(6) + 10}, {220, 64}}, kButtonQuiet, 26);
    // The search starts at the popup, so it means the popup's pieces and not the page's own
    // children of the same names. A name that is not found is skipped, which leaves the list
    // shorter.
    for (const char* covered : {"Frame", "Panel"})
        if (Transform* t = settingPopup.transform().find(covered))
            more->LIST_COVERED.push_back(t->gameObject().ref());
    // Comes after the buttons, lists and covered pieces are stored, so Bind works on a complete
    // component.
    more->Bind();
    page->setActive(false);
    return more;
}
