// Pictures drawn into icons: square, clear around the picture, the picture's colours inside.
#include <gtest/gtest.h>

#include "RenderKit.h"
#include "engine/render/ArtRaster.h"

namespace nock::test {
namespace {

TEST(ArtRaster, APictureFillsTheSquareWithItsProportionsAndAClearEdge) {
    // A red bar twice as wide as high: it spans the width, and the top and bottom stay clear.
    VectorArt bar{"bar", {Shape{{{-2, -1}, {2, -1}, {2, 1}, {-2, 1}}, {1, 0, 0, 1}}}};
    Pixels image = toSurface(rasterizeArt(bar, 64, 4));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->w, 64);
    EXPECT_EQ(image->h, 64);
    const Rgba centre = pixelAt(image.get(), 32, 32);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(pixelAt(image.get(), 32, 4).a, 0);    // above the bar
    EXPECT_EQ(pixelAt(image.get(), 1, 32).a, 0);    // inside the margin
    EXPECT_EQ(pixelAt(image.get(), 6, 32).a, 255);  // the bar reaches the margin
}

TEST(ArtRaster, AnEmptyPictureGivesNoImage) {
    EXPECT_TRUE(rasterizeArt(VectorArt{"empty", {}}, 64).empty());
    std::string error;
    EXPECT_FALSE(saveArtPng(VectorArt{"empty", {}}, 64, ::testing::TempDir() + "empty.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace nock::test
