/*
 * Shows the stored PlaySettings on a page of toggles, sliders and buttons, and writes each change
 * back at once. Bind routes all clicks to SetButton, which reads the settings afresh, changes one
 * field and hands the result to Store. Store writes it, applies the volumes and calls Refresh,
 * which reads the settings again to redraw. The page keeps no copy of its own between clicks, so
 * the prefs are the one source. The lists and button references must be filled before Bind runs.
 */
#include "game/ui/MoreSettings.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioVolume.h"
#include "game/audio/TheSoundManager.h"
#include "game/data/Texts.h"
#include "game/ui/LanguageSwitch.h"

using SOUND = TheSoundManager::SOUND;

namespace {

constexpr nock::Color kOnColour{0.30f, 0.55f, 0.24f, 1.0f};
constexpr nock::Color kOffColour{0.36f, 0.33f, 0.30f, 1.0f};

void ShowToggle(nock::Button* button, bool on) {
    if (!button) return;
    if (nock::Image* image = button->image()) image->setColor(on ? kOnColour : kOffColour);
    if (nock::Text* label = button->label())
        label->setText(on ? MoreSettings::kOn.str() : MoreSettings::kOff.str());
}

}  // namespace

// The name comes from comparing with the first two choices, and a count that matches neither gets
// the longest name. The number in brackets is the real count either way.
std::string MoreSettings::PreviewLabel(int dots) {
    const char* name = dots == PlaySettings::kPreviewChoices[0]   ? "more.preview_standard"
                       : dots == PlaySettings::kPreviewChoices[1] ? "more.preview_long"
                                                                  : "more.preview_longest";
    return tr(name) + " (" + std::to_string(dots) + ")";
}

void MoreSettings::Bind() {
    // The listeners hold a Ref and look the page up at click time, so a click after the page is
    // gone does nothing. Bind once: a second listener would flip a toggle twice on one click.
    nock::Ref<MoreSettings> self(this);
    auto bind = [self](nock::Button* button) {
        if (!button) return;
        button->onClick().addListener([self, button] {
            if (MoreSettings* page = self.get()) page->SetButton(button);
        });
    };
    for (const Toggle& t : LIST_TOGGLE) bind(t.button.get());
    for (const Slider& s : LIST_SLIDER) {
        bind(s.minus.get());
        bind(s.plus.get());
    }
    bind(buPreview.get());
    bind(buLanguage.get());
    bind(buBack.get());
}

void MoreSettings::Show() {
    for (const auto& covered : LIST_COVERED)
        if (nock::GameObject* obj = covered.get()) obj->setActive(false);
    gameObject().setActive(true);
    Refresh();
}

// Every covered object is switched on, whatever its state was before Show.
void MoreSettings::Hide() {
    gameObject().setActive(false);
    for (const auto& covered : LIST_COVERED)
        if (nock::GameObject* obj = covered.get()) obj->setActive(true);
}

bool MoreSettings::IsShowing() const {
    return gameObject().activeSelf();
}

void MoreSettings::Refresh() {
    const PlaySettings s = PlaySettings::Read(engine().prefs());
    for (const Toggle& t : LIST_TOGGLE) ShowToggle(t.button.get(), s.*t.field);
    for (const Slider& slider : LIST_SLIDER) {
        const int v = s.*slider.field;
        if (nock::Image* fill = slider.fill.get())
            fill->setFillAmount(static_cast<float>(v - slider.min) /
                                static_cast<float>(std::max(1, slider.max - slider.min)));
        if (nock::Text* value = slider.value.get()) value->setText(std::to_string(v) + "%");
        // At either end of the range, the button that could go no further is disabled.
        if (nock::Button* minus = slider.minus.get()) minus->setInteractable(v > slider.min);
        if (nock::Button* plus = slider.plus.get()) plus->setInteractable(v < slider.max);
    }
    if (nock::Button* preview = buPreview.get())
        if (nock::Text* label = preview->label()) label->setText(PreviewLabel(s.previewDots));
    if (nock::Button* language = buLanguage.get())
        if (nock::Text* label = language->label()) label->setText(tr("more.language"));
}

void MoreSettings::Store(const PlaySettings& settings) {
    // The write must come first, because Refresh draws what it reads back from the prefs.
    settings.Write(engine().prefs());
    AudioVolume::Apply(engine());
    Refresh();
}

void MoreSettings::SetButton(nock::Button* button) {
    // A null button would otherwise equal the first empty reference below and be taken for that
    // control.
    if (!button) return;
    if (button == buBack.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_back);
        Hide();
        return;
    }
    TheSoundManager::PlaySound(SOUND::ui_click_next);
    PlaySettings s = PlaySettings::Read(engine().prefs());
    // The language is not a field of the settings read above, so this branch skips Store and only
    // redraws the page's labels.
    if (button == buLanguage.get()) {
        language_switch::Switch(engine(), texts::Current() == Language::zh ? Language::en : Language::zh);
        Refresh();
        return;
    }
    if (button == buPreview.get()) {
        s.previewDots = PlaySettings::NextPreviewChoice(s.previewDots);
        Store(s);
        return;
    }
    for (const Toggle& t : LIST_TOGGLE) {
        if (button != t.button.get()) continue;
        s.*t.field = !(s.*t.field);
        Store(s);
        return;
    }
    for (const Slider& slider : LIST_SLIDER) {
        // Zero means the button belongs to another slider.
        const int dir = button == slider.minus.get() ? -1 : button == slider.plus.get() ? 1 : 0;
        if (dir == 0) continue;
        // With a step of 10 and a maximum of 100, 95 goes up to 100, and the next step down gives
        // 90.
        s.*slider.field = std::clamp(s.*slider.field + dir * slider.step, slider.min, slider.max);
        Store(s);
        return;
    }
}
