#pragma once
// Draws the world through every camera, then the UI overlays, onto a window or an offscreen
// surface. Headless runs have no target until a screenshot is due, so they spend nothing here.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"
#include "engine/render/Font.h"
#include "engine/render/FrameChange.h"
#include "engine/render/Mesh.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Screenshots.h"

namespace nock {

class Camera;
struct DrawContext;
class Engine;
class OverlayDrawable;
class Painter;
class WorldDrawable;

class RenderSystem : public EngineSystem {
  public:
    // `screen` is the size of headless frames (and of the window asked for).
    explicit RenderSystem(Engine& engine, ScreenSize screen = {1280, 720});
    ~RenderSystem() override;

    // Window mode: every tick is drawn and shown. False with `error` when there is no display.
    bool openWindow(const WindowOptions& options, std::string& error);
    // An offscreen target now (tests); headless runs get one by themselves when a shot is due.
    bool openOffscreen(std::string& error);
    // A target that draws nothing and counts what it was asked to draw (tests; see NullPainter).
    void openNull();
    RenderTarget* target() const { return target_.get(); }

    // Finds and opens the CJK font. The game calls this at start-up and stops when it fails.
    bool openFonts(const FontSearch& search, std::string& error);
    FontLibrary& fonts() { return fonts_; }

    ScreenSize screenSize() const;
    void setScreenSize(ScreenSize size);  // headless frames; ignored once a window is open

    // While suspended (a minimised window) no frame is drawn; due screenshots wait for the next one.
    void setSuspended(bool on) { suspended_ = on; }
    bool suspended() const { return suspended_; }
    // The window's icon, drawn from a picture; kept for a window opened later.
    void setWindowIcon(std::shared_ptr<const VectorArt> art);

    ScreenshotSchedule& screenshots() { return shots_; }
    // Saves the at-exit screenshots (the game calls it when the run ends).
    void captureAtExit();

    // Draws one frame onto the target now (opening an offscreen one if needed). With
    // `keepUnchanged`, a frame that would look exactly like the one shown is not drawn (false).
    bool drawFrame(bool keepUnchanged = false);
    // The same through `painter`, which passes the target's drawing on (to record a frame).
    bool drawFrameThrough(Painter& painter);
    // Knows whether a frame changed; switch it off to draw every frame.
    FrameChange& frameChange() { return frameChange_; }

    // The main camera: the first enabled one marked main, else one on an object named
    // "Main Camera", else the first enabled camera that draws anything. May be null.
    Camera* mainCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Pictures drawn once into textures; off, every picture is drawn from its triangles.
    PictureCache& pictures() { return pictures_; }

    // Cached triangles of a picture, shared by every renderer that shows it.
    std::shared_ptr<const Mesh> meshFor(const std::shared_ptr<const VectorArt>& art);

    // Registration, from the components' onEnable / onDisable.
    void addCamera(Camera* c);
    void removeCamera(Camera* c);
    void addDrawable(WorldDrawable* d);
    void removeDrawable(WorldDrawable* d);
    void addOverlay(OverlayDrawable* o);
    void removeOverlay(OverlayDrawable* o);
    // World drawables in registration order (for picking).
    std::vector<WorldDrawable*> drawables() const;
    // Overlays in the order they are drawn (the last is on top).
    std::vector<OverlayDrawable*> overlaysInDrawOrder() const;

    std::int64_t framesDrawn() const { return framesDrawn_; }

    // Numbers for looks only (particles), seeded from the run's seed, so effects never shift
    // the game's own random sequence.
    Random& effectsRandom() { return effectsRandom_; }

    // EngineSystem
    void render() override;
    int systemOrder() const override { return 100; }

  private:
    struct Entry {
        WorldDrawable* drawable;
        std::uint64_t seq;
    };
    struct OverlayEntry {
        OverlayDrawable* overlay;
        std::uint64_t seq;
    };
    struct CachedMesh {
        std::weak_ptr<const VectorArt> art;
        std::shared_ptr<const Mesh> mesh;
    };

    bool openTargetIfNeeded();
    void drawScene(Painter& painter);
    void drawCamera(Painter& painter, Camera& cam);
    std::size_t drawBackdrop(Painter& painter, Camera& cam, const DrawContext& ctx);
    std::size_t liftStillDrawables(float margin);
    void saveShots(const std::vector<std::string>& paths);

    Engine& engine_;
    ScreenSize screen_;
    std::unique_ptr<RenderTarget> target_;
    FontLibrary fonts_;
    ScreenshotSchedule shots_;
    FrameChange frameChange_;
    std::vector<Camera*> cameras_;
    std::vector<Entry> drawables_;
    std::vector<OverlayEntry> overlays_;
    std::vector<Entry> sortScratch_;
    std::map<const VectorArt*, CachedMesh> meshes_;
    std::unique_ptr<Background> rasterWorker_;  // a window's pictures are drawn there
    PictureCache pictures_;
    // Each camera's lowest run of still drawables, drawn once.
    struct Backdrop {
        std::unique_ptr<Texture> texture;
        std::uint64_t key = 0;
    };
    std::map<const Camera*, Backdrop> backdrops_;
    std::uint64_t seq_ = 0;
    std::int64_t framesDrawn_ = 0;
    bool offscreenFailed_ = false;
    bool suspended_ = false;
    bool null_ = false;  // frames go to the null target, also after a resize
    std::shared_ptr<const VectorArt> icon_;
    Random effectsRandom_;
};

}  // namespace nock
