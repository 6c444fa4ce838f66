// The settings dialog, the rating dialog, the about box and the check-in and reward popups,
// driven through their buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/AboutUs.h"
#include "game/ui/CheckIn.h"
#include "game/ui/Rate.h"
#include "game/ui/Setting.h"

namespace spine_test {
namespace {

using nock::Color;

// Compares channel by channel, so a failure names the channel that differs. EXPECT_FLOAT_EQ
// tolerates a few units in the last place, which leaves room for rounding in a computed tint.
void ExpectColour(Color actual, Color expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

std::string LabelOf(const nock::Ref<nock::Button>& button) {
    return button->label()->text();
}

using Dialogs = DialogWorld;

struct SwitchCase {
    const char* name;
    bool music;  // else the effects
};

// One body serves both switches; the parameter decides which button is under test and which one
// acts as the untouched reference.
class SettingSwitch : public DialogWorld, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingSwitch, AMutedSwitchShowsGreyAndPressingItUnmutesStoresAndRelabels) {
    const bool isMusic = GetParam().music;
    // A lambda rather than a stored bool, because the state is read again after each press.
    auto muted = [&] { return isMusic ? music->Mute() : sound->Mute(); };
    const char* key = isMusic ? "Music" : "Sound";
    const std::string onLabel = isMusic ? Setting::kMusicOn : Setting::kSoundOn;
    const std::string offLabel = isMusic ? Setting::kMusicOff : Setting::kSoundOff;
    // Muting comes before the dialog is opened, so the first checks see how it draws a state it
    // did not cause itself.
    if (isMusic)
        music->Mute(true);
    else
        sound->Mute(true);

    Setting* setting = Open<Setting>(POP_UP::setting);
    nock::Button* button = (isMusic ? setting->buMusic : setting->buSound).get();
    nock::Button* other = (isMusic ? setting->buSound : setting->buMusic).get();
    // The other switch is not muted, so its label supplies the normal text colour. This relies on
    // both labels sharing one normal colour.
    const Color normalText = other->label()->color();
    EXPECT_EQ(button->label()->text(), offLabel);
    ExpectColour(button->image()->color(), Setting::kMutedButton);
    ExpectColour(button->label()->color(), Setting::kMutedText);
    ExpectColour(other->image()->color(), {1, 1, 1, 1});

    // The engine is not stepped after the click, so the manager, the stored preference, the label
    // and both colours must have changed by the time click() returns.
    button->click();
    EXPECT_FALSE(muted());
    EXPECT_EQ(engine.prefs().getString(key), "on");
    EXPECT_EQ(button->label()->text(), onLabel);
    ExpectColour(button->image()->color(), {1, 1, 1, 1});
    ExpectColour(button->label()->color(), normalText);

    // The second press must take the reverse path and store "off", which shows that the button
    // toggles instead of just unmuting.
    button->click();
    EXPECT_TRUE(muted());
    EXPECT_EQ(engine.prefs().getString(key), "off");
    EXPECT_EQ(button->label()->text(), offLabel);
}

// The lambda supplies the last part of each test's name. GoogleTest wants these unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Switches, SettingSwitch,
                         ::testing::Values(SwitchCase{"music", true}, SwitchCase{"sound", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opened again while muted, the dialog must not take the muted grey for the normal colour.
TEST_F(Dialogs, ReopeningTheSettingsWhileMutedKeepsTheNormalLabelColour) {
    Setting* setting = Open<Setting>(POP_UP::setting);
    // Read before the first press, while the music still plays, so it is the colour the label must
    // return to at the end.
    const Color normal = setting->buMusic->label()->color();
    setting->buMusic->click();  // muted
    setting->buBack->click();
    EXPECT_FALSE(ui->isShowing(POP_UP::setting));
    // The pointer from the first opening is used again here: closing hides the popup's object and
    // keeps the component, along with any colour it remembered.
    ui->ShowPopup(POP_UP::setting);
    setting->buMusic->click();  // unmuted again
    ExpectColour(setting->buMusic->label()->color(), normal);
}

TEST_F(Dialogs, SettingsLinksReportAndAboutGoWhereTheGameInformationSays) {
    Setting* setting = Open<Setting>(POP_UP::setting);
    setting->buFacebook->click();
    setting->buLikeUs->click();
    setting->buMoregame->click();
    setting->buReport->click();
    // Listed in the order of the presses, since the vectors are compared element by element. A
    // swapped pair of links would fail just like a missing one.
    const std::vector<std::string> expected = {
        info().strFacebook, info().strLinkLike, info().strLinkMoreGame,
        TheUiManager::BuildReportMailto(info().strEmailReport, TheUiManager::kProductName, NOCK_VERSION)};
    EXPECT_EQ(opener->opened(), expected);
    EXPECT_TRUE(opener->refused().empty());

    setting->buAbout->click();
    EXPECT_TRUE(ui->isShowing(POP_UP::about_us));
    EXPECT_TRUE(ui->isShowing(POP_UP::setting));
}

TEST_F(Dialogs, SettingsMenuButtonShowsOnceAMenuExistsAndLoadsIt) {
    Setting* setting = Open<Setting>(POP_UP::setting);
    // No scene named "Menu" is registered yet, so the button is hidden. The popup is then closed
    // and shown again because the button is expected to follow the scene list at the next showing.
    EXPECT_FALSE(setting->buMenu->gameObject().activeSelf());
    ui->HidePopup(POP_UP::setting);
    int menuLoads = 0;
    // The loader holds a reference to a local counter, so the scene may be loaded only while this
    // test body runs.
    engine.scenes().add("Menu", [&menuLoads](nock::Engine&) { ++menuLoads; });
    ui->ShowPopup(POP_UP::setting);
    ASSERT_TRUE(setting->buMenu->gameObject().activeSelf());
    setting->buMenu->click();
    // The load does not have to finish inside click(); half a second of steps lets it complete.
    StepSeconds(engine, 0.5f);
    EXPECT_EQ(menuLoads, 1);
}

struct RatePath {
    const char* name;
    std::vector<bool> presses;  // true: the yes button
    enum { Nothing, LikeLink, ReportMail } opens;
};

class RateDialog : public DialogWorld, public ::testing::WithParamInterface<RatePath> {};

TEST_P(RateDialog, EachPathEndsClosedHavingOpenedWhatItShould) {
    Rate* rate = Open<Rate>(POP_UP::rate);
    EXPECT_EQ(rate->txtContent->text(), "Enjoying this game?");
    EXPECT_EQ(LabelOf(rate->buYes), "YES");
    EXPECT_EQ(LabelOf(rate->buNot), "NO REALLY");
    const std::vector<bool>& presses = GetParam().presses;
    for (std::size_t i = 0; i < presses.size(); ++i) {
        // Checked before each press, so a path of two presses also proves that the first one moves
        // to the second question without closing the dialog.
        ASSERT_TRUE(ui->isShowing(POP_UP::rate)) << "closed before press " << i;
        (presses[i] ? rate->buYes : rate->buNot)->click();
    }
    EXPECT_FALSE(ui->isShowing(POP_UP::rate));
    switch (GetParam().opens) {
        case RatePath::Nothing:
            EXPECT_TRUE(opener->opened().empty());
            break;
        case RatePath::LikeLink:
            EXPECT_EQ(opener->opened(), std::vector<std::string>{info().strLinkLike});
            break;
        case RatePath::ReportMail:
            ASSERT_EQ(opener->opened().size(), 1u);
            // rfind with start position 0 can match only at the beginning, so this is a "starts
            // with" test. The rest of the mail is left unchecked.
            EXPECT_EQ(opener->opened()[0].rfind("mailto:" + info().strEmailReport + "?subject=", 0), 0u);
            break;
    }
}

// The first press picks the second question and the second press answers it. Yes then yes opens
// the like link, no then yes the report mail, and a final no opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, RateDialog,
    ::testing::Values(RatePath{"YesThenOkSure", {true, true}, RatePath::LikeLink},
                      RatePath{"NoReallyThenOkSure", {false, true}, RatePath::ReportMail},
                      RatePath{"NoReallyThenNoThanks", {false, false}, RatePath::Nothing},
                      RatePath{"YesThenNoThanks", {true, false}, RatePath::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialogs, RateShowsTheTextsOfEachStepAndStartsOverWhenOpenedAgain) {
    Rate* rate = Open<Rate>(POP_UP::rate);
    rate->buYes->click();
    EXPECT_EQ(rate->eTyle, Rate::TYLE::HowAboutARating);
    EXPECT_EQ(rate->txtContent->text(), "How about a rating on store, then?");
    EXPECT_EQ(LabelOf(rate->buYes), "OK, SURE");
    EXPECT_EQ(LabelOf(rate->buNot), "NO, THANKS");
    // Hidden halfway, at the second question, so the next showing has to reset the step itself.
    ui->HidePopup(POP_UP::rate);

    ui->ShowPopup(POP_UP::rate);
    EXPECT_EQ(rate->eTyle, Rate::TYLE::EnjoyingThisGame);
    // The other branch: its buttons read the same as after a yes, and the question alone tells the
    // two apart.
    rate->buNot->click();
    EXPECT_EQ(rate->txtContent->text(), "Would you mind giving us some feedback?");
    EXPECT_EQ(LabelOf(rate->buYes), "OK, SURE");
    EXPECT_EQ(LabelOf(rate->buNot), "NO, THANKS");
}

TEST_F(Dialogs, AboutShowsTheAddressTheContactAndTheLogoAndOpensItsLinks) {
    // The game information is changed before the dialog opens, so the text it builds can pick the
    // values up.
    data->GAME_INFO.strAddress = "17 Quiver Lane";
    data->GAME_INFO.strEmailContact = "hello@nock.example";
    AboutUs* about = Open<AboutUs>(POP_UP::about_us);
    EXPECT_EQ(about->txtContent->text(), "Add: 17 Quiver Lane\n Email: hello@nock.example");
    EXPECT_EQ(about->imaLogo->sprite(), engine.resources().find<const nock::VectorArt>(info().sprLogoPNG));
    // Without this check, two failed lookups would compare equal as null pointers and the line
    // above would pass.
    EXPECT_NE(about->imaLogo->sprite(), nullptr);

    about->buLikeUs->click();
    about->buMoregame->click();
    // The parentheses around the vector keep the preprocessor from splitting the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(opener->opened(), (std::vector<std::string>{info().strLinkLike, info().strLinkMoreGame}));
    about->buBack->click();
    EXPECT_FALSE(ui->isShowing(POP_UP::about_us));
}

TEST_F(Dialogs, CheckInAndRewardPopupsCloseWithTheirButtonAndTheCheckInRegisters) {
    for (POP_UP kind : {POP_UP::check_in, POP_UP::reward}) {
        SCOPED_TRACE(std::string(toString(kind)));
        ui->ShowPopup(kind);
        auto buttons =
            ui->LIST_POP_UP[static_cast<std::size_t>(kind)].objPopup->getComponentsInChildren<nock::Button>();
        // Exactly one button is required, so buttons[0] is sure to be the one that closes the
        // popup, whichever kind is being tried.
        ASSERT_EQ(buttons.size(), 1u);
        buttons[0]->click();
        EXPECT_FALSE(ui->isShowing(kind));
    }
    // Looked up after the popup has closed: Instance must still point to the component on the
    // hidden object.
    EXPECT_EQ(CheckIn::Instance.get(), DialogOf<CheckIn>(POP_UP::check_in));
    EXPECT_EQ(CheckIn::Instance->iCurrentDay, 0);
}

}  // namespace
}  // namespace spine_test
