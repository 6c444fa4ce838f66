// The gallery scene renders headless: background and ground, each fighter in its side's colours
// where it stands, both labels, and a PNG of it all.
// NOCK_TEST_SCENE_PNG=FILE keeps the picture at FILE (otherwise it goes to a temp file).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/content/TestScene.h"
#include "game/content/art/Palette.h"
#include "render/RenderKit.h"

namespace {

using namespace nock;
using namespace nock::test;

constexpr float kPpu = 720.0f / 13.5f;
int px(float worldX) {
    return static_cast<int>(640.0f + worldX * kPpu);
}
int py(float worldY) {
    return static_cast<int>(360.0f - worldY * kPpu);
}

// Pixels of `c` in a box of world units around a point.
int around(SDL_Surface* f, Color c, Vec2 centre, Vec2 half, int tol = 12) {
    return countNear(f, c, px(centre.x - half.x), py(centre.y + half.y), px(centre.x + half.x),
                     py(centre.y - half.y), tol);
}

struct TestSceneRender : ::testing::Test {
    HeadlessWorld w;
    void SetUp() override {
        ASSERT_TRUE(w.openFonts());
        buildTestScene(w.engine, 0);
    }
};

TEST_F(TestSceneRender, ShowsTheFightersInTheirColoursOnTheGround) {
    Pixels f = w.frame();
    ASSERT_TRUE(f);
    // Sky at the top, soil under the post.
    Rgba sky = pixelAt(f.get(), 640, 8);
    EXPECT_GT(sky.b, sky.r + 40);
    Rgba soil = pixelAt(f.get(), px(-9.0f), py(-5.5f));
    EXPECT_GT(soil.r, soil.b + 20);
    // Each kind's own colour family where it stands (torso height above its feet).
    using namespace art::palette;
    EXPECT_GT(around(f.get(), kGreen, {-6.57f, -2.4f}, {0.6f, 0.8f}), 60)
        << "player's green sleeves under the armour";
    EXPECT_GT(around(f.get(), kRed, {5.6f, 0.9f}, {0.6f, 0.8f}), 150) << "enemy archer's red";
    EXPECT_GT(around(f.get(), kPurple, {1.4f, 3.0f}, {0.6f, 0.9f}), 150) << "mage's purple robe";
    EXPECT_GT(around(f.get(), kSteel, {-1.6f, -2.5f}, {0.7f, 0.9f}), 150) << "soldier's steel";
    // Nobody's colour leaks to the far side of the field.
    EXPECT_LT(around(f.get(), kRed, {-6.57f, -2.4f}, {0.6f, 0.8f}), 20);
}

TEST_F(TestSceneRender, DrawsBothLabelsAndSavesAPng) {
    Pixels f = w.frame();
    int labels = 0;
    for (Text* t : w.engine.findObjectOfType<Canvas>()->gameObject().getComponentsInChildren<Text>(false)) {
        const Rect& r = t->lastDrawnRect();
        ASSERT_FALSE(r.empty()) << t->text();
        EXPECT_GT(countNear(f.get(), {1, 1, 1, 1}, int(r.x), int(r.y), int(r.right()), int(r.bottom()), 60),
                  200)
            << t->text();
        ++labels;
    }
    EXPECT_EQ(labels, 2);

    const char* keep = std::getenv("NOCK_TEST_SCENE_PNG");
    std::filesystem::path path = keep ? std::filesystem::path(keep)
                                      : std::filesystem::temp_directory_path() /
                                            ("nock_test_scene_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(w.render->target()->savePng(path.string(), error)) << error;
    Pixels png(IMG_Load(path.string().c_str()));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    if (!keep) std::filesystem::remove(path);
}

}  // namespace
