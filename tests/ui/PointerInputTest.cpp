// The primary pointer per tick, synthetic input and timed scripts.
#include <gtest/gtest.h>

#include "UiKit.h"
#include "engine/input/PointerScript.h"
#include "engine/platform/UrlOpener.h"
#include "tests/common/CaseName.h"

namespace nock::test {
namespace {

using T = PointerEvent::Type;

// Checks pointer input tick by tick: how injected events become down, held and up flags, how
// positions map between reference pixels, the screen and the world, and how text scripts are
// parsed and played. Events and scripts are handed to the input first, and their effect is read
// after engine.step(). The parser tests need no world and look at the actions or the error text.
// The closing tests cover the URL openers, which take web and mail links and refuse other schemes.
struct PointerInputTest : ::testing::Test {
    HeadlessWorld w;
    Camera* cam = w.camera();
    struct TickState {
        // On the tick of the press both down and held are set; on the tick of the release only up
        // is.
        bool down, held, up;
        bool operator==(const TickState&) const = default;
    };
    TickState tick() {
        w.engine.step();
        return {w.input->pointerDown(), w.input->pointerHeld(), w.input->pointerUp()};
    }
};

TEST_F(PointerInputTest, PressAndReleaseInOneFrameStillTakeTwoTicks) {
    // A tap queues press and release together. They are spread over two ticks, so code that polls
    // once per tick sees both edges.
    w.input->injectTap({100, 100});
    EXPECT_EQ(tick(), (TickState{true, true, false}));
    EXPECT_EQ(tick(), (TickState{false, false, true}));
    EXPECT_EQ(tick(), (TickState{false, false, false}));
}

TEST_F(PointerInputTest, HeldBetweenDownAndUpAndMovesFollow) {
    w.input->inject({T::Down, {10, 10}});
    EXPECT_EQ(tick(), (TickState{true, true, false}));
    w.input->inject({T::Move, {20, 30}});
    // Two moves within one tick leave the later position, (25, 35).
    w.input->inject({T::Move, {25, 35}});
    EXPECT_EQ(tick(), (TickState{false, true, false}));
    EXPECT_EQ(w.input->pointerPosition(), (Vec2{25, 35}));
    w.input->inject({T::Down, {40, 40}});  // a second press while held is only a move
    EXPECT_EQ(tick(), (TickState{false, true, false}));
    // The release carries a position of its own, which becomes the pointer's position on that
    // tick.
    w.input->inject({T::Up, {50, 50}});
    EXPECT_EQ(tick(), (TickState{false, false, true}));
    EXPECT_EQ(w.input->pointerPosition(), (Vec2{50, 50}));
}

TEST_F(PointerInputTest, WorldPositionGoesThroughTheMainCamera) {
    cam->transform().setPosition({2, 1});
    // The middle of the screen maps to the camera's own position, (2, 1).
    w.input->inject({T::Down, {640, 360}});
    w.engine.step();
    EXPECT_NEAR(w.input->pointerWorldPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(w.input->pointerWorldPosition().y, 1.0f, 1e-4f);
    // The top left corner lies 12 units left of the camera and 6.75 above it: 640 / 12 and 360 /
    // 6.75 are both about 53.3 pixels per unit. Screen y grows downwards and world y upwards,
    // hence the plus sign for y.
    w.input->inject({T::Move, {0, 0}});
    w.engine.step();
    EXPECT_NEAR(w.input->pointerWorldPosition().x, 2.0f - 12.0f, 1e-3f);
    EXPECT_NEAR(w.input->pointerWorldPosition().y, 1.0f + 6.75f, 1e-3f);
}

TEST_F(PointerInputTest, ScriptedDragPressesMovesAndReleasesOnTime) {
    std::string error;
    auto script = parsePointerScript("at 0.5 drag 100 500 400 300 0.5\n", error);
    ASSERT_TRUE(script) << error;
    w.input->playScript(*script);
    std::vector<int> downTicks, upTicks;
    Vec2 midway;
    for (int i = 0; i < 90; ++i) {
        w.engine.step();
        if (w.input->pointerDown()) downTicks.push_back(i);
        if (w.input->pointerUp()) upTicks.push_back(i);
        // Index 44 is the 45th tick, at about 0.75 s, halfway through the drag from (100, 500) to
        // (400, 300), so near (250, 400). One tick moves the pointer by 10 pixels in x and about
        // 6.7 in y, so the tolerances allow for roughly one tick.
        if (i == 44) midway = w.input->pointerPosition();
    }
    ASSERT_EQ(downTicks.size(), 1u);
    ASSERT_EQ(upTicks.size(), 1u);
    // Real time reaches 0.5 s on the 30th tick and 1.0 s on the 60th.
    EXPECT_NEAR(downTicks[0], 29, 1);
    EXPECT_NEAR(upTicks[0], 59, 2);
    EXPECT_NEAR(midway.x, 250.0f, 12.0f);
    EXPECT_NEAR(midway.y, 400.0f, 8.0f);
    EXPECT_EQ(w.input->pointerPosition(), (Vec2{400, 300}));
    EXPECT_TRUE(w.input->scriptFinished());
}

TEST(PointerScriptMappingTest, ReferencePixelsLandInTheLetterboxedView) {
    // A 16:9 view 1080 high is 1920 wide, which leaves 240 of the 2160 pixels, a bar of 120 on
    // each side. The scale is 1.5, so the centre lands at 120 + 640 * 1.5 = 1080.
    HeadlessWorld w({2160, 1080});
    w.camera()->setViewport(letterbox({2160, 1080}));
    Vec2 corner = w.input->referenceToScreen({0, 0});
    Vec2 centre = w.input->referenceToScreen({640, 360});
    EXPECT_NEAR(corner.x, 120.0f, 0.01f);
    EXPECT_NEAR(corner.y, 0.0f, 0.01f);
    EXPECT_NEAR(centre.x, 1080.0f, 0.01f);
    EXPECT_NEAR(centre.y, 540.0f, 0.01f);
}

TEST(PointerScriptMappingTest, ScriptedTapClicksAButton) {
    UiWorld w;
    int clicks = 0;
    w.button("Play", {0.5f, 0.5f}, {0, 0}, {100, 100}, &clicks);
    std::string error;
    // A comment line, an empty line and a comment after an action must all be skipped.
    auto script =
        parsePointerScript("# press play\nat 0.1 tap 640 360\n\nat 0.3 tap 10 10  # beside it\n", error);
    ASSERT_TRUE(script) << error;
    w.input->playScript(*script);
    // Thirty ticks are half a second, enough for both taps. The second misses the button, so the
    // count stays at one.
    for (int i = 0; i < 30; ++i) w.engine.step();
    EXPECT_EQ(clicks, 1);
}

struct ScriptLine {
    const char* text;
    const char* error;  // null: parses
};

class PointerScriptParseTest : public ::testing::TestWithParam<ScriptLine> {};

TEST_P(PointerScriptParseTest, AcceptsTheFormatAndNamesTheBadLine) {
    std::string error;
    std::string text = std::string("at 0 tap 1 1\n") + GetParam().text + "\n";
    auto script = parsePointerScript(text, error);
    if (!GetParam().error) {
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(script->actions.size(), 2u);
        return;
    }
    EXPECT_FALSE(script);
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// A null error marks a line that must parse; otherwise the text is a fragment the message must
// contain. Too few and too many arguments are both errors, and "nan" is refused as a coordinate
// although C's own number parsing would take it.
INSTANTIATE_TEST_SUITE_P(
    Lines, PointerScriptParseTest,
    ::testing::Values(ScriptLine{"at 1.5 tap 640 360", nullptr},
                      ScriptLine{"at 2 drag 100 500 400 300 0.5", nullptr},
                      ScriptLine{"at 4 down 1 2", nullptr}, ScriptLine{"at 4 move 1 2", nullptr},
                      ScriptLine{"at 4 up 1 2   # done", nullptr}, ScriptLine{"tap 1 2", "expected \"at"},
                      ScriptLine{"at -1 tap 1 2", "time"}, ScriptLine{"at x tap 1 2", "time"},
                      ScriptLine{"at 1 poke 1 2", "unknown action"}, ScriptLine{"at 1 tap 1", "needs X Y"},
                      ScriptLine{"at 1 drag 1 2 3 4", "drag needs"},
                      ScriptLine{"at 1 drag 1 2 3 4 -1", "negative"},
                      ScriptLine{"at 1 tap 1 2 3", "unexpected"}, ScriptLine{"at 1 tap nan 2", "needs X Y"}),
    [](const auto& info) { return nock::test::caseName(info.param.text); });

TEST(PointerScriptParseOrderTest, ActionsAreSortedByTimeKeepingFileOrderForTies) {
    std::string error;
    // Down and up share the time 1, so only their order in the file keeps the press ahead of the
    // release.
    auto s = parsePointerScript("at 2 tap 1 1\nat 1 down 2 2\nat 1 up 3 3\n", error);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->actions.size(), 3u);
    EXPECT_EQ(s->actions[0].kind, ScriptAction::Kind::Down);
    EXPECT_EQ(s->actions[1].kind, ScriptAction::Kind::Up);
    EXPECT_EQ(s->actions[2].kind, ScriptAction::Kind::Tap);
    EXPECT_DOUBLE_EQ(s->endTime(), 2.0);
    EXPECT_FALSE(loadPointerScript("/nonexistent/script.txt", error));
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

TEST(UrlOpenerTest, RecordsWebAndMailLinksAndRefusesOtherSchemes) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.open("https://example.org/game"));
    EXPECT_TRUE(opener.open("mailto:report@example.org?subject=Nock-v0.1: Bug Report&body=Hi"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(opener.open("HTTP://EXAMPLE.ORG"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "/usr/bin/xterm", "ftp://x"})
        EXPECT_FALSE(opener.open(bad)) << bad;
    EXPECT_EQ(opener.opened().size(), 3u);
    EXPECT_EQ(opener.refused().size(), 5u);
    SdlUrlOpener system;
    EXPECT_FALSE(system.open("file:///etc/passwd"));  // refused before it reaches the system
}

TEST(UrlOpenerTest, HeadlessPlatformRecordsInsteadOfOpening) {
    HeadlessWorld w;
    auto* opener = dynamic_cast<RecordingUrlOpener*>(w.engine.service<UrlOpener>());
    // The cast gives null for any other kind of opener, and the ASSERT then ends the test before a
    // link is handed to it.
    ASSERT_NE(opener, nullptr);
    w.engine.service<UrlOpener>()->open("mailto:a@b.c");
    EXPECT_EQ(opener->opened(), std::vector<std::string>{"mailto:a@b.c"});
}

}  // namespace
}  // namespace nock::test
