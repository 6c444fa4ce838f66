#pragma once
// A vector picture drawn into a square RGBA image with a clear background: the window icon and
// the icon file an installed game ships, both from the same picture the game draws.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/VectorArt.h"

namespace nock {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// `size` x `size` pixels, the picture centred with its proportions kept and `margin` pixels of
// clear edge. Null when the picture is empty or SDL cannot make the surface.
SurfacePtr rasterizeArt(const VectorArt& art, int size, int margin = 0);

bool saveArtPng(const VectorArt& art, int size, const std::string& path, std::string& error);

}  // namespace nock
