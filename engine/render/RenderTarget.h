#pragma once
// Where frames go: a real window, or a surface in memory drawn by SDL's software renderer
// (no video driver needed, so headless runs and tests can render and save PNGs).
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/CameraMath.h"

namespace nock {

struct WindowOptions {
    std::string title = "Nock";
    ScreenSize size{1280, 720};
    bool fullscreen = false;
};

class RenderTarget {
public:
    // Null and `error` set when there is no display; the message suggests --headless or Xvfb.
    static std::unique_ptr<RenderTarget> openWindow(const WindowOptions& options, std::string& error);
    static std::unique_ptr<RenderTarget> offscreen(ScreenSize size, std::string& error);

    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    // Expires with the renderer (which frees every texture made for it).
    const std::shared_ptr<const bool>& life() const { return life_; }
    SDL_Window* window() const { return window_; }
    bool isWindow() const { return window_ != nullptr; }
    ScreenSize size() const;  // output pixels (follows window resizes)

    // Desktop-sized full screen or the window again; false when there is no window or SDL refuses.
    bool setFullscreen(bool on);
    bool isFullscreen() const;
    void setIcon(SDL_Surface* icon);

    void beginFrame();  // clears everything black
    void present();
    // Reads the frame back (call before present) and writes it as PNG.
    bool savePng(const std::string& path, std::string& error) const;
    // The frame's pixels as a surface in RGBA8888 (for tests and screenshots).
    SDL_Surface* readPixels() const;

private:
    RenderTarget() = default;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoInit_ = false;
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

std::string noDisplayAdvice(const std::string& sdlError);

}  // namespace nock
