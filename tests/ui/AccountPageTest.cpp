// The recovery code field: typed text with Backspace (whole UTF-8 characters), a length cap that
// never leaves half a character, and the engine's text input reaching it only while focused.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/ui/AccountPage.h"

namespace {

TEST(AccountPage, TypedTextEditsWholeCharacters) {
    struct Case {
        std::string field, typed, want;
        std::size_t max;
    };
    const Case cases[] = {
        {"", "bako tu", "bako tu", 200}, {"bako", "\b\bdi", "badi", 200},
        {"ab你", "\b", "ab", 200},    // one Backspace takes the whole character
        {"", "\b\b\b", "", 200},      // nothing left to take
        {"", "abcdef", "abcd", 4},    // the cap
        {"abc", "你", "abc", 4},      // a character that does not fit goes whole
        {"", "a\tb\x01", "ab", 200},  // control characters are dropped
    };
    for (const Case& c : cases) EXPECT_EQ(AccountPage::Typed(c.field, c.typed, c.max), c.want) << c.typed;
}

TEST(AccountPage, InjectedTextIsSeenForOneTick) {
    nock::Engine engine{nock::EngineConfig{1, false, ""}};
    nock::Input* input = engine.service<nock::Input>();
    if (!input) input = &engine.setService(std::make_unique<nock::Input>(engine));
    input->injectText("mi");
    input->injectText("\b");
    engine.step();
    EXPECT_EQ(input->typedText(), "mi\b");
    engine.step();
    EXPECT_EQ(input->typedText(), "");
}

}  // namespace
