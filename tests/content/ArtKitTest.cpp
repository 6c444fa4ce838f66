// The drawing kit: shapes come out the size and winding asked for, gradients leave no gaps.
#include <gtest/gtest.h>

#include <cmath>

#include "game/content/art/ArtKit.h"

namespace {

using namespace art;
// Checks the shape builders by measuring their point lists with signedArea and bounds instead of
// comparing stored points. Positive area stands for counter-clockwise winding throughout. The
// later tests carry that check through mirroring and scaling, then sample a built gradient and the
// hash noise at many points.
constexpr float kPi = 3.14159265f;

TEST(ArtKit, ShapesHaveTheAreaTheirMeasuresGive) {
    struct Case {
        const char* what;
        Points points;
        float area;
        float tolerance;
    };
    // Expected areas are the exact formulas, so the tolerance absorbs the loss from straight
    // edges: a 64-sided circle has about 0.16% less area than a true one. The rounded rect loses
    // (4 - pi) * r * r at its corners, 2 - 0.054 = 1.946. A tolerance of 0 means only the winding
    // is checked.
    const Case cases[] = {
        {"circle", circle({1, 2}, 0.5f, 64), kPi * 0.25f, 0.01f},
        {"ellipse", ellipse({0, 0}, {1.0f, 0.5f}, 64, 30.0f), kPi * 0.5f, 0.01f},
        {"rounded rect", roundedRect({0, 0}, {2, 1}, 0.25f, 8), 2.0f - (4.0f - kPi) * 0.0625f, 0.005f},
        {"capsule", capsule({0, 0}, {0, -1}, 0.2f, 0.2f, 16), 0.4f + kPi * 0.04f, 0.01f},
        {"tapered capsule", capsule({0, 0}, {1, 0}, 0.3f, 0.1f, 16), 0.0f, 0.0f},
        {"arc band", arcBand({0, 0}, 1.0f, 2.0f, 0.0f, 90.0f, 32), kPi * 0.75f, 0.01f},
        {"band", band({{0, 0}, {1, 0}, {2, 0}}, 0.1f, 0.1f), 0.4f, 1e-4f},
        {"star", star({0, 0}, 1.0f, 0.5f, 4), 8.0f * 0.5f * 1.0f * 0.5f * std::sin(kPi / 4.0f), 1e-4f},
    };
    for (const Case& c : cases) {
        float area = signedArea(c.points);
        EXPECT_GT(area, 0.0f) << c.what << " winds counter-clockwise";
        if (c.tolerance > 0.0f) {
            EXPECT_NEAR(area, c.area, c.area * c.tolerance + 1e-5f) << c.what;
        }
    }
}

TEST(ArtKit, TaperedCapsuleTouchesBothEndCircles) {
    Points p = capsule({0, 0}, {1, 0}, 0.3f, 0.1f, 16);
    float minX = 1e9f, maxX = -1e9f, maxY = 0.0f;
    for (Vec2 q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        maxY = std::max(maxY, q.y);
    }
    EXPECT_NEAR(minX, -0.3f, 1e-3f);
    EXPECT_NEAR(maxX, 1.1f, 1e-3f);
    // Looser than the end checks because a sampled arc need not have a point at the very top of
    // the larger circle.
    EXPECT_NEAR(maxY, 0.3f, 0.01f);
}

TEST(ArtKit, MirroringAndNegativeScaleKeepTheWinding) {
    VectorArt pic{"p", {nock::Shape{star({0.5f, 0}, 1.0f, 0.4f, 5), {1, 1, 1, 1}, {0, 0, 0, 1}, 0.04f}}};
    VectorArt mirrored = mirroredX(pic);
    // One negative factor reverses the winding unless the point order is reversed too. Area grows
    // by |-2 * 2| = 4 and the outline by 2, from 0.04 to 0.08; turning and moving change neither.
    VectorArt flipped = transformed(pic, {3, 1}, 40.0f, {-2.0f, 2.0f});
    EXPECT_GT(signedArea(mirrored.shapes[0].points), 0.0f);
    EXPECT_GT(signedArea(flipped.shapes[0].points), 0.0f);
    EXPECT_NEAR(signedArea(flipped.shapes[0].points), 4.0f * signedArea(pic.shapes[0].points), 1e-3f);
    EXPECT_NEAR(bounds(mirrored).max.x, -bounds(pic).min.x, 1e-5f);
    EXPECT_NEAR(flipped.shapes[0].outlineWidth, 0.08f, 1e-6f);
}

TEST(ArtKit, GradientBandsCoverTheirWholeBoxTopToBottom) {
    ArtBuilder b("sky");
    b.verticalGradient({-2, -1}, {2, 1}, {rgb(0x000000), rgb(0x808080), rgb(0xFFFFFF)}, 7);
    VectorArt sky = std::move(b).build();
    // Three colours make two spans of 7 bands each.
    ASSERT_EQ(sky.shapes.size(), 14u);
    // Sample the box finely: every height is covered, and the colour brightens downward.
    float lastBrightness = -1.0f;
    for (int i = 0; i <= 200; ++i) {
        float y = 1.0f - 2.0f * static_cast<float>(i) / 200.0f;
        const nock::Shape* top = nullptr;  // the last band drawn over this height
        for (const nock::Shape& s : sky.shapes) {
            Bounds box = bounds(VectorArt{"", {s}});
            if (y >= box.min.y - 1e-6f && y <= box.max.y + 1e-6f) top = &s;
        }
        ASSERT_NE(top, nullptr) << "gap at y " << y;
        // The stops are greys, so red alone measures brightness.
        EXPECT_GE(top->fill.r + 1e-6f, lastBrightness);
        lastBrightness = top->fill.r;
    }
}

TEST(ArtKit, NoiseIsRepeatableAndSpread) {
    EXPECT_EQ(hash01(7u, 3), hash01(7u, 3));
    float sum = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        float v = hash01(5u, i);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 1000.0f, 0.5f, 0.05f);
    EXPECT_NE(hash01(1u, 0), hash01(2u, 0));
}

}  // namespace
