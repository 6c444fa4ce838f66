#include "engine/render/RenderTarget.h"

#include <SDL_image.h>

namespace nock {

std::string noDisplayAdvice(const std::string& sdlError) {
    return "No display available (" + sdlError +
           "). Run with --headless, or start a virtual display first, e.g. xvfb-run -a build/bin/nock "
           "(package xvfb).";
}

std::unique_ptr<RenderTarget> RenderTarget::openWindow(const WindowOptions& o, std::string& error) {
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = noDisplayAdvice(SDL_GetError());
        return nullptr;
    }
    t->videoInit_ = true;
    // Without a display SDL falls back to its in-memory "offscreen" driver and would run an
    // invisible window; that is only wanted when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) && !(asked && *asked)) {
        error = noDisplayAdvice("only SDL's \"" + std::string(driver) + "\" video driver is available");
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    t->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.size.w, o.size.h,
                                  flags);
    if (!t->window_) {
        error = noDisplayAdvice(SDL_GetError());
        return nullptr;
    }
    t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!t->renderer_) t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!t->renderer_) {
        error = std::string("Cannot create a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    return t;
}

std::unique_ptr<RenderTarget> RenderTarget::offscreen(ScreenSize size, std::string& error) {
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!t->surface_) {
        error = std::string("Cannot create an offscreen surface: ") + SDL_GetError();
        return nullptr;
    }
    t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    if (!t->renderer_) {
        error = std::string("Cannot create the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    return t;
}

RenderTarget::~RenderTarget() {
    life_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ScreenSize RenderTarget::size() const {
    if (surface_) return {surface_->w, surface_->h};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

bool RenderTarget::setFullscreen(bool on) {
    if (!window_) return false;
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool RenderTarget::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void RenderTarget::setIcon(SDL_Surface* icon) {
    if (window_ && icon) SDL_SetWindowIcon(window_, icon);
}

void RenderTarget::beginFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderTarget::present() {
    if (window_) SDL_RenderPresent(renderer_);
    else SDL_RenderFlush(renderer_);
}

SDL_Surface* RenderTarget::readPixels() const {
    SDL_RenderFlush(renderer_);
    ScreenSize s = size();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (surface_) {
        SDL_BlitSurface(surface_, nullptr, out, nullptr);
        return out;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool RenderTarget::savePng(const std::string& path, std::string& error) const {
    SDL_Surface* pixels = readPixels();
    if (!pixels) {
        error = std::string("Cannot read the frame: ") + SDL_GetError();
        return false;
    }
    // PNGs are opaque frames; the surface's alpha would make bars and clears see-through.
    SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
    int rc = IMG_SavePNG(pixels, path.c_str());
    SDL_FreeSurface(pixels);
    if (rc != 0) {
        error = "Cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace nock
