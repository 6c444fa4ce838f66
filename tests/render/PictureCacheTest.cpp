// Pictures drawn once into textures: one texture a picture and scale, made again when the scale
// or the device changes, unblended only where the picture is opaque, and covering the pixels the
// picture's triangles cover, give or take its smooth edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <future>

#include "RenderKit.h"
#include "engine/core/Background.h"
#include "engine/render/PictureCache.h"

namespace nock::test {
namespace {

struct CachedFrameTest : ::testing::Test {
    HeadlessWorld w;
    Camera* cam = w.camera();

    CachedFrameTest() { w.render->openNull(); }
    NullPainter& painter() { return dynamic_cast<NullPainter&>(w.render->target()->painter()); }
    const NullPainter::Counts& frame() {
        painter().resetCounts();
        EXPECT_TRUE(w.render->drawFrame());
        return painter().counts();
    }
    int made() const { return w.render->pictures().stats().rasterized; }
};

TEST_F(CachedFrameTest, OnePictureAScaleMadeAgainOnANewScaleOrDevice) {
    auto outlined = square(1.0f, {0, 1, 0, 1}, {0, 0, 0, 1}, 0.2f);
    auto big = square(6.0f, {1, 0, 0, 1});  // too large for the atlas: a texture of its own
    w.sprite("a", outlined, {-3, 0});
    w.sprite("b", outlined, {3, 0});
    w.sprite("c", big, {0, 0}, -1);

    const NullPainter::Counts& first = frame();
    EXPECT_EQ(made(), 2);                 // two sprites, one picture; and the big one
    EXPECT_EQ(first.texturesCreated, 2);  // an atlas page and the big picture's own
    EXPECT_EQ(first.texturedTriangles, 6);
    EXPECT_EQ(first.triangles, 6);
    EXPECT_EQ(frame().texturesCreated, 0);
    EXPECT_EQ(made(), 2);

    cam->setOrthographicSize(4.0f);  // zoomed in: more pixels a unit
    const NullPainter::Counts& zoomed = frame();
    EXPECT_EQ(made(), 4);
    EXPECT_EQ(zoomed.texturesCreated, 1);  // the small one goes on the page it has
    cam->setOrthographicSize(6.75f);       // back: the first ones are still held
    frame();
    EXPECT_EQ(made(), 4);

    w.render->openNull();  // a new device: textures of the old one are not its own
    EXPECT_EQ(frame().texturesCreated, 2);
    EXPECT_EQ(made(), 6);

    w.render->pictures().setEnabled(false);
    const NullPainter::Counts& mesh = frame();
    EXPECT_EQ(mesh.texturedTriangles, 0);
    EXPECT_EQ(mesh.triangles, 2 * static_cast<int>(tessellate(*outlined).indices.size() / 3) + 2);
}

TEST_F(CachedFrameTest, PicturesOverTheFramesBudgetWaitDrawnFromTheirTriangles) {
    auto a = square(1.0f, {1, 0, 0, 1}), b = square(1.0f, {0, 1, 0, 1}), c = square(1.0f, {0, 0, 1, 1});
    w.sprite("a", a, {-3, 0});
    w.sprite("b", b, {0, 0});
    w.sprite("c", c, {3, 0});
    w.render->pictures().setFrameBudget(1e-9);  // one picture a frame
    const NullPainter::Counts& first = frame();
    EXPECT_EQ(made(), 1);
    EXPECT_EQ(first.texturedTriangles, 2);
    EXPECT_EQ(first.triangles, 6);  // the two waiting ones from their triangles
    frame();
    EXPECT_EQ(made(), 2);
    frame();
    EXPECT_EQ(made(), 3);
    EXPECT_EQ(frame().texturedTriangles, 6);
    EXPECT_EQ(made(), 3);
}

TEST_F(CachedFrameTest, TheBackdropIsDrawnAgainUntilNoPieceWaitsForItsTexture) {
    for (int i = 0; i < 3; ++i)
        w.sprite("piece", square(1.0f + static_cast<float>(i), {0.2f, 0.3f, 0.4f, 1}), {0, 0}, -10 + i)
            ->setStill(true);
    w.render->pictures().setFrameBudget(1e-9);  // one picture a frame
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(frame().renderTargetSwitches, 2) << "frame " << i;
        EXPECT_EQ(made(), i);
    }
    EXPECT_EQ(frame().renderTargetSwitches, 0);
}

TEST_F(CachedFrameTest, AHeldFrameMakesNoTexturesAndTheNextOneCatchesUp) {
    w.sprite("sky", square(13.0f, {0.5f, 0.7f, 1, 1}), {0, 0}, -100)->setStill(true);
    w.sprite("hill", square(3.0f, {0.3f, 0.6f, 0.2f, 1}), {-4, -5}, -90)->setStill(true);
    w.sprite("cloud", square(1.0f, {1, 1, 1, 0.8f}), {2, 4}, -80);
    w.render->pictures().holdNextFrame();
    const NullPainter::Counts held = frame();
    EXPECT_EQ(made(), 0);
    EXPECT_EQ(held.texturesCreated, 0);
    EXPECT_EQ(held.texturedTriangles, 0);
    EXPECT_EQ(held.renderTargetSwitches, 0) << "the backdrop's pieces straight to the screen";
    EXPECT_GT(held.triangles, 0);
    const NullPainter::Counts next = frame();
    EXPECT_EQ(made(), 3);
    EXPECT_EQ(next.renderTargetSwitches, 2) << "the backdrop made";
    EXPECT_EQ(next.triangles, next.texturedTriangles);
    EXPECT_EQ(frame().renderTargetSwitches, 0);
}

// Waits until `worker` has done everything posted to it so far.
void drain(Background& worker) {
    std::promise<void> after;
    worker.post([&after] { after.set_value(); });
    after.get_future().wait();
}

TEST_F(CachedFrameTest, PicturesDrawnOnAWorkerKeepTheirTrianglesUntilTheirImagesAreThere) {
    Background worker;
    w.render->pictures().setWorker(&worker);
    w.sprite("a", square(1.0f, {1, 0, 0, 1}), {-3, 0});
    w.sprite("b", square(2.0f, {0, 1, 0, 1}), {3, 0});
    const NullPainter::Counts first = frame();
    EXPECT_EQ(first.texturedTriangles, 0);
    EXPECT_EQ(first.triangles, 4);
    drain(worker);
    EXPECT_EQ(w.render->pictures().waiting(), 2) << "taken up by the next frame";
    const NullPainter::Counts next = frame();
    EXPECT_EQ(made(), 2);
    EXPECT_EQ(w.render->pictures().waiting(), 0);
    EXPECT_EQ(next.texturedTriangles, 4);
    EXPECT_EQ(next.triangles, 4);
}

TEST_F(CachedFrameTest, OnlyOpaquePicturesAtFullTintAreDrawnUnblended) {
    const struct {
        const char* name;
        std::shared_ptr<const VectorArt> art;
        float tintAlpha;
        bool unblended;
    } cases[] = {
        {"opaque square", square(2.0f, {1, 0, 0, 1}), 1.0f, true},
        {"faded square", square(2.0f, {1, 0, 0, 1}), 0.5f, false},
        {"glass square", square(2.0f, {1, 0, 0, 0.6f}), 1.0f, false},
        {"triangle",
         std::make_shared<const VectorArt>(
             VectorArt{"tri", {Shape{{{-2, -2}, {2, -2}, {0, 2}}, {1, 0, 0, 1}}}}),
         1.0f, false},
    };
    for (const auto& c : cases) {
        SpriteRenderer* s = w.sprite(c.name, c.art, {0, 0});
        s->setColor({1, 1, 1, c.tintAlpha});
        EXPECT_EQ(frame().unblendedDrawCalls, c.unblended ? 1 : 0) << c.name;
        s->gameObject().setActive(false);
    }
}

TEST_F(CachedFrameTest, TheStillBackdropIsDrawnOnceAndAgainWhenItsPiecesOrTheViewChange) {
    SpriteRenderer* sky = w.sprite("sky", square(13.0f, {0.5f, 0.7f, 1, 1}), {0, 0}, -100);
    SpriteRenderer* hill = w.sprite("hill", square(3.0f, {0.3f, 0.6f, 0.2f, 1}), {-4, -5}, -90);
    SpriteRenderer* cloud = w.sprite("cloud", square(1.0f, {1, 1, 1, 0.8f}), {2, 4}, -80);  // drifts
    // Above the cloud but clear of it: joins the backdrop all the same.
    w.sprite("far hill", square(2.0f, {0.2f, 0.4f, 0.1f, 1}), {5, -5}, -70)->setStill(true);
    // Over the cloud: its order shows, so it stays out.
    w.sprite("mist", square(1.0f, {1, 1, 1, 0.5f}), {2.5f, 4}, -60)->setStill(true);
    sky->setStill(true);
    hill->setStill(true);

    const NullPainter::Counts& first = frame();
    EXPECT_EQ(first.renderTargetSwitches, 2);  // into the backdrop and back
    EXPECT_EQ(first.fills, 1);                 // the clear colour, inside the backdrop only
    // Sky, hill and far hill into the backdrop, then the backdrop, the cloud and the mist.
    EXPECT_EQ(first.drawCalls, 6);
    const NullPainter::Counts& again = frame();
    EXPECT_EQ(again.renderTargetSwitches, 0);
    EXPECT_EQ(again.fills, 0);
    EXPECT_EQ(again.drawCalls, 3);

    cloud->transform().setPosition({-2, 4});  // drifted clear of the mist, which now joins
    EXPECT_EQ(frame().renderTargetSwitches, 2);
    EXPECT_EQ(frame().drawCalls, 2);
    hill->transform().setPosition({-3, -5});
    EXPECT_EQ(frame().renderTargetSwitches, 2);
    hill->setColor({1, 1, 1, 0.9f});
    EXPECT_EQ(frame().renderTargetSwitches, 2);
    cam->transform().setPosition({0.5f, 0});
    EXPECT_EQ(frame().renderTargetSwitches, 2);
    EXPECT_EQ(frame().renderTargetSwitches, 0);

    w.render->pictures().setEnabled(false);  // as pictures were always drawn: no backdrop
    const NullPainter::Counts& mesh = frame();
    EXPECT_EQ(mesh.renderTargetSwitches, 0);
    EXPECT_EQ(mesh.fills, 1);
}

TEST(PictureCachePixels, TheBackdropLooksAsItsPiecesDrawnOneByOne) {
    HeadlessWorld w({160, 120});
    w.camera(2.0f, {0.1f, 0.1f, 0.3f, 1})->setFixedAspect(16.0f / 9.0f);  // the view starts below the top
    // A moving sun between sky and hill, clear of the hill: the hill is drawn into the backdrop
    // before it.
    SpriteRenderer* pieces[] = {
        w.sprite("sky", square(1.5f, {0.5f, 0.7f, 1, 1}), {0, 0.5f}, -100),
        w.sprite("hill", square(0.8f, {0.3f, 0.6f, 0.2f, 0.7f}, {0, 0, 0, 1}, 0.1f), {-0.9f, -1.1f}, -90)};
    w.sprite("sun", square(0.3f, {1, 0.9f, 0.2f, 0.8f}), {1.0f, 1.0f}, -95);
    pieces[1]->transform().setRotation(30.0f);
    std::string error;
    ASSERT_TRUE(w.render->openOffscreen(error)) << error;
    Pixels apart = w.frame();
    for (SpriteRenderer* p : pieces) p->setStill(true);
    Pixels together = w.frame();
    ASSERT_TRUE(apart && together);
    int worst = 0;
    for (int y = 0; y < apart->h; ++y) {
        for (int x = 0; x < apart->w; ++x) {
            Rgba a = pixelAt(apart.get(), x, y), b = pixelAt(together.get(), x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    }
    EXPECT_LE(worst, 2);
}

// A window's first frame is held (drawn from triangles, edges unsmoothed) and its pictures are
// drawn on a worker; once they are there the frames look as frames made without either.
TEST(PictureCachePixels, AfterAHeldFrameOrAWorkerThePicturesLookAsEver) {
    auto scene = [](HeadlessWorld& w) {
        w.camera(2.0f, {0.1f, 0.1f, 0.3f, 1});
        w.sprite("sky", square(1.5f, {0.5f, 0.7f, 1, 1}), {0, 0.5f}, -100)->setStill(true);
        w.sprite("hill", square(0.8f, {0.3f, 0.6f, 0.2f, 0.7f}, {0, 0, 0, 1}, 0.1f), {-0.9f, -1.1f}, -90)
            ->setStill(true);
        w.sprite("sun", square(0.3f, {1, 0.9f, 0.2f, 1}, {0.6f, 0.3f, 0, 1}, 0.05f), {1.0f, 1.0f})
            ->transform()
            .setRotation(20.0f);
        std::string error;
        EXPECT_TRUE(w.render->openOffscreen(error)) << error;
    };
    auto differing = [](SDL_Surface* a, SDL_Surface* b) {
        int n = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) {
                const Rgba p = pixelAt(a, x, y), q = pixelAt(b, x, y);
                n += p.r != q.r || p.g != q.g || p.b != q.b;
            }
        return n;
    };
    HeadlessWorld plainWorld({160, 120});
    scene(plainWorld);
    Pixels plain = plainWorld.frame();
    ASSERT_TRUE(plain);
    for (const bool onWorker : {false, true}) {
        HeadlessWorld w({160, 120});
        scene(w);
        Background worker;
        if (onWorker) w.render->pictures().setWorker(&worker);
        w.render->pictures().holdNextFrame();
        Pixels first = w.frame();
        drain(worker);
        Pixels after = w.frame();
        ASSERT_TRUE(first && after);
        EXPECT_GT(differing(first.get(), plain.get()), 0) << onWorker << ": the held frame drew its own way";
        EXPECT_EQ(differing(after.get(), plain.get()), 0) << onWorker;
    }
}

// Colour distance from the background, 0..255.
int offBackground(SDL_Surface* s, int x, int y, Color bg) {
    Rgba p = pixelAt(s, x, y);
    auto ch = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    return std::max({std::abs(p.r - ch(bg.r)), std::abs(p.g - ch(bg.g)), std::abs(p.b - ch(bg.b))});
}

TEST(PictureCachePixels, TheQuadCoversThePicturesPixelsWithinAPixel) {
    const Color bg{0.2f, 0.4f, 0.8f, 1};
    HeadlessWorld w({96, 64});
    w.camera(2.0f, bg);
    auto art = std::make_shared<const VectorArt>(
        VectorArt{"boat",
                  {Shape{{{-2.1f, -0.9f}, {1.7f, -1.2f}, {2.3f, 0.4f}, {0.2f, 1.1f}, {-1.4f, 0.6f}},
                         {1, 0.8f, 0.1f, 1},
                         {0.05f, 0.05f, 0.05f, 1},
                         0.15f}}});
    SpriteRenderer* s = w.sprite("boat", art, {0.13f, -0.07f});
    s->transform().setRotation(17.0f);
    s->setFlipX(true);
    std::string error;
    ASSERT_TRUE(w.render->openOffscreen(error)) << error;

    Pixels cached = w.frame();
    ASSERT_EQ(w.render->pictures().stats().rasterized, 1);
    w.render->pictures().setEnabled(false);
    Pixels mesh = w.frame();
    ASSERT_TRUE(cached && mesh);

    // Covered: clearly off the background. A pixel covered in one frame and not the other must lie
    // on the picture's edge (a neighbour differs in coverage): the smooth edge and the software
    // renderer's hard one fall on different sides of a pixel.
    auto covered = [&](SDL_Surface* img, int x, int y) { return offBackground(img, x, y, bg) > 96; };
    int coveredPixels = 0, edgeOnly = 0;
    for (int y = 1; y + 1 < mesh->h; ++y) {
        for (int x = 1; x + 1 < mesh->w; ++x) {
            const bool m = covered(mesh.get(), x, y);
            coveredPixels += m;
            if (m == covered(cached.get(), x, y)) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    edge = edge || covered(mesh.get(), x + dx, y + dy) != m ||
                           covered(cached.get(), x + dx, y + dy) == m;
            EXPECT_TRUE(edge) << "pixel " << x << "," << y << " away from the edge";
            ++edgeOnly;
        }
    }
    EXPECT_GT(coveredPixels, 400);
    EXPECT_LT(edgeOnly, coveredPixels / 10);
    // The fill's colour comes through the texture unchanged.
    EXPECT_GT(countNear(cached.get(), {1, 0.8f, 0.1f, 1}, 0, 0, 96, 64, 24), 300);
}

}  // namespace
}  // namespace nock::test
