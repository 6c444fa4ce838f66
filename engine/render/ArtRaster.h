#pragma once
// Vector pictures drawn into RGBA images on the CPU, with smooth edges: each pixel averages a
// grid of samples. The same bytes on every back-end, the browser's too. Used for the window
// icon, the icon file an installed game ships and the textures pictures are drawn from.
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/PixelImage.h"
#include "engine/render/VectorArt.h"

namespace nock {

// Samples a pixel along each axis when nothing else is asked for.
inline constexpr int kArtSupersample = 4;

// The mesh mapped by `toImage` (mesh units to pixels, y down) into a clear `width` x `height`
// image, `supersample` x `supersample` samples a pixel. Empty when it cannot be made.
PixelImage rasterizeMesh(const Mesh& mesh, const Affine2& toImage, int width, int height,
                         int supersample = kArtSupersample);

// `size` x `size` pixels, the picture centred with its proportions kept and `margin` pixels of
// clear edge. Empty when the picture is empty or the image cannot be made.
PixelImage rasterizeArt(const VectorArt& art, int size, int margin = 0);

bool saveArtPng(const VectorArt& art, int size, const std::string& path, std::string& error);

}  // namespace nock
