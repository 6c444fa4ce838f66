/*
 * Draws a mesh with SDL's software renderer at several samples per pixel, then averages the
 * samples down to the finished image. rasterizeArt fits a picture into a square and hands its mesh
 * to rasterizeMesh, which works through the image in horizontal bands. One sample image serves all
 * bands: each is cleared, drawn, then averaged before the next begins. Failure travels up as an
 * empty image, which saveArtPng turns into false and an error text.
 */
#include "engine/render/ArtRaster.h"

#include <algorithm>

#include "engine/render/SdlPainter.h"

namespace nock {
namespace {

// Samples drawn at once: big pictures go in bands so memory stays small at any screen size.
constexpr long kBandSamples = 4L << 20;

// A software renderer over one image, drawing meshes into it.
class SampleCanvas {
  public:
    // Drawing lands in `image`, so it must outlive the canvas. A failed surface or renderer leaves
    // renderer_ null, and ok() must be checked before draw().
    explicit SampleCanvas(PixelImage& image) : surface_(surfaceOver(image)) {
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~SampleCanvas() {
        // The renderer draws into the surface, so it goes first.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SampleCanvas(const SampleCanvas&) = delete;
    SampleCanvas& operator=(const SampleCanvas&) = delete;

    bool ok() const { return renderer_ != nullptr; }

    // Blending onto clear black leaves premultiplied colour: what averaging the samples needs.
    void draw(const Mesh& mesh, const Affine2& toSamples) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        // The samples still hold the band before, so they are wiped to zero alpha.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        {
            SdlPainter painter(renderer_, life_);
            painter.drawMesh(mesh, toSamples, {1, 1, 1, 1});
        }
        // SDL may queue draw commands; without the flush the samples could be read before the mesh
        // is in them.
        SDL_RenderFlush(renderer_);
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

// Averages `ss` x `ss` premultiplied samples into rows [row0, row0 + rows) of `out`, straight alpha.
void downsample(const PixelImage& samples, int ss, PixelImage& out, int row0, int rows) {
    const int n = ss * ss;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < out.width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < ss; ++sy) {
                const std::uint8_t* p = samples.pixel(x * ss, y * ss + sy);
                for (int sx = 0; sx < ss; ++sx, p += 4)
                    for (int k = 0; k < 4; ++k) sum[k] += p[k];
            }
            std::uint8_t* o = out.pixel(x, row0 + y);
            // Also keeps the division below from dividing by zero.
            if (sum[3] == 0) continue;  // stays clear
            // Dividing by the alpha sum undoes the premultiplying, rounded to nearest. With ss = 2
            // and one opaque red sample of four, red is (255 * 255 + 127) / 255 = 255 and alpha is
            // (255 + 2) / 4 = 64: full red, a quarter covered.
            for (int k = 0; k < 3; ++k)
                o[k] = static_cast<std::uint8_t>(std::min(255u, (sum[k] * 255u + sum[3] / 2) / sum[3]));
            o[3] = static_cast<std::uint8_t>((sum[3] + n / 2) / n);
        }
    }
}

}  // namespace

PixelImage rasterizeMesh(const Mesh& mesh, const Affine2& toImage, int width, int height, int supersample) {
    if (mesh.empty() || width <= 0 || height <= 0) return {};
    const int ss = std::max(1, supersample);
    // At width 1024 and ss = 4 a row takes 16384 samples, so a band has 256 rows. The clamp keeps
    // at least one row for very wide images and no more than the image has.
    const int bandRows =
        static_cast<int>(std::clamp<long>(kBandSamples / (static_cast<long>(width) * ss * ss), 1L, height));
    PixelImage out(width, height);
    PixelImage samples(width * ss, bandRows * ss);
    SampleCanvas canvas(samples);
    if (!canvas.ok()) return {};
    const Affine2 scale{static_cast<float>(ss), 0, 0, static_cast<float>(ss), 0, 0};
    for (int row0 = 0; row0 < height; row0 += bandRows) {
        // Applied after `toImage` and before the scaling: image row `row0` moves to the top of the
        // sample image.
        const Affine2 shift{1, 0, 0, 1, 0, -static_cast<float>(row0)};
        canvas.draw(mesh, scale * shift * toImage);
        // The last band may be short: height 600 in bands of 256 leaves 88 rows.
        downsample(samples, ss, out, row0, std::min(bandRows, height - row0));
    }
    return out;
}

PixelImage rasterizeArt(const VectorArt& art, int size, int margin) {
    const Mesh mesh = tessellate(art);
    const Rect& b = mesh.bounds;
    if (mesh.empty() || b.empty() || size <= 2 * margin) return {};
    const float inner = static_cast<float>(size - 2 * margin);
    // The tighter side sets the scale. Bounds of 2 x 1 with size 100 and margin 10 give s = 40, x0
    // = 10 and y0 = 30, so the picture fills 80 x 40 pixels in the middle.
    const float s = std::min(inner / b.w, inner / b.h);
    const float x0 = (static_cast<float>(size) - b.w * s) * 0.5f;
    const float y0 = (static_cast<float>(size) - b.h * s) * 0.5f;
    // Art is y-up around its own origin; the image is y-down.
    const Affine2 toImage{s, 0, 0, -s, x0 - b.x * s, y0 + (b.y + b.h) * s};
    return rasterizeMesh(mesh, toImage, size, size);
}

bool saveArtPng(const VectorArt& art, int size, const std::string& path, std::string& error) {
    // The clear edge grows with the picture: 8 pixels at size 256, none below 32.
    PixelImage image = rasterizeArt(art, size, size / 32);
    if (image.empty()) {
        error = "Cannot draw the picture " + art.name + ": " + SDL_GetError();
        return false;
    }
    return savePng(image, path, error);
}

}  // namespace nock
