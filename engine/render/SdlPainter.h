#pragma once
// The SDL back-end of the drawing seam. Private to engine/render's .cpp files: nothing public
// includes SDL.
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/Painter.h"

namespace nock {

struct GatheredGeometry;

// Consecutive geometry of one texture and blend mode goes to SDL as one call: a GL device pays
// per call, far more than per triangle. Anything else that draws, or changes what drawing reads
// or writes, sends what is gathered first.
class SdlPainter : public Painter {
  public:
    // `life` lives as long as the renderer: textures made for it check it before use.
    SdlPainter(SDL_Renderer* renderer, std::shared_ptr<const bool> life);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void drawGeometry(std::span<const Vertex> vertices, std::span<const int> indices, Texture* texture,
                      BlendMode blend) override;
    void fillRect(const Rect& pixels, Color color) override;
    void setClip(const Rect* pixels) override;
    std::unique_ptr<Texture> createTexture(const PixelImage& image, bool smooth) override;
    bool updateTexture(Texture& texture, const PixelImage& image) override;
    std::unique_ptr<Texture> createRenderTexture(int width, int height, bool smooth) override;
    bool setRenderTarget(Texture* target) override;
    bool owns(const Texture& texture) const override;
    void flush() override;

  private:
    SDL_Texture* sdlTexture(Texture* texture) const;

    SDL_Renderer* renderer_;
    std::shared_ptr<const bool> life_;
    // Shared with the textures made here: one that goes while its draws are gathered sends them
    // first.
    std::shared_ptr<GatheredGeometry> run_;
};

// A surface over the image's bytes (no copy): valid while the image is unchanged.
SDL_Surface* surfaceOver(const PixelImage& image);
// The surface's pixels as straight-alpha RGBA bytes.
PixelImage imageOf(SDL_Surface* surface);

}  // namespace nock
