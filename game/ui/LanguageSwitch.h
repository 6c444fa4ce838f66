#pragma once
// Changing the game's language while it runs: the new language is stored and every label on
// the screens that exist, shown or not, takes its text in the new language, numbers kept
// ("等级 3" -> "Level 3"). Labels that are not table texts (names, codes, server texts) stay.
#include "game/data/Texts.h"

namespace nock {
class Engine;
}

namespace language_switch {

// The language of the texts and labels from now on, nothing stored (start-up, --language).
void Use(Language language);
void Switch(nock::Engine& engine, Language to);
// Re-labels every Text of the running game from `from` to `to` (what Switch does after storing).
void Relabel(nock::Engine& engine, Language from, Language to);

}  // namespace language_switch
