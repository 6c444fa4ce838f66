#pragma once
// Where frames go: a real window, a surface in memory drawn by SDL's software renderer (no
// video driver needed, so headless runs and tests can render and save PNGs), or nowhere (the
// null target counts what would be drawn).
#include <memory>
#include <string>

#include "engine/render/CameraMath.h"
#include "engine/render/PixelImage.h"

namespace nock {

class Painter;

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
    // Draws nothing; its painter is a NullPainter.
    static std::unique_ptr<RenderTarget> null(ScreenSize size);

    virtual ~RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    virtual Painter& painter() = 0;
    virtual bool isWindow() const { return false; }
    virtual ScreenSize size() const = 0;  // output pixels (follows window resizes)
    // The window's size in the units its pointer events use (HiDPI screens differ from pixels).
    virtual ScreenSize windowPoints() const { return size(); }

    // Desktop-sized full screen or the window again; false when there is no window or it refuses.
    virtual bool setFullscreen(bool) { return false; }
    virtual bool isFullscreen() const { return false; }
    virtual void setIcon(const PixelImage&) {}

    virtual void beginFrame() = 0;  // clears everything black
    virtual void present() = 0;
    // The frame's pixels (call before present); empty when there are none.
    virtual PixelImage readPixels() const = 0;
    // Reads the frame back and writes it as PNG.
    bool savePng(const std::string& path, std::string& error) const;

  protected:
    RenderTarget() = default;
};

std::string noDisplayAdvice(const std::string& sdlError);

}  // namespace nock
