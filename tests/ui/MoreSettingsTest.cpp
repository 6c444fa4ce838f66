// The second settings page: opened from the settings dialog in place of its panel, each switch
// and slider stored at once (and the volumes put on the audio sources), the preview's length
// cycling, and the way back by its button or Escape, which closes the page before the dialog.
#include <string>

#include "DialogFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioVolume.h"
#include "game/content/DesktopHabits.h"
#include "game/ui/MoreSettings.h"
#include "game/ui/Setting.h"

namespace spine_test {
namespace {

using SOUND = TheSoundManager::SOUND;

struct MorePage : DialogWorld {
    void SetUp() override {
        DialogWorld::SetUp();
        setting = Open<Setting>(POP_UP::setting);
        engine.step();
        ASSERT_NE(setting->buMore.get(), nullptr);
        more = setting->m_MoreSettings.get();
        ASSERT_NE(more, nullptr);
    }
    PlaySettings Stored() { return PlaySettings::Read(engine.prefs()); }
    bool PanelShows() const { return setting->transform().find("Panel")->gameObject().activeSelf(); }
    MoreSettings::Toggle& ToggleOf(bool PlaySettings::*field) {
        for (auto& t : more->LIST_TOGGLE)
            if (t.field == field) return t;
        throw std::runtime_error("no toggle");
    }
    MoreSettings::Slider& SliderOf(int PlaySettings::*field) {
        for (auto& s : more->LIST_SLIDER)
            if (s.field == field) return s;
        throw std::runtime_error("no slider");
    }

    Setting* setting = nullptr;
    MoreSettings* more = nullptr;
};

TEST_F(MorePage, OpensInPlaceOfTheDialogAndGoesBack) {
    EXPECT_FALSE(more->IsShowing());
    setting->buMore->click();
    EXPECT_TRUE(more->IsShowing());
    EXPECT_FALSE(PanelShows());
    EXPECT_TRUE(ui->isShowing(POP_UP::setting));
    more->buBack->click();
    EXPECT_FALSE(more->IsShowing());
    EXPECT_TRUE(PanelShows());
    // Closed with the page open, the dialog opens on itself next time.
    setting->buMore->click();
    ui->HidePopup(POP_UP::setting);
    engine.step();
    ui->ShowPopup(POP_UP::setting);
    engine.step();
    EXPECT_FALSE(more->IsShowing());
    EXPECT_TRUE(PanelShows());
}

struct ToggleCase {
    const char* name;
    bool PlaySettings::*field;
};

class MorePageToggle : public MorePage, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(MorePageToggle, EachSwitchFlipsItsSettingAndShowsIt) {
    setting->buMore->click();
    MoreSettings::Toggle& toggle = ToggleOf(GetParam().field);
    const bool before = Stored().*GetParam().field;
    EXPECT_EQ(toggle.button->label()->text(), before ? MoreSettings::kOn : MoreSettings::kOff);
    toggle.button->click();
    EXPECT_EQ(Stored().*GetParam().field, !before);
    EXPECT_EQ(toggle.button->label()->text(), !before ? MoreSettings::kOn : MoreSettings::kOff);
    toggle.button->click();
    EXPECT_EQ(Stored().*GetParam().field, before);
}

INSTANTIATE_TEST_SUITE_P(Switches, MorePageToggle,
                         ::testing::Values(ToggleCase{"ghost", &PlaySettings::ghostShot},
                                           ToggleCase{"glint", &PlaySettings::aimGlint},
                                           ToggleCase{"marks", &PlaySettings::shapeMarks},
                                           ToggleCase{"gore", &PlaySettings::reducedGore},
                                           ToggleCase{"shake", &PlaySettings::screenShake},
                                           ToggleCase{"left_handed", &PlaySettings::leftHanded}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MorePage, VolumeSlidersStepStopAtTheEndsAndReachTheSources) {
    setting->buMore->click();
    const float musicBase = music->fBaseVolume;
    MoreSettings::Slider& effects = SliderOf(&PlaySettings::soundVolume);
    EXPECT_FALSE(effects.plus->interactable()) << "already full";
    for (int i = 0; i < 3; ++i) effects.minus->click();
    EXPECT_EQ(Stored().soundVolume, 70);
    EXPECT_EQ(effects.value->text(), "70%");
    EXPECT_FLOAT_EQ(effects.fill->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(sound->audioSource()->volume(), 0.7f);
    MoreSettings::Slider& tracks = SliderOf(&PlaySettings::musicVolume);
    for (int i = 0; i < 12; ++i) tracks.minus->click();
    EXPECT_EQ(Stored().musicVolume, 0);
    EXPECT_FALSE(tracks.minus->interactable());
    EXPECT_FLOAT_EQ(music->audioSource()->volume(), 0.0f);
    tracks.plus->click();
    EXPECT_FLOAT_EQ(music->audioSource()->volume(), musicBase * 0.1f);
    // The mute switches are their own: a muted source keeps its volume setting.
    EXPECT_FALSE(sound->Mute());
}

TEST_F(MorePage, DragSensitivityStaysInItsRange) {
    setting->buMore->click();
    MoreSettings::Slider& drag = SliderOf(&PlaySettings::dragSensitivity);
    for (int i = 0; i < 20; ++i) drag.plus->click();
    EXPECT_EQ(Stored().dragSensitivity, PlaySettings::kMaxDragSensitivity);
    for (int i = 0; i < 30; ++i) drag.minus->click();
    EXPECT_EQ(Stored().dragSensitivity, PlaySettings::kMinDragSensitivity);
}

TEST_F(MorePage, PreviewLengthCyclesThroughItsChoices) {
    setting->buMore->click();
    EXPECT_EQ(more->buPreview->label()->text(), MoreSettings::PreviewLabel(5));
    for (int dots : {12, 25, 5}) {
        more->buPreview->click();
        EXPECT_EQ(Stored().previewDots, dots);
        EXPECT_EQ(more->buPreview->label()->text(), MoreSettings::PreviewLabel(dots));
    }
}

TEST_F(MorePage, StoredVolumesReachTheSourcesWhateverSetThem) {
    PlaySettings s;
    s.soundVolume = 40;
    s.musicVolume = 50;
    s.Write(engine.prefs());
    AudioVolume::Apply(engine);
    EXPECT_FLOAT_EQ(sound->audioSource()->volume(), 0.4f);
    EXPECT_FLOAT_EQ(music->audioSource()->volume(), music->fBaseVolume * 0.5f);
}

struct MorePageEscape : MorePage {
    void SetUp() override {
        nock::PlatformOptions o;
        o.requireFont = false;
        std::string error;
        ASSERT_TRUE(nock::installPlatform(engine, o, error)) << error;
        MorePage::SetUp();
        engine.createObject("DesktopHabits")->addComponent<DesktopHabits>();
        engine.step();
    }
    void Escape() {
        engine.service<nock::Input>()->injectKey({nock::Key::Escape});
        engine.step();
    }
};

TEST_F(MorePageEscape, EscapeClosesThePageFirstThenTheDialog) {
    setting->buMore->click();
    Escape();
    EXPECT_FALSE(more->IsShowing());
    EXPECT_TRUE(ui->isShowing(POP_UP::setting));
    Escape();
    EXPECT_FALSE(ui->isShowing(POP_UP::setting));
}

}  // namespace
}  // namespace spine_test
