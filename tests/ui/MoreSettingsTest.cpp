// The second settings page: opened from the settings dialog in place of its panel, each switch
// and slider stored at once (and the volumes put on the audio sources), the preview's length
// cycling, the language switch, and the way back by its button or Escape, which closes the page
// before the dialog.
#include <string>

#include "DialogFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioVolume.h"
#include "game/content/DesktopHabits.h"
#include "game/ui/LanguageSwitch.h"
#include "game/ui/MoreSettings.h"
#include "game/ui/Setting.h"

namespace spine_test {
namespace {

using SOUND = TheSoundManager::SOUND;

// Drives the second settings page by clicking its buttons and checks that each change reaches the
// stored preferences, the labels and, for the volumes, the audio sources. MorePage opens the
// settings dialog in a DialogWorld and keeps plain pointers to the dialog and to the page it
// holds. Stored reads the preferences anew on each call, so a check sees what was written and not
// an earlier copy. MorePageEscape adds a platform so that keys can be injected, and the language
// test searches the labels of the whole object tree.
struct MorePage : DialogWorld {
    void SetUp() override {
        DialogWorld::SetUp();
        setting = Open<Setting>(POP_UP::setting);
        engine.step();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them.
        ASSERT_NE(setting->buMore.get(), nullptr);
        more = setting->m_MoreSettings.get();
        ASSERT_NE(more, nullptr);
    }
    PlaySettings Stored() { return PlaySettings::Read(engine.prefs()); }
    bool PanelShows() const { return setting->transform().find("Panel")->gameObject().activeSelf(); }
    // Finds a row by the setting it is bound to, so the tests do not depend on the order of the
    // rows on the page. A setting without a row throws, since there is nothing to refer to.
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
    // The page takes the place of the dialog's panel only; the dialog itself still counts as the
    // popup being shown.
    EXPECT_TRUE(ui->isShowing(POP_UP::setting));
    more->buBack->click();
    EXPECT_FALSE(more->IsShowing());
    EXPECT_TRUE(PanelShows());
    // Closed with the page open, the dialog opens on itself next time.
    setting->buMore->click();
    // Hidden without going through buBack, so the page's own way back has not run when the dialog
    // is shown again.
    ui->HidePopup(POP_UP::setting);
    engine.step();
    ui->ShowPopup(POP_UP::setting);
    engine.step();
    EXPECT_FALSE(more->IsShowing());
    EXPECT_TRUE(PanelShows());
}

struct ToggleCase {
    const char* name;
    // A pointer to member serves both to find the row and to read the same field from the stored
    // settings.
    bool PlaySettings::*field;
};

class MorePageToggle : public MorePage, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(MorePageToggle, EachSwitchFlipsItsSettingAndShowsIt) {
    setting->buMore->click();
    MoreSettings::Toggle& toggle = ToggleOf(GetParam().field);
    // The starting value is read and not assumed, so switches that begin on and switches that
    // begin off share this body. Two clicks must lead back to it.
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
    // The music source plays at its base volume times the setting, so the base is needed to work
    // out the expected values below.
    const float musicBase = music->fBaseVolume;
    MoreSettings::Slider& effects = SliderOf(&PlaySettings::soundVolume);
    EXPECT_FALSE(effects.plus->interactable()) << "already full";
    // Each click takes off ten points: 100, 90, 80, 70. The fill and the source take the same
    // figure as a fraction, 0.7.
    for (int i = 0; i < 3; ++i) effects.minus->click();
    EXPECT_EQ(Stored().soundVolume, 70);
    EXPECT_EQ(effects.value->text(), "70%");
    EXPECT_FLOAT_EQ(effects.fill->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(sound->audioSource()->volume(), 0.7f);
    MoreSettings::Slider& tracks = SliderOf(&PlaySettings::musicVolume);
    // Ten clicks cover the range from 100 to 0; the two extra ones must leave it at 0 and not
    // below.
    for (int i = 0; i < 12; ++i) tracks.minus->click();
    EXPECT_EQ(Stored().musicVolume, 0);
    EXPECT_FALSE(tracks.minus->interactable());
    EXPECT_FLOAT_EQ(music->audioSource()->volume(), 0.0f);
    // One step up from silence is 10, so the source gets a tenth of its base volume.
    tracks.plus->click();
    EXPECT_FLOAT_EQ(music->audioSource()->volume(), musicBase * 0.1f);
    // The mute switches are their own: a muted source keeps its volume setting.
    EXPECT_FALSE(sound->Mute());
}

TEST_F(MorePage, DragSensitivityStaysInItsRange) {
    setting->buMore->click();
    MoreSettings::Slider& drag = SliderOf(&PlaySettings::dragSensitivity);
    // The loops click more often than the range has steps, so the limit is what stops the value.
    // The second loop starts from the maximum and therefore crosses the whole range.
    for (int i = 0; i < 20; ++i) drag.plus->click();
    EXPECT_EQ(Stored().dragSensitivity, PlaySettings::kMaxDragSensitivity);
    for (int i = 0; i < 30; ++i) drag.minus->click();
    EXPECT_EQ(Stored().dragSensitivity, PlaySettings::kMinDragSensitivity);
}

TEST_F(MorePage, PreviewLengthCyclesThroughItsChoices) {
    setting->buMore->click();
    EXPECT_EQ(more->buPreview->label()->text(), MoreSettings::PreviewLabel(5));
    // The page starts at 5, so the third click checks the wrap from 25 back to the first choice.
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
    // Apply is given nothing but the engine, so the volumes have to come from the preferences
    // written just before and not from a click on the page.
    AudioVolume::Apply(engine);
    EXPECT_FLOAT_EQ(sound->audioSource()->volume(), 0.4f);
    EXPECT_FLOAT_EQ(music->audioSource()->volume(), music->fBaseVolume * 0.5f);
}

struct MorePageEscape : MorePage {
    void SetUp() override {
        // The platform is installed before the dialog is opened, and DesktopHabits is added
        // afterwards with a step of its own, so that it is running before the first key arrives.
        nock::PlatformOptions o;
        o.requireFont = false;
        std::string error;
        ASSERT_TRUE(nock::installPlatform(engine, o, error)) << error;
        MorePage::SetUp();
        engine.createObject("DesktopHabits")->addComponent<DesktopHabits>();
        engine.step();
    }
    void Escape() {
        // The key is injected first and handled by the step that follows, so one call amounts to
        // one press.
        engine.service<nock::Input>()->injectKey({nock::Key::Escape});
        engine.step();
    }
};

TEST_F(MorePageEscape, EscapeClosesThePageFirstThenTheDialog) {
    setting->buMore->click();
    // One press must close one layer only: the dialog has to be still showing after it.
    Escape();
    EXPECT_FALSE(more->IsShowing());
    EXPECT_TRUE(ui->isShowing(POP_UP::setting));
    Escape();
    EXPECT_FALSE(ui->isShowing(POP_UP::setting));
}

// Every label of the popups, shown or not, changes language at once, numbers kept; the
// choice is stored, and switching back brings the Chinese texts back exactly.
TEST_F(MorePage, TheLanguageSwitchRelabelsEveryScreenAndIsStored) {
    // The language is switched without naming an engine, so the choice would outlast this test.
    // The destructor sets it back even when an ASSERT returns early.
    struct BackToChinese {
        ~BackToChinese() { language_switch::Use(Language::zh); }
    } guard;
    // Compares whole texts, so a longer label that merely contains the words does not count.
    // Passing true includes labels on inactive objects, which is how screens that are not open are
    // covered.
    const auto shows = [this](const std::string& text) {
        for (nock::GameObject* root : engine.roots())
            for (const nock::Text* label : root->getComponentsInChildren<nock::Text>(true))
                if (label->text() == text) return true;
        return false;
    };
    const auto label = [](const nock::Ref<nock::Button>& button) { return button->label()->text(); };
    setting->buMore->click();
    ASSERT_EQ(label(more->buLanguage), "语言：中文");
    // Proves that these texts are there to begin with; without it, their absence after the switch
    // would show nothing.
    ASSERT_TRUE(shows("更多设置") && shows("第1天") && shows("得分: 0"));

    more->buLanguage->click();
    EXPECT_EQ(engine.prefs().getString(texts::kPreferenceKey), "en");
    EXPECT_EQ(label(more->buLanguage), "Language: English");
    EXPECT_EQ(label(more->buBack), "Back");
    EXPECT_EQ(label(setting->buMore), "More settings");  // the dialog under the page
    EXPECT_EQ(label(setting->buMusic), "Music on");
    EXPECT_EQ(label(ToggleOf(&PlaySettings::ghostShot).button), "On");
    EXPECT_EQ(label(more->buPreview), "Standard (5)");
    EXPECT_TRUE(shows("Day 1"));     // the check-in board, not open
    EXPECT_TRUE(shows("Score: 0"));  // the victory card, not open
    // A single label left in Chinese anywhere in the tree is enough to fail this.
    EXPECT_FALSE(shows("更多设置") || shows("第1天") || shows("返回"));

    more->buLanguage->click();
    EXPECT_EQ(engine.prefs().getString(texts::kPreferenceKey), "zh");
    EXPECT_EQ(label(setting->buMusic), Setting::kMusicOn);
    EXPECT_EQ(label(ToggleOf(&PlaySettings::ghostShot).button), MoreSettings::kOn);
    EXPECT_EQ(label(more->buPreview), "标准 (5)");
    EXPECT_TRUE(shows("更多设置") && shows("第1天") && shows("得分: 0"));
    EXPECT_FALSE(shows("Back") || shows("Day 1"));
}

}  // namespace
}  // namespace spine_test
