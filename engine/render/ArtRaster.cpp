#include "engine/render/ArtRaster.h"

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/SdlPainter.h"

namespace nock {

PixelImage rasterizeArt(const VectorArt& art, int size, int margin) {
    const Mesh mesh = tessellate(art);
    const Rect& b = mesh.bounds;
    if (mesh.empty() || b.empty() || size <= 2 * margin) return {};
    PixelImage image(size, size);
    SDL_Surface* surface = surfaceOver(image);
    if (!surface) return {};
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return {};
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    {
        auto life = std::make_shared<const bool>(true);
        SdlPainter painter(renderer, life);
        const float inner = static_cast<float>(size - 2 * margin);
        const float s = std::min(inner / b.w, inner / b.h);
        const float x0 = (static_cast<float>(size) - b.w * s) * 0.5f;
        const float y0 = (static_cast<float>(size) - b.h * s) * 0.5f;
        // Art is y-up around its own origin; the image is y-down.
        const Affine2 toImage{s, 0, 0, -s, x0 - b.x * s, y0 + (b.y + b.h) * s};
        painter.drawMesh(mesh, toImage, {1, 1, 1, 1});
    }
    SDL_RenderFlush(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return image;
}

bool saveArtPng(const VectorArt& art, int size, const std::string& path, std::string& error) {
    PixelImage image = rasterizeArt(art, size, size / 32);
    if (image.empty()) {
        error = "Cannot draw the picture " + art.name + ": " + SDL_GetError();
        return false;
    }
    return savePng(image, path, error);
}

}  // namespace nock
