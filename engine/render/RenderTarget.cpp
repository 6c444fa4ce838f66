/*
 * Opens the places a frame can go and reads frames back. One SDL class serves both windows and
 * in-memory surfaces: an opened target has either window_ or surface_ set, and the methods branch
 * on which. Callers draw through painter() between beginFrame and present. The painter gathers
 * geometry, so the steps that clear, show or read a frame flush it first. The null target keeps a
 * size, hands out a NullPainter and has no pixels to read.
 */
#include "engine/render/RenderTarget.h"

#include "engine/render/SdlPainter.h"

namespace nock {
namespace {

// The static openers start from an empty object and fill it step by step. On failure they return
// null, and the destructor releases whatever was already made, hence its null checks.
class SdlRenderTarget : public RenderTarget {
  public:
    ~SdlRenderTarget() override {
        painter_.reset();  // sends what it gathered while the renderer is still there
        // The painter holds a second reference, so the token expires here only because the painter
        // went first. Textures that outlive this target then know not to destroy their SDL handle.
        life_.reset();
        // The renderer draws into the surface or window, so it goes before either of them.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static std::unique_ptr<SdlRenderTarget> openWindow(const WindowOptions& o, std::string& error);
    static std::unique_ptr<SdlRenderTarget> offscreen(ScreenSize size, std::string& error);

    Painter& painter() override { return *painter_; }
    bool isWindow() const override { return window_ != nullptr; }
    ScreenSize size() const override;
    ScreenSize windowPoints() const override;
    bool setFullscreen(bool on) override;
    bool isFullscreen() const override;
    void setIcon(const PixelImage& icon) override;
    void beginFrame() override;
    void present() override;
    PixelImage readPixels() const override;

  private:
    bool makePainter(std::string& error, const char* what);

    // Null for an offscreen target.
    SDL_Window* window_ = nullptr;
    // Null for a window; otherwise the software renderer draws straight into its pixels.
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Set only by openWindow, so an offscreen target leaves the video subsystem alone.
    bool videoInit_ = false;
    // Expires with the renderer (which frees every texture made for it).
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
    std::unique_ptr<SdlPainter> painter_;
};

// Last step of both openers. It must directly follow the renderer's creation, because a null
// renderer is reported with SDL's latest error, appended to `what`.
bool SdlRenderTarget::makePainter(std::string& error, const char* what) {
    if (!renderer_) {
        error = std::string(what) + SDL_GetError();
        return false;
    }
    painter_ = std::make_unique<SdlPainter>(renderer_, life_);
    return true;
}

std::unique_ptr<SdlRenderTarget> SdlRenderTarget::openWindow(const WindowOptions& o, std::string& error) {
    std::unique_ptr<SdlRenderTarget> t(new SdlRenderTarget());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = noDisplayAdvice(SDL_GetError());
        return nullptr;
    }
    // Set before the next early return, so the destructor balances the start made above.
    t->videoInit_ = true;
    // Without a display SDL falls back to its in-memory "offscreen" driver and would run an
    // invisible window; that is only wanted when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A non-empty value counts as asking: with "dummy" set here the dummy driver passes, while the
    // same driver picked by SDL itself is refused.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        error = noDisplayAdvice("only SDL's \"" + std::string(driver) + "\" video driver is available");
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    t->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.size.w,
                                  o.size.h, flags);
    if (!t->window_) {
        error = noDisplayAdvice(SDL_GetError());
        return nullptr;
    }
    t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED);
    // The fallback for machines without acceleration. If this fails too, makePainter reports the
    // error.
    if (!t->renderer_) t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!t->makePainter(error, "Cannot create a renderer for the window: ")) return nullptr;
    return t;
}

std::unique_ptr<SdlRenderTarget> SdlRenderTarget::offscreen(ScreenSize size, std::string& error) {
    std::unique_ptr<SdlRenderTarget> t(new SdlRenderTarget());
    // RGBA32 means the bytes R, G, B, A in memory on either endianness, the layout used for
    // PixelImage throughout.
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!t->surface_) {
        error = std::string("Cannot create an offscreen surface: ") + SDL_GetError();
        return nullptr;
    }
    t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    if (!t->makePainter(error, "Cannot create the software renderer: ")) return nullptr;
    return t;
}

ScreenSize SdlRenderTarget::size() const {
    // A surface never changes size, while a window's output is asked for on each call and so
    // follows resizes.
    if (surface_) return {surface_->w, surface_->h};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

// On a HiDPI screen a window of 1280 x 720 points may have 2560 x 1440 output pixels. Offscreen
// the two sizes are the same.
ScreenSize SdlRenderTarget::windowPoints() const {
    if (!window_) return size();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

bool SdlRenderTarget::setFullscreen(bool on) {
    if (!window_) return false;
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SdlRenderTarget::isFullscreen() const {
    // The desktop flag includes the plain SDL_WINDOW_FULLSCREEN bit, so this test holds for either
    // kind of full screen.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlRenderTarget::setIcon(const PixelImage& icon) {
    if (!window_ || icon.empty()) return;
    if (SDL_Surface* s = surfaceOver(icon)) {
        // SDL keeps its own copy of the icon, so the surface can be freed at once.
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }
}

void SdlRenderTarget::beginFrame() {
    // Geometry still gathered has to land before the clear, or it would show up on top of the new
    // frame.
    painter_->flush();
    // A clip left over from the last frame would cut off drawing in this one.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderTarget::present() {
    painter_->flush();
    // A surface has nothing to show, but SDL batches commands, so they are run now to bring its
    // pixels up to date.
    if (window_)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
}

PixelImage SdlRenderTarget::readPixels() const {
    // Two queues stand between a draw call and its pixels: the painter's run, then SDL's own
    // batch. They are emptied in that order.
    painter_->flush();
    SDL_RenderFlush(renderer_);
    if (surface_) {
        // Through a blit onto a clear surface, as the frame always was read.
        SDL_Surface* out =
            SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!out) return {};
        SDL_BlitSurface(surface_, nullptr, out, nullptr);
        PixelImage image = imageOf(out);
        SDL_FreeSurface(out);
        return image;
    }
    ScreenSize s = size();
    // Rows are packed at four bytes a pixel, so a 1280-pixel row has the pitch 5120 passed below.
    PixelImage out(s.w, s.h);
    if (out.empty() ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), s.w * 4) != 0)
        return {};
    return out;
}

// No device at all: the frame is as big as asked and holds nothing.
class NullRenderTarget : public RenderTarget {
  public:
    explicit NullRenderTarget(ScreenSize size) : size_(size) {}
    Painter& painter() override { return painter_; }
    ScreenSize size() const override { return size_; }
    void beginFrame() override { painter_.setClip(nullptr); }
    void present() override {}
    // Empty, so savePng on this target returns false.
    PixelImage readPixels() const override { return {}; }

  private:
    ScreenSize size_;
    NullPainter painter_;
};

}  // namespace

std::string noDisplayAdvice(const std::string& sdlError) {
    return "No display available (" + sdlError +
           "). Run with --headless, or start a virtual display first, e.g. xvfb-run -a build/bin/nock "
           "(package xvfb).";
}

std::unique_ptr<RenderTarget> RenderTarget::openWindow(const WindowOptions& o, std::string& error) {
    return SdlRenderTarget::openWindow(o, error);
}

std::unique_ptr<RenderTarget> RenderTarget::offscreen(ScreenSize size, std::string& error) {
    return SdlRenderTarget::offscreen(size, error);
}

std::unique_ptr<RenderTarget> RenderTarget::null(ScreenSize size) {
    return std::make_unique<NullRenderTarget>(size);
}

bool RenderTarget::savePng(const std::string& path, std::string& error) const {
    PixelImage pixels = readPixels();
    if (pixels.empty()) {
        error = std::string("Cannot read the frame: ") + SDL_GetError();
        return false;
    }
    // Qualified because the plain name would find this member function instead of the free one.
    return nock::savePng(pixels, path, error);
}

}  // namespace nock
