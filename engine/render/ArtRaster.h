#pragma once
// A vector picture drawn into a square RGBA image with a clear background: the window icon and
// the icon file an installed game ships, both from the same picture the game draws.
#include <string>

#include "engine/render/PixelImage.h"
#include "engine/render/VectorArt.h"

namespace nock {

// `size` x `size` pixels, the picture centred with its proportions kept and `margin` pixels of
// clear edge. Empty when the picture is empty or the image cannot be made.
PixelImage rasterizeArt(const VectorArt& art, int size, int margin = 0);

bool saveArtPng(const VectorArt& art, int size, const std::string& path, std::string& error);

}  // namespace nock
