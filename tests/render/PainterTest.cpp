// The drawing seam: the null back-end counts frames drawn without any device, so draw work can be
// checked without SDL; textures keep to the painter that made them; pictures drawn into a render
// texture show where that texture is drawn.
#include <gtest/gtest.h>

#include <array>

#include "RenderKit.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextMesh.h"

namespace nock::test {
namespace {

struct NullFrameTest : ::testing::Test {
    HeadlessWorld w;
    Camera* cam = w.camera();

    NullFrameTest() { w.render->openNull(); }
    NullPainter& painter() { return dynamic_cast<NullPainter&>(w.render->target()->painter()); }
    const NullPainter::Counts& frame() {
        painter().resetCounts();
        EXPECT_TRUE(w.render->drawFrame());
        return painter().counts();
    }
};

TEST_F(NullFrameTest, CountsTheCameraClearAndEachVisibleSpritesTriangles) {
    auto plain = square(1.0f, {1, 0, 0, 1});
    auto outlined = square(1.0f, {0, 1, 0, 1}, {0, 0, 0, 1}, 0.2f);
    w.render->pictures().setEnabled(false);  // pictures drawn from their triangles
    w.sprite("plain", plain, {-3, 0});
    w.sprite("outlined", outlined, {3, 0});
    SpriteRenderer* hidden = w.sprite("hidden", plain, {0, 0});
    hidden->gameObject().setLayer(5);
    cam->setCullingMask(~(1u << 5));
    SpriteRenderer* clear = w.sprite("clear", plain, {0, 3});
    clear->setColor({1, 1, 1, 0});

    const NullPainter::Counts& c = frame();
    EXPECT_EQ(c.fills, 1);  // the camera's background
    EXPECT_EQ(c.drawCalls, 2);
    EXPECT_EQ(c.triangles, 2 + static_cast<int>(tessellate(*outlined).indices.size() / 3));
    EXPECT_EQ(c.texturedTriangles, 0);
    EXPECT_EQ(tessellate(*plain).indices.size(), 6u);
    EXPECT_EQ(w.render->target()->readPixels().width, 0);  // nothing to read back
}

TEST_F(NullFrameTest, TextMakesItsTextureOnceAndAgainForANewDevice) {
    if (!w.openFonts()) return;
    GameObject* obj = w.engine.createObject("label");
    obj->addComponent<TextMesh>("得分: 10", 0.5f);
    EXPECT_EQ(frame().texturesCreated, 1);
    const NullPainter::Counts& again = frame();
    EXPECT_EQ(again.texturesCreated, 0);
    EXPECT_EQ(again.texturedTriangles, 2);
    w.render->openNull();  // a new device: the old texture is not its own
    EXPECT_EQ(frame().texturesCreated, 1);
}

TEST(NullPainter, TexturesAndRenderTargetsBelongToThePainterThatMadeThem) {
    NullPainter a, b;
    PixelImage image(4, 2);
    std::unique_ptr<Texture> picture = a.createTexture(image, false);
    std::unique_ptr<Texture> canvas = a.createRenderTexture(16, 8, true);
    ASSERT_TRUE(picture && canvas);
    EXPECT_EQ(canvas->width(), 16);
    EXPECT_TRUE(a.owns(*picture));
    EXPECT_FALSE(b.owns(*picture));
    EXPECT_TRUE(a.setRenderTarget(canvas.get()));
    EXPECT_FALSE(a.setRenderTarget(picture.get()));  // not made to be drawn into
    EXPECT_FALSE(b.setRenderTarget(canvas.get()));
    EXPECT_TRUE(a.setRenderTarget(nullptr));
    EXPECT_TRUE(a.updateTexture(*picture, image));
    EXPECT_FALSE(a.updateTexture(*picture, PixelImage(3, 3)));  // another size
    EXPECT_FALSE(a.createTexture(PixelImage{}, false));
}

TEST(SdlPainter, APictureDrawnIntoARenderTextureShowsWhereTheTextureIsDrawn) {
    HeadlessWorld w;
    std::string error;
    ASSERT_TRUE(w.render->openOffscreen(error)) << error;
    RenderTarget& target = *w.render->target();
    Painter& painter = target.painter();
    std::unique_ptr<Texture> canvas = painter.createRenderTexture(40, 40, false);
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(painter.setRenderTarget(canvas.get()));
    painter.fillRect({0, 0, 20, 40}, {1, 0, 0, 1});  // left half red, right half left clear
    ASSERT_TRUE(painter.setRenderTarget(nullptr));
    target.beginFrame();
    painter.fillRect({0, 0, 400, 400}, {0, 0, 1, 1});
    const Vec2 corners[4] = {{100, 100}, {140, 100}, {140, 140}, {100, 140}};
    painter.drawTexture(canvas.get(), corners, {1, 1, 1, 1});
    Pixels f = toSurface(target.readPixels());
    ASSERT_TRUE(f);
    EXPECT_TRUE(near(pixelAt(f.get(), 110, 120), {1, 0, 0, 1}));
    EXPECT_TRUE(near(pixelAt(f.get(), 130, 120), {0, 0, 1, 1}));  // the clear half lets the blue through
    EXPECT_TRUE(near(pixelAt(f.get(), 90, 120), {0, 0, 1, 1}));
}

// Draws of one texture go to the device together; whatever changes what they show or where they
// land, or takes their texture away, sends the earlier ones first, so each shows what it showed
// when it was asked for.
TEST(SdlPainter, GatheredDrawsShowWhatTheyShowedWhenAskedFor) {
    HeadlessWorld w;
    std::string error;
    ASSERT_TRUE(w.render->openOffscreen(error)) << error;
    RenderTarget& target = *w.render->target();
    Painter& painter = target.painter();
    auto solid = [](Color c) {
        PixelImage image(4, 4);
        const Rgba8 p = toRgba8(c);
        const std::uint8_t channels[4] = {p.r, p.g, p.b, p.a};
        for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = channels[i % 4];
        return image;
    };
    auto quad = [](float x) {
        return std::array<Vec2, 4>{Vec2{x, 10}, Vec2{x + 20, 10}, Vec2{x + 20, 30}, Vec2{x, 30}};
    };
    std::unique_ptr<Texture> picture = painter.createTexture(solid({1, 0, 0, 1}), false);
    std::unique_ptr<Texture> canvas = painter.createRenderTexture(20, 20, false);
    ASSERT_TRUE(picture && canvas);
    target.beginFrame();
    painter.drawTexture(picture.get(), quad(0).data(), {1, 1, 1, 1});
    ASSERT_TRUE(painter.updateTexture(*picture, solid({0, 1, 0, 1})));
    painter.drawTexture(picture.get(), quad(30).data(), {1, 1, 1, 1});
    // Into the canvas and back: the first two stay on the screen.
    ASSERT_TRUE(painter.setRenderTarget(canvas.get()));
    painter.drawTexture(picture.get(), quad(0).data(), {1, 1, 1, 1});
    ASSERT_TRUE(painter.setRenderTarget(nullptr));
    painter.drawTexture(picture.get(), quad(60).data(), {1, 1, 1, 1});
    painter.fillRect({60, 10, 10, 20}, {0, 0, 1, 1});  // over the third, after it
    const Rect clip{90, 0, 10, 40};
    painter.setClip(&clip);
    painter.drawTexture(picture.get(), quad(90).data(), {1, 1, 1, 1});
    painter.setClip(nullptr);
    painter.drawTexture(canvas.get(), quad(120).data(), {1, 1, 1, 1});
    // A texture that goes while its draw is gathered: the draw is sent first.
    std::unique_ptr<Texture> brief = painter.createTexture(solid({1, 1, 0, 1}), false);
    ASSERT_TRUE(brief);
    painter.drawTexture(brief.get(), quad(150).data(), {1, 1, 1, 1});
    brief.reset();
    Pixels f = toSurface(target.readPixels());
    ASSERT_TRUE(f);
    EXPECT_TRUE(near(pixelAt(f.get(), 10, 20), {1, 0, 0, 1}));
    EXPECT_TRUE(near(pixelAt(f.get(), 40, 20), {0, 1, 0, 1}));
    EXPECT_TRUE(near(pixelAt(f.get(), 65, 20), {0, 0, 1, 1}));
    EXPECT_TRUE(near(pixelAt(f.get(), 75, 20), {0, 1, 0, 1}));
    EXPECT_TRUE(near(pixelAt(f.get(), 95, 20), {0, 1, 0, 1}));
    EXPECT_TRUE(near(pixelAt(f.get(), 105, 20), {0, 0, 0, 1}));  // clipped away
    EXPECT_TRUE(near(pixelAt(f.get(), 130, 20), {0, 1, 0, 1}));  // what the canvas got
    EXPECT_TRUE(near(pixelAt(f.get(), 160, 20), {1, 1, 0, 1}));
}

}  // namespace
}  // namespace nock::test
