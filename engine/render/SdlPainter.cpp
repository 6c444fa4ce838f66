/*
 * Turns the engine's drawing calls into SDL renderer calls and converts between PixelImage and SDL
 * surfaces. drawGeometry appends to one gathered run, which goes to SDL when the texture or blend
 * mode changes, or when flush() is called ahead of work that depends on draw order or renderer
 * state, such as fills, clips and target switches. Textures hold weak links to that run and to the
 * renderer's life token, so they can outlive the painter and the renderer.
 */
#include "engine/render/SdlPainter.h"

#include <SDL_image.h>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace nock {
namespace {

// drawGeometry copies vertices with memcpy, so a changed field order or size in Vertex must stop
// the build here.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex) &&
                  offsetof(Vertex, color) == offsetof(SDL_Vertex, color) &&
                  offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord),
              "engine vertices are copied to SDL's as they are");

SDL_BlendMode sdlBlend(BlendMode m) {
    switch (m) {
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Blend:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Modulate:
            return SDL_BLENDMODE_MOD;
    }
    // Reached only by a value outside the enumerators.
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

// The run of draws gathered so far: their vertices, indices, and the texture and mode they share.
struct GatheredGeometry {
    SDL_Renderer* renderer;
    // Empty means nothing is gathered; texture and blend are then leftovers of the last run.
    std::vector<SDL_Vertex> vertices;
    // Positions in `vertices` above, not in the caller's own array.
    std::vector<int> indices;
    SDL_Texture* texture = nullptr;
    BlendMode blend = BlendMode::Blend;

    void send() {
        if (vertices.empty()) return;
        // SDL keeps the blend mode on the texture for textured geometry and on the renderer for
        // plain geometry, so it is set where this run will use it.
        if (texture)
            SDL_SetTextureBlendMode(texture, sdlBlend(blend));
        else
            SDL_SetRenderDrawBlendMode(renderer, sdlBlend(blend));
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        // Clearing keeps the capacity, so the next run can reuse the memory.
        vertices.clear();
        indices.clear();
    }
};

namespace {

class SdlTexture : public Texture {
  public:
    SdlTexture(SDL_Texture* texture, int w, int h, bool target, std::weak_ptr<const bool> device,
               std::weak_ptr<GatheredGeometry> run)
        : Texture(w, h, target), texture(texture), device(std::move(device)), run(std::move(run)) {}
    // The renderer frees its textures itself when it goes first.
    ~SdlTexture() override {
        if (!texture || device.expired()) return;
        // A gathered run that still uses this handle is drawn before the handle goes. If lock()
        // gives null the painter has gone, and its destructor has already sent the run.
        if (auto gathered = run.lock(); gathered && gathered->texture == texture) gathered->send();
        SDL_DestroyTexture(texture);
    }
    SDL_Texture* texture;
    std::weak_ptr<const bool> device;
    std::weak_ptr<GatheredGeometry> run;
};

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, std::shared_ptr<const bool> life)
    : renderer_(renderer), life_(std::move(life)), run_(std::make_shared<GatheredGeometry>()) {
    run_->renderer = renderer;
}

// Still draws, so the renderer must outlive the painter.
SdlPainter::~SdlPainter() {
    flush();
}

// SDL asks for a non-const pointer, but the surface is only read from by its users here. Freeing
// it leaves the image's bytes alone, since SDL does not own them.
SDL_Surface* surfaceOver(const PixelImage& image) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
}

// A null surface or a failed conversion gives an empty image. Source rows may be padded, so they
// are stepped by the surface's pitch, while the output rows are packed.
PixelImage imageOf(SDL_Surface* surface) {
    if (!surface) return {};
    PixelImage out(surface->w, surface->h);
    if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, out.rgba.data(), surface->w * 4) != 0)
        return {};
    return out;
}

bool savePng(const PixelImage& image, const std::string& path, std::string& error) {
    SDL_Surface* s = image.empty() ? nullptr : surfaceOver(image);
    if (!s) {
        error = "Cannot write " + path + ": " +
                (image.empty() ? std::string("the image is empty") : SDL_GetError());
        return false;
    }
    // Written as they are: blending on the way would make bars and clears see-through.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = "Cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

// Null both for no texture and for one of another device, so drawGeometry tests for no texture
// before it asks. The cast relies on owns() having checked the type.
SDL_Texture* SdlPainter::sdlTexture(Texture* texture) const {
    if (!texture || !owns(*texture)) return nullptr;
    return static_cast<SdlTexture*>(texture)->texture;
}

void SdlPainter::drawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                              Texture* texture, BlendMode blend) {
    if (vertices.empty()) return;
    SDL_Texture* tex = nullptr;
    if (texture) {
        tex = sdlTexture(texture);
        if (!tex) return;  // another device's picture: nothing to draw it with
    }
    GatheredGeometry& run = *run_;
    // One SDL call can carry only one texture and one blend mode, so a change of either closes the
    // run.
    if (!run.vertices.empty() && (tex != run.texture || blend != run.blend)) run.send();
    run.texture = tex;
    run.blend = blend;
    // Indices are shifted by what is already gathered: after 4 vertices, a quad's 0 1 2 0 2 3 is
    // stored as 4 5 6 4 6 7.
    const int base = static_cast<int>(run.vertices.size());
    run.vertices.resize(run.vertices.size() + vertices.size());
    std::memcpy(run.vertices.data() + base, vertices.data(), vertices.size() * sizeof(SDL_Vertex));
    // Without indices, the vertices form triangles in order, three at a time. The numbers are
    // written out because the run may also hold indexed draws.
    if (indices.empty()) {
        for (int i = 0; i < static_cast<int>(vertices.size()); ++i) run.indices.push_back(base + i);
    } else {
        for (int i : indices) run.indices.push_back(base + i);
    }
}

void SdlPainter::flush() {
    run_->send();
}

void SdlPainter::fillRect(const Rect& px, Color color) {
    if (color.a <= 0.0f || px.empty()) return;
    // Geometry gathered earlier has to end up beneath this fill.
    flush();
    Rgba8 c = toRgba8(color);
    // Geometry sets its own mode; an opaque fill needs no blending, which costs the software
    // renderer most.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect r{px.x, px.y, px.w, px.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlPainter::setClip(const Rect* px) {
    // What is gathered was drawn under the old clip and must be sent before it changes.
    flush();
    if (!px) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // SDL clips in whole pixels, so each value goes to the nearest one: 10.4 becomes 10 and 10.5
    // becomes 11.
    SDL_Rect r{static_cast<int>(std::lround(px->x)), static_cast<int>(std::lround(px->y)),
               static_cast<int>(std::lround(px->w)), static_cast<int>(std::lround(px->h))};
    SDL_RenderSetClipRect(renderer_, &r);
}

std::unique_ptr<Texture> SdlPainter::createTexture(const PixelImage& image, bool smooth) {
    if (image.empty()) return nullptr;
    SDL_Surface* s = surfaceOver(image);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    // The texture has its own copy of the pixels, so neither the surface nor the image is needed
    // any longer.
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return std::make_unique<SdlTexture>(t, image.width, image.height, false, life_, run_);
}

bool SdlPainter::updateTexture(Texture& texture, const PixelImage& image) {
    flush();  // what is gathered shows the old pixels
    SDL_Texture* t = sdlTexture(&texture);
    // Only a plain texture of exactly the image's size is updated in place; on false here, no
    // pixel has been touched.
    if (!t || texture.isRenderTarget() || image.width != texture.width() || image.height != texture.height())
        return false;
    SDL_Surface* s = surfaceOver(image);
    if (!s) return false;
    // The texture keeps the format it was made with; convert through a surface of that format.
    Uint32 format = 0;
    SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, format, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    bool ok = SDL_UpdateTexture(t, nullptr, c->pixels, c->pitch) == 0;
    SDL_FreeSurface(c);
    return ok;
}

std::unique_ptr<Texture> SdlPainter::createRenderTexture(int width, int height, bool smooth) {
    if (width <= 0 || height <= 0) return nullptr;
    flush();  // the clear below switches targets
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    auto out = std::make_unique<SdlTexture>(t, width, height, true, life_, run_);
    // Starts clear, whatever the device had in that memory.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, t) == 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // The caller may be in the middle of drawing into another texture, so its target is put
        // back.
        SDL_SetRenderTarget(renderer_, previous);
    }
    return out;
}

bool SdlPainter::setRenderTarget(Texture* target) {
    // The gathered draws belong to the target in use until now. Null then selects the renderer's
    // default target, the window or surface.
    flush();
    if (!target) return SDL_SetRenderTarget(renderer_, nullptr) == 0;
    SDL_Texture* t = sdlTexture(target);
    if (!t || !target->isRenderTarget()) return false;
    return SDL_SetRenderTarget(renderer_, t) == 0;
}

// A texture of another back-end fails the cast. One made for another renderer holds a different
// token, and one whose renderer has gone locks to null, so neither equals life_.
bool SdlPainter::owns(const Texture& texture) const {
    const auto* t = dynamic_cast<const SdlTexture*>(&texture);
    return t && t->device.lock() == life_;
}

}  // namespace nock
