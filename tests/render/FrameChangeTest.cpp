// A still screen is not drawn again: a frame whose painter calls equal those of the frame shown is
// kept, any change draws it, and what the calls cannot show (a new or changed texture, another
// size, a window that lost its picture) draws it too. The replayed frame is the frame itself,
// pixel for pixel.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RenderKit.h"
#include "engine/render/FrameChange.h"
#include "engine/render/Painter.h"
#include "engine/render/TextMesh.h"

namespace nock::test {
namespace {

// What one small frame draws; each case below changes one thing of it.
struct Scene {
    ScreenSize size{320, 200};
    std::vector<Vertex> triangle{{{10, 10}, {255, 0, 0, 255}, {0, 0}},
                                 {{60, 10}, {255, 0, 0, 255}, {1, 0}},
                                 {{10, 60}, {255, 0, 0, 255}, {0, 1}}};
    std::vector<int> indices{0, 1, 2};
    Texture* texture = nullptr;
    BlendMode blend = BlendMode::Blend;
    Rect fill{0, 0, 320, 200};
    Color fillColor{0.2f, 0.4f, 0.8f, 1};
    Rect clip{0, 0, 160, 200};
    bool clipped = true;
    bool fillFirst = true;
    bool extraFill = false;

    void draw(Painter& p) const {
        if (fillFirst) p.fillRect(fill, fillColor);
        if (clipped) p.setClip(&clip);
        p.drawGeometry(triangle, indices, texture, blend);
        p.setClip(nullptr);
        if (!fillFirst) p.fillRect(fill, fillColor);
        if (extraFill) p.fillRect({1, 1, 1, 1}, fillColor);
    }
};

// One frame through the change check, as the render system runs it: true when it was drawn.
bool show(FrameChange& fc, Painter& real, const std::function<void(Painter&)>& draw, ScreenSize size) {
    draw(fc.record(real, size));
    if (!fc.changed()) {
        fc.keep();
        return false;
    }
    fc.replay();
    return true;
}

bool show(FrameChange& fc, Painter& real, const Scene& s) {
    return show(
        fc, real, [&](Painter& p) { s.draw(p); }, s.size);
}

TEST(FrameChange, AFrameLikeTheOneShownIsKeptAndNotDrawn) {
    NullPainter real;
    FrameChange fc;
    const Scene scene;
    EXPECT_TRUE(show(fc, real, scene));  // nothing is shown yet
    EXPECT_EQ(real.counts().drawCalls, 1);
    EXPECT_EQ(real.counts().fills, 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(show(fc, real, scene));
    EXPECT_EQ(fc.framesKept(), 3);
    EXPECT_EQ(real.counts().drawCalls, 1);  // the kept frames reached the real painter not at all
    EXPECT_EQ(real.counts().fills, 1);
}

TEST(FrameChange, AnyChangeIsDrawnAndSoIsGoingBack) {
    NullPainter unused;
    std::unique_ptr<Texture> texture = unused.createTexture(PixelImage(2, 2), false);
    const std::vector<std::pair<const char*, std::function<void(Scene&)>>> cases = {
        {"a vertex moved by a hair", [](Scene& s) { s.triangle[1].pos.x += 0.001f; }},
        {"a vertex's colour", [](Scene& s) { s.triangle[2].color.g = 1; }},
        {"a vertex's texture place", [](Scene& s) { s.triangle[0].uv.y = 0.5f; }},
        {"another index order", [](Scene& s) { std::swap(s.indices[1], s.indices[2]); }},
        {"a texture", [&](Scene& s) { s.texture = texture.get(); }},
        {"another blend", [](Scene& s) { s.blend = BlendMode::Add; }},
        {"another fill", [](Scene& s) { s.fill.w = 319; }},
        {"another fill colour", [](Scene& s) { s.fillColor.a = 0.99f; }},
        {"another clip", [](Scene& s) { s.clip.h = 100; }},
        {"no clip", [](Scene& s) { s.clipped = false; }},
        {"the same calls in another order", [](Scene& s) { s.fillFirst = false; }},
        {"one more call", [](Scene& s) { s.extraFill = true; }},
        {"another screen size", [](Scene& s) { s.size.w = 321; }},
    };
    for (const auto& [what, change] : cases) {
        NullPainter real;
        FrameChange fc;
        const Scene before;
        Scene after;
        change(after);
        ASSERT_TRUE(show(fc, real, before)) << what;
        ASSERT_FALSE(show(fc, real, before)) << what;
        EXPECT_TRUE(show(fc, real, after)) << what;
        EXPECT_FALSE(show(fc, real, after)) << what << ": then it stands still again";
        EXPECT_TRUE(show(fc, real, before)) << what << ": back to the earlier picture";
    }
}

TEST(FrameChange, TextureWorkAndDrawingIntoTexturesAreDrawn) {
    NullPainter real;
    std::unique_ptr<Texture> picture = real.createTexture(PixelImage(2, 2), false);
    std::unique_ptr<Texture> canvas = real.createRenderTexture(8, 8, false);
    const Scene scene;
    std::vector<std::unique_ptr<Texture>> made;
    // Each done inside an otherwise equal frame: the calls look the same, the pixels may not.
    const std::vector<std::pair<const char*, std::function<void(Painter&)>>> cases = {
        {"a texture made", [&](Painter& p) { made.push_back(p.createTexture(PixelImage(2, 2), false)); }},
        {"a render texture made", [&](Painter& p) { made.push_back(p.createRenderTexture(4, 4, false)); }},
        {"a texture's pixels replaced",
         [&](Painter& p) { EXPECT_TRUE(p.updateTexture(*picture, PixelImage(2, 2))); }},
        {"drawing into a texture",
         [&](Painter& p) {
             EXPECT_TRUE(p.setRenderTarget(canvas.get()));
             p.fillRect({0, 0, 8, 8}, {1, 0, 0, 1});
             EXPECT_TRUE(p.setRenderTarget(nullptr));
         }},
    };
    for (const auto& [what, work] : cases) {
        FrameChange fc;
        auto withWork = [&, &work = work](Painter& p) {
            work(p);
            scene.draw(p);
        };
        ASSERT_TRUE(show(fc, real, scene));
        ASSERT_FALSE(show(fc, real, scene));
        EXPECT_TRUE(show(fc, real, withWork, scene.size)) << what;
    }
    EXPECT_EQ(real.counts().texturesCreated, 4);       // the two above and the two made through the recorder
    EXPECT_EQ(real.counts().renderTargetSwitches, 2);  // replayed in place
    // A texture not made by the real painter is no target there, recorded or not.
    NullPainter other;
    FrameChange fc;
    EXPECT_FALSE(fc.record(other, scene.size).setRenderTarget(canvas.get()));
}

TEST(FrameChange, InvalidatedOrSwitchedOffEveryFrameIsDrawn) {
    NullPainter real;
    FrameChange fc;
    const Scene scene;
    ASSERT_TRUE(show(fc, real, scene));
    fc.invalidate();
    EXPECT_TRUE(show(fc, real, scene));
    EXPECT_FALSE(show(fc, real, scene));
    fc.setEnabled(false);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(show(fc, real, scene));
    fc.setEnabled(true);
    EXPECT_FALSE(show(fc, real, scene));
}

struct StillWorld : ::testing::Test {
    HeadlessWorld w;
    Camera* cam = w.camera();
    SpriteRenderer* sprite = w.sprite("box", square(1.0f, {1, 0, 0, 1}), {0, 0});

    StillWorld() { w.render->openNull(); }
    std::int64_t drawn() const { return w.render->framesDrawn(); }
};

TEST_F(StillWorld, TheRenderSystemKeepsAStillSceneAndDrawsAMovedOne) {
    EXPECT_TRUE(w.render->drawFrame(true));
    EXPECT_FALSE(w.render->drawFrame(true));
    EXPECT_EQ(drawn(), 1);
    sprite->transform().setPosition({0.5f, 0});
    EXPECT_TRUE(w.render->drawFrame(true));
    EXPECT_FALSE(w.render->drawFrame(true));
    sprite->setColor({1, 1, 1, 0.5f});
    EXPECT_TRUE(w.render->drawFrame(true));
    // A frame drawn past the check (a screenshot's) is drawn, and the next one is again.
    EXPECT_TRUE(w.render->drawFrame());
    EXPECT_TRUE(w.render->drawFrame(true));
    EXPECT_EQ(drawn(), 5);
    w.render->frameChange().setEnabled(false);
    EXPECT_TRUE(w.render->drawFrame(true));
}

TEST_F(StillWorld, AWindowThatLostItsPictureGetsItAgain) {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"uncovered", [&] { SDL_PushEvent(&exposed); }},
        {"restored", [&] { w.input->injectWindowEvent(WindowEvent::Restored); }},
        {"resized", [&] { w.input->injectWindowEvent(WindowEvent::Resized); }},
    };
    for (const auto& [what, happen] : cases) {
        w.engine.tick();
        w.render->drawFrame(true);
        ASSERT_FALSE(w.render->drawFrame(true)) << what;
        happen();
        w.engine.tick();
        EXPECT_TRUE(w.render->drawFrame(true)) << what;
    }
    // Focus alone leaves the picture as it was.
    w.input->injectWindowEvent(WindowEvent::FocusGained);
    w.engine.tick();
    EXPECT_FALSE(w.render->drawFrame(true));
    SDL_FlushEvent(SDL_WINDOWEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(FrameChange, TheReplayedFrameIsTheFramePixelForPixel) {
    HeadlessWorld w;
    w.camera();
    w.sprite("plain", square(1.0f, {1, 0, 0, 1}), {-3, 0});
    w.sprite("outlined", square(1.5f, {0, 1, 0, 0.6f}, {0, 0, 0, 1}, 0.2f), {2, 1}, 1);
    if (w.openFonts()) w.engine.createObject("label")->addComponent<TextMesh>("得分: 10", 0.8f);
    std::string error;
    ASSERT_TRUE(w.render->openOffscreen(error)) << error;
    ASSERT_TRUE(w.render->drawFrame());
    const PixelImage direct = w.render->target()->readPixels();
    w.render->frameChange().invalidate();
    ASSERT_TRUE(w.render->drawFrame(true));
    const PixelImage replayed = w.render->target()->readPixels();
    ASSERT_FALSE(direct.empty());
    EXPECT_TRUE(direct.rgba == replayed.rgba);
}

}  // namespace
}  // namespace nock::test
