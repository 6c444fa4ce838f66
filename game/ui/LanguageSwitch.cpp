/*
 * Switches the running game to another language by storing the choice, changing the active table
 * and the default text fitting, and then translating the existing labels in place.
 */
#include "game/ui/LanguageSwitch.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace language_switch {

void Use(Language language) {
    texts::SetLanguage(language);
    // Chinese is laid out as it is; the longer English lines shrink to their boxes.
    nock::Text::setShrinkToFitByDefault(language != Language::zh);
}

void Switch(nock::Engine& engine, Language to) {
    const Language from = texts::Current();
    texts::Store(engine.prefs(), to);
    // The choice is stored even when the language stays the same; only the relabelling is skipped.
    if (to == from) return;
    Use(to);
    Relabel(engine, from, to);
    nock::logLine(std::string("language: ") + texts::Code(to));
}

void Relabel(nock::Engine& engine, Language from, Language to) {
    for (nock::GameObject* root : engine.roots()) {
        std::vector<nock::Text*> labels;
        root->getComponentsInChildren<nock::Text>(labels, true);
        for (nock::Text* label : labels)
            if (auto text = texts::Translate(label->text(), from, to)) {
                label->setText(std::move(*text));
                label->setShrinkToFit(to != Language::zh);
            }
    }
}

}  // namespace language_switch
