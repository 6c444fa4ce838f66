// The 1280x720 reference frame inside a letterboxed viewport, anchors, scale, fill and labels.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "UiKit.h"
#include "engine/render/FontLocator.h"

namespace nock::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};

// Compares the four numbers one by one to within 0.01 px, which absorbs float rounding in the
// mapping. The what text goes into the failure message, since the line number alone would not tell
// which row of a table failed.
void expectRect(const Rect& r, Rect want, const char* what) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.w, want.w, 0.01f) << what;
    EXPECT_NEAR(r.h, want.h, 0.01f) << what;
}

// A 2:1 screen: the 16:9 view is 1920x1080 with 120 px bars, 1.5 screen px per reference px.
struct LetterboxedCanvas : ::testing::Test {
    UiWorld w{{2160, 1080}};
    // The bars come from this viewport: a 1080 px high 16:9 view is 1920 wide, and the 240 px left
    // over is split into two sides of 120. This is why expected x values in these tests start at
    // 120 and the right edge of the view is at 2040.
    void SetUp() override { w.cam->setViewport(letterbox({2160, 1080})); }
};

TEST_F(LetterboxedCanvas, AnchorsPlaceElementsInsideTheViewport) {
    struct Case {
        const char* name;
        Vec2 anchor, offset, size;
        Rect screen;
    };
    // The anchor is also the point of the element that is placed there: with {1, 1} its own
    // bottom-right corner sits on the view's corner. So a 100x50 element becomes 150x75 and starts
    // at 2040 - 150. Offsets are in reference px and grow to the right and down: {-20, 10} moves
    // the element 30 px left and 15 px down.
    const Case cases[] = {
        {"top-left", {0, 0}, {0, 0}, {100, 50}, {120, 0, 150, 75}},
        {"bottom-right", {1, 1}, {0, 0}, {100, 50}, {2040 - 150, 1080 - 75, 150, 75}},
        {"centre", {0.5f, 0.5f}, {0, 0}, {200, 100}, {1080 - 150, 540 - 75, 300, 150}},
        {"top-right with offset", {1, 0}, {-20, 10}, {100, 50}, {2040 - 30 - 150, 15, 150, 75}},
    };
    for (const Case& c : cases) {
        GameObject* e = w.element(c.name, c.anchor, c.offset, c.size);
        expectRect(w.canvas->screenRectOf(*e), c.screen, c.name);
    }
    // 1080 screen px over 720 reference px; the full 2160 px width of the screen plays no part
    // because the bars are left out.
    EXPECT_FLOAT_EQ(w.canvas->mapping().scale, 1.5f);
}

TEST_F(LetterboxedCanvas, StretchedChildFollowsItsParentAndScaleWorksAboutThePivot) {
    GameObject* panel = w.element("Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
    GameObject* fill = w.engine.createObject("Fill", &panel->transform());
    // The inset is in reference px on each side: the 400x200 panel is 600x300 on screen, and 15 px
    // off every edge leaves 570x270.
    fill->addComponent<RectTransform>()->stretch(10);
    expectRect(w.canvas->screenRectOf(*fill), {1080 - 285, 540 - 135, 570, 270}, "inset child");
    panel->transform().setLocalScale({0.5f, 0.5f});  // a popup growing in from its centre
    expectRect(w.canvas->screenRectOf(*panel), {1080 - 150, 540 - 75, 300, 150}, "scaled panel");
    // The parent's scale reaches the child's inset as well as its size: 10 reference px now take
    // 7.5 screen px, so 300x150 leaves 285x135. Both rects keep the centre 1080, 540.
    expectRect(w.canvas->screenRectOf(*fill), {1080 - 142.5f, 540 - 67.5f, 285, 135}, "scaled child");
}

TEST_F(LetterboxedCanvas, PressLandsOnTheElementThroughTheMapping) {
    int clicks = 0;
    w.button("Corner", {0, 0}, {0, 0}, {100, 50}, &clicks);
    w.tap({60, 30});  // in the black bar left of the view: no element there
    EXPECT_EQ(clicks, 0);
    // 10 px right of the bar. Mapped back, this is about 6.7, 20 in reference px, inside the
    // 100x50 button. If the bar were not subtracted, the tap at 60, 30 would have hit instead.
    w.tap({130, 30});
    EXPECT_EQ(clicks, 1);
}

TEST_F(LetterboxedCanvas, ImageIsDrawnInItsRectAndFilledFromTheLeft) {
    GameObject* bar = w.element("HpBar", {0, 0}, {100, 100}, {400, 40});
    auto* img = bar->addComponent<Image>(kRed);
    // Screen rect: x 120+150 .. 120+750, y 150 .. 210.
    Pixels full = w.frame();
    EXPECT_TRUE(near(pixelAt(full.get(), 280, 180), kRed));
    // The samples sit 10 px either side of the right edge at 870, so a bar drawn too short or too
    // long fails one of them.
    EXPECT_TRUE(near(pixelAt(full.get(), 860, 180), kRed));
    EXPECT_FALSE(near(pixelAt(full.get(), 880, 180), kRed));
    // A quarter of the 600 px width is 150, so the red must end at x 420: 400 is still inside and
    // 440 is not.
    img->setFillAmount(0.25f);
    Pixels quarter = w.frame();
    EXPECT_TRUE(near(pixelAt(quarter.get(), 280, 180), kRed));
    EXPECT_TRUE(near(pixelAt(quarter.get(), 400, 180), kRed));
    EXPECT_FALSE(near(pixelAt(quarter.get(), 440, 180), kRed));
    // An amount over 1 is clamped when it is set, so a caller may pass a raw ratio that overshoots
    // and the getter still reads 1.
    img->setFillAmount(7.0f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
}

TEST_F(LetterboxedCanvas, VectorSpriteImageIsClippedByTheFillToo) {
    GameObject* icon = w.element("Overlay", {0, 0}, {0, 0}, {200, 200});
    auto* img = icon->addComponent<Image>(Color{1, 1, 1, 1}, square(1.0f, kRed));
    // Half of 300 px puts the cut at x 270, between the two samples at 200 and 340. Without a fill
    // both would be red, as the square covers the whole element.
    img->setFillAmount(0.5f);
    Pixels f = w.frame();  // screen rect x 120..420, y 0..300
    EXPECT_TRUE(near(pixelAt(f.get(), 200, 150), kRed));
    EXPECT_FALSE(near(pixelAt(f.get(), 340, 150), kRed));
}

TEST_F(LetterboxedCanvas, SpriteKeepsItsUpOnScreenAndItsAspectWhenAsked) {
    // A tall arrow pointing up: its tip must be at the top of the element.
    auto up = std::make_shared<const VectorArt>(VectorArt{"up", {Shape{{{-1, 0}, {1, 0}, {0, 4}}, kRed}}});
    GameObject* icon = w.element("Icon", {0, 0}, {0, 0}, {200, 200});  // x 120..420, y 0..300
    auto* img = icon->addComponent<Image>(Color{1, 1, 1, 1}, up);
    // Stretched over 300x300, the triangle is about as wide as the distance from the top: 20 px
    // wide at y 20, so only x 260 to 280 is red there, and 290 px wide at y 290, so x 130 is
    // inside. An upside-down sprite would swap these results.
    Pixels stretched = w.frame();
    EXPECT_TRUE(near(pixelAt(stretched.get(), 270, 20), kRed));   // near the tip, top centre
    EXPECT_TRUE(near(pixelAt(stretched.get(), 130, 290), kRed));  // wide base at the bottom
    EXPECT_FALSE(near(pixelAt(stretched.get(), 130, 20), kRed));
    img->setPreserveAspect(true);  // 2 wide, 4 tall: 150 px wide, centred
    Pixels kept = w.frame();
    // The kept width of 150 px runs from x 195 to 345. At y 290 the triangle starts near 197,
    // which leaves 180 outside and 205 just inside.
    EXPECT_FALSE(near(pixelAt(kept.get(), 180, 290), kRed));
    EXPECT_TRUE(near(pixelAt(kept.get(), 205, 290), kRed));
}

TEST_F(LetterboxedCanvas, ButtonImageDarkensWhileHeldAndWhenNotInteractable) {
    int clicks = 0;
    Button* b = w.button("Buy", {0.5f, 0.5f}, {0, 0}, {200, 100}, &clicks);
    // Plain white makes the tint readable from one channel: untouched it reads near 255, so any
    // darkening shows up in red.
    b->image()->setColor({1, 1, 1, 1});
    // Down and Up are sent in separate steps, so that the held state can be seen and drawn between
    // them. A single tap would leave nothing to sample.
    w.input->inject({PointerEvent::Type::Down, {1080, 540}});
    w.engine.step();
    EXPECT_TRUE(b->pressed());
    // The pixel is copied out before the temporary frame is freed at the end of this statement.
    Rgba held = pixelAt(w.frame().get(), 1080, 540);
    EXPECT_LT(held.r, 230);
    w.input->inject({PointerEvent::Type::Up, {1080, 540}});
    w.engine.step();
    EXPECT_FALSE(b->pressed());
    EXPECT_GT(pixelAt(w.frame().get(), 1080, 540).r, 250);
    // One press and release makes one click, even though frames were drawn while the button was
    // held.
    EXPECT_EQ(clicks, 1);
    b->setInteractable(false);  // half see-through and greyed over the sky
    EXPECT_LT(pixelAt(w.frame().get(), 1080, 540).r, 150);
}

struct LabelTest : ::testing::Test {
    UiWorld w;
    // A fatal failure in SetUp keeps the test body from running, so no label test goes on without
    // a font.
    void SetUp() override { ASSERT_TRUE(w.openFonts()); }
};

TEST_F(LabelTest, ChineseScoreLabelShowsRealGlyphs) {
    GameObject* e = w.element("txtScore", {0.5f, 0.5f}, {0, 0}, {400, 80});
    auto* label = e->addComponent<Text>("得分: 0", 48.0f, Color{1, 1, 1, 1});
    Pixels f = w.frame();
    // The rect is filled in by drawing, so it is read only after a frame. An empty one would make
    // the pixel count below meaningless, hence the ASSERT.
    const Rect& r = label->lastDrawnRect();
    ASSERT_FALSE(r.empty());
    int white = countNear(f.get(), {1, 1, 1, 1}, int(r.x), int(r.y), int(r.right()), int(r.bottom()), 60);
    // White pixels prove that something was drawn but not that it was the right characters,
    // because empty boxes are white too. The glyph check that follows settles that.
    EXPECT_GT(white, 300);
    // The chosen face has these characters; without them SDL_ttf would draw empty boxes.
    TTF_Font* font = TTF_OpenFontIndex(w.render->fonts().choice()->path.c_str(), 24,
                                       w.render->fonts().choice()->faceIndex);
    ASSERT_NE(font, nullptr);
    for (Uint32 ch : {0x5F97u, 0x5206u}) EXPECT_TRUE(TTF_GlyphIsProvided32(font, ch)) << std::hex << ch;
    TTF_CloseFont(font);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInItsRect) {
    GameObject* e = w.element("Level", {0, 0}, {0, 0}, {600, 100});
    auto* label = e->addComponent<Text>("Level 3", 32.0f, Color{1, 1, 1, 1}, TextAnchor::MiddleLeft);
    w.frame();
    EXPECT_NEAR(label->lastDrawnRect().x, 0.0f, 1.0f);
    // Changing the alignment moves nothing by itself: the last drawn rect follows at the next
    // frame. The element covers 0 to 600 by 0 to 100 on screen, so the text's right and bottom
    // edges must land on those numbers.
    label->setAlignment(TextAnchor::LowerRight);
    w.frame();
    EXPECT_NEAR(label->lastDrawnRect().right(), 600.0f, 1.0f);
    EXPECT_NEAR(label->lastDrawnRect().bottom(), 100.0f, 1.0f);
}

TEST_F(LabelTest, LabelFollowsANewScreenSizeAndRenderer) {
    GameObject* e = w.element("txtLevel", {0, 0}, {0, 0}, {600, 100});
    auto* label = e->addComponent<Text>("等级 3", 40.0f, Color{1, 1, 1, 1}, TextAnchor::UpperLeft);
    w.frame();
    // Kept by value, because the next frame replaces the label's rect.
    float h720 = label->lastDrawnRect().h;
    ASSERT_GT(h720, 0.0f);
    w.render->setScreenSize({1920, 1080});  // the old renderer and its textures are gone
    w.frame();
    // 1080 over 720 gives 1.5. The 3 px of slack is for glyph heights, which do not grow in exact
    // proportion to the font size.
    EXPECT_NEAR(label->lastDrawnRect().h, h720 * 1.5f, 3.0f);  // rasterised again, larger
}

// English runs longer than the Chinese a box was made for: asked to, the line shrinks until it
// fits, no further; a line that fits keeps its size.
TEST_F(LabelTest, ALineTooWideShrinksToItsWidthOnlyWhenAsked) {
    GameObject* e = w.element("txtRow", {0.5f, 0.5f}, {0, 0}, {300, 60});
    auto* label = e->addComponent<Text>("Colour-blind marks and a longer tail", 32.0f);
    w.frame();
    // A copy, so that the later shrunken rect can be compared with it. The check below makes sure
    // the line really is too wide to begin with.
    const Rect spilled = label->lastDrawnRect();
    EXPECT_GT(spilled.w, 300.0f);
    label->setShrinkToFit(true);
    w.frame();
    EXPECT_LE(label->lastDrawnRect().w, 300.0f);
    // The lower bound catches shrinking too far: the line must still use more than nine tenths of
    // its 300 px.
    EXPECT_GT(label->lastDrawnRect().w, 270.0f);
    EXPECT_LT(label->lastDrawnRect().h, spilled.h);
    // A short text on the same label must return to full size, so the shrink is worked out for
    // each text. Its height is the same with the option on and off, hence the exact comparison.
    label->setText("Back");
    w.frame();
    const float fitted = label->lastDrawnRect().h;
    label->setShrinkToFit(false);
    w.frame();
    EXPECT_EQ(label->lastDrawnRect().h, fitted);
}

TEST_F(LabelTest, LongChineseNoteWrapsToItsWidth) {
    GameObject* e = w.element("txtNote", {0.5f, 0.5f}, {0, 0}, {300, 400});
    auto* note =
        e->addComponent<Text>("金币不足，请观看视频获得更多金币，或者完成更多关卡来赚取金币。", 32.0f);
    w.frame();
    float oneLine = note->lastDrawnRect().w;
    // Shows that the text needs wrapping at all; without this the width check after setWrap could
    // pass on a short line.
    EXPECT_GT(oneLine, 300.0f);
    note->setWrap(true);
    w.frame();
    EXPECT_LE(note->lastDrawnRect().w, 300.0f);
    // 64 is twice the font size of 32, more than a single line of that size is expected to take.
    EXPECT_GT(note->lastDrawnRect().h, 64.0f);  // several lines
}

TEST_F(LabelTest, UnchangedLabelIsNotRasterisedAgain) {
    CachedText cache;
    TextRaster* first = cache.get(w.render->fonts(), "得分: 0", 32, TextAlign::Left);
    ASSERT_NE(first, nullptr);
    // The same pointer means the cached raster was handed back. Text, size and alignment are all
    // unchanged here, and a change of text below must still give a usable raster.
    EXPECT_EQ(cache.get(w.render->fonts(), "得分: 0", 32, TextAlign::Left), first);
    TextRaster* longer = cache.get(w.render->fonts(), "得分: 100", 32, TextAlign::Left);
    ASSERT_NE(longer, nullptr);
    EXPECT_GT(longer->width(), 0);
    // Empty text has no raster, so whoever calls get must be ready for null.
    EXPECT_EQ(cache.get(w.render->fonts(), "", 32, TextAlign::Left), nullptr);
}

// NOCK_FONT for the length of one test.
struct FontEnv {
    explicit FontEnv(const char* value) { setenv("NOCK_FONT", value, 1); }
    // Runs also when a failed ASSERT leaves the test early, so the setting does not leak into
    // later tests.
    ~FontEnv() { unsetenv("NOCK_FONT"); }
};

TEST(FontLookupTest, FontconfigFindsTheCjkFace) {
    std::string error;
    // An empty search names no file or family, so the face has to come from the system. The
    // machine running this needs a CJK font installed.
    auto found = findCjkFont(FontSearch{}, error);
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(found->source, "fontconfig");
}

TEST(FontLookupTest, UnusableFontSettingsSayWhichPackageGivesOne) {
    struct Case {
        const char* env;
        std::string setting;
        const char* mentions;
    };
    const Case cases[] = {
        {"/nonexistent/font.ttf", "", "not a font file"},
        {"/etc/hostname", "", "no Chinese glyphs"},
        {nullptr, "/nonexistent/setting.ttc", "setting"},
    };
    for (const Case& c : cases) {
        // Made inside the loop so that the variable is gone before the next row. The last row
        // leaves it unset, which lets the setting decide.
        std::optional<FontEnv> env;
        if (c.env) env.emplace(c.env);
        FontSearch search;
        search.setting = c.setting;
        std::string error;
        // A named file that cannot be used is an error in itself: the search does not quietly go
        // on to fontconfig, even where that would find a face.
        EXPECT_FALSE(findCjkFont(search, error)) << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find("fonts-wqy-microhei"), std::string::npos) << error;
    }
}

// fontconfig always answers with some face; a Latin-only one must not be taken for the CJK font.
TEST(FontLookupTest, LatinOnlyFaceIsRefused) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    // fontconfig needs both substitutions before a match; they fill in the configured rules and
    // the defaults the pattern lacks.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    // The family must be compared because a match may be some other face. The checks run left to
    // right, so neither string is read unless its lookup succeeded.
    bool dejavu = match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                  std::string(reinterpret_cast<char*>(family)) == "DejaVu Sans" &&
                  FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    // family and file point into the match, so the path is copied before the pattern is destroyed.
    // Cleanup also comes before the skip, which returns from the test.
    std::string path = dejavu ? reinterpret_cast<char*>(file) : "";
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    if (!dejavu) GTEST_SKIP() << "DejaVu Sans is not installed";

    FontSearch byFamily;
    // Keeps a NOCK_FONT set on the machine from deciding the result in place of the family.
    byFamily.useEnvironment = false;
    byFamily.family = "DejaVu Sans";
    std::string error;
    EXPECT_FALSE(findCjkFont(byFamily, error));
    EXPECT_NE(error.find("fonts-wqy-microhei"), std::string::npos) << error;

    FontSearch bySetting;
    bySetting.useEnvironment = false;
    // The same face given by path: the file exists and is a real font, so the refusal has to come
    // from its missing glyphs.
    bySetting.setting = path;
    EXPECT_FALSE(findCjkFont(bySetting, error));
    EXPECT_NE(error.find("no Chinese glyphs"), std::string::npos) << error;
}

TEST(FontLookupTest, PlatformRefusesToStartWithoutAFont) {
    FontEnv env("/nonexistent/font.ttf");
    Engine engine;
    PlatformOptions o;
    o.headless = true;
    // This shot is never taken: installing fails first and the engine is not stepped.
    o.screenshotsAt = {{1.0, "/tmp/never.png"}};
    std::string error;
    EXPECT_FALSE(installPlatform(engine, o, error));
    EXPECT_NE(error.find("fonts-wqy-microhei"), std::string::npos) << error;
}

}  // namespace
}  // namespace nock::test
