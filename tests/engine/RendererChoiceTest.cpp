// The window draws in software where GL would be software anyway, keeps GL where a GPU is, and
// does what it is told.
#include <gtest/gtest.h>

#include "engine/platform/RendererChoice.h"

namespace nock {
namespace {

TEST(RendererChoice, SoftwareOnlyWhereGlIsSoftwareOrWhenAsked) {
    using K = RendererKind;
    struct Case {
        const char* what;
        K asked;
        RendererFacts facts;
        K expected;
    };
    // Read across the rows, the four flags are: desktop Linux, GPU device present, Mesa told not
    // to use it, SDL_RENDER_DRIVER set. Automatic gives Software only when the first is true, the
    // last is false, and there is no GPU or Mesa is told to avoid it. An explicit choice comes
    // back unchanged, whatever the facts.
    const Case cases[] = {
        {"no GPU device", K::Automatic, {true, false, false, false}, K::Software},
        {"a GPU", K::Automatic, {true, true, false, false}, K::Gpu},
        {"a GPU that Mesa is told not to use", K::Automatic, {true, true, true, false}, K::Software},
        {"SDL_RENDER_DRIVER set: SDL's to choose", K::Automatic, {true, false, false, true}, K::Gpu},
        {"not a desktop Linux: SDL's choice", K::Automatic, {false, false, false, false}, K::Gpu},
        {"asked for GL without a GPU", K::Gpu, {true, false, false, false}, K::Gpu},
        {"asked for software with a GPU", K::Software, {true, true, false, false}, K::Software},
        {"asked for software over SDL_RENDER_DRIVER", K::Software, {true, true, false, true}, K::Software},
    };
    for (const Case& c : cases) EXPECT_EQ(resolveRenderer(c.asked, c.facts), c.expected) << c.what;
}

TEST(RendererChoice, NamesAreTheCommandLinesWords) {
    EXPECT_EQ(parseRendererKind("auto"), RendererKind::Automatic);
    EXPECT_EQ(parseRendererKind("gpu"), RendererKind::Gpu);
    EXPECT_EQ(parseRendererKind("software"), RendererKind::Software);
    // An unknown or empty word gives no kind at all, rather than falling back to Automatic, so the
    // caller can tell a typing mistake from a choice.
    EXPECT_FALSE(parseRendererKind("opengl"));
    EXPECT_FALSE(parseRendererKind(""));
}

}  // namespace
}  // namespace nock
