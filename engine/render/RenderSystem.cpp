/*
 * Draws the scene into the open target: a window, an offscreen image or a null one. A frame takes
 * the registered cameras by depth, draws each one's visible drawables by order and age, then that
 * camera's overlays, and last the overlays without a registered camera. Still pieces at the bottom
 * of a view may come from a backdrop texture kept per camera. In a window, render() presents a
 * frame only when it differs from the last or a screenshot is due; without a window it draws for
 * screenshots alone.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ArtRaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Painter.h"

namespace nock {

namespace {
// A window's frames each draw at most this much into picture textures (a quarter of a frame).
constexpr double kWindowRasterBudgetMs = 4.0;
}  // namespace

RenderSystem::RenderSystem(Engine& engine, ScreenSize screen)
    : engine_(engine), screen_(screen), effectsRandom_(engine.config().seed ^ 0x9E3779B97F4A7C15ull) {}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::openWindow(const WindowOptions& options, std::string& error) {
    WindowOptions o = options;
    // The size held here wins over the one in the caller's options.
    o.size = screen_;
    auto t = RenderTarget::openWindow(o, error);
    // The new target replaces the old one only on success, so a failed open leaves the current
    // target in place.
    if (!t) return false;
    target_ = std::move(t);
    null_ = false;
    // The new target has not shown any earlier frame, so the next one must not be skipped as
    // unchanged.
    frameChange_.invalidate();
    pictures_.setFrameBudget(kWindowRasterBudgetMs);
    pictures_.holdNextFrame();
    if (Background::kThreads && !rasterWorker_) rasterWorker_ = std::make_unique<Background>();
    pictures_.setWorker(rasterWorker_.get());
    // An icon set before the window existed was only stored; it is applied now.
    setWindowIcon(icon_);
    return true;
}

void RenderSystem::setWindowIcon(std::shared_ptr<const VectorArt> art) {
    icon_ = std::move(art);
    if (!icon_ || !target_ || !target_->isWindow()) return;
    constexpr int kIconPixels = 64;
    PixelImage icon = rasterizeArt(*icon_, kIconPixels, 2);
    if (!icon.empty()) target_->setIcon(icon);
}

bool RenderSystem::openOffscreen(std::string& error) {
    auto t = RenderTarget::offscreen(screen_, error);
    if (!t) return false;
    target_ = std::move(t);
    null_ = false;
    frameChange_.invalidate();
    return true;
}

void RenderSystem::openNull() {
    target_ = RenderTarget::null(screen_);
    // Remembered apart from the target, so that openTargetIfNeeded() makes a null target again
    // after setScreenSize() has dropped this one.
    null_ = true;
    frameChange_.invalidate();
}

bool RenderSystem::openFonts(const FontSearch& search, std::string& error) {
    return fonts_.open(search, error);
}

ScreenSize RenderSystem::screenSize() const {
    return target_ ? target_->size() : screen_;
}

// Sizes of zero or less are ignored. An open window keeps its target, and screenSize() goes on
// reporting that target's size rather than the one stored here.
void RenderSystem::setScreenSize(ScreenSize size) {
    if (size.w <= 0 || size.h <= 0) return;
    screen_ = size;
    if (target_ && !target_->isWindow()) target_.reset();  // remade at the new size when needed
}

// Three passes, each in registration order: a camera flagged as main, then one whose object has
// the usual name, then the first that can see any layer. Null when none qualifies.
Camera* RenderSystem::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->isMain()) return c;
    for (Camera* c : cameras_)
        if (c->gameObject().name() == "Main Camera") return c;
    for (Camera* c : cameras_)
        if (c->cullingMask() != 0) return c;
    return nullptr;
}

std::shared_ptr<const Mesh> RenderSystem::meshFor(const std::shared_ptr<const VectorArt>& art) {
    if (!art) return nullptr;
    auto it = meshes_.find(art.get());
    // The key is only an address, which a new picture may get after an old one is freed; the weak
    // pointer tells the two apart.
    if (it != meshes_.end() && it->second.art.lock() == art) return it->second.mesh;
    // Sweeps only entries whose picture is gone, so the map may grow past 256 while more pictures
    // than that are alive.
    if (meshes_.size() > 256) std::erase_if(meshes_, [](const auto& kv) { return kv.second.art.expired(); });
    auto mesh = std::make_shared<const Mesh>(tessellate(*art));
    meshes_[art.get()] = {art, mesh};
    return mesh;
}

void RenderSystem::addCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void RenderSystem::removeCamera(Camera* c) {
    std::erase(cameras_, c);
    // The backdrop is keyed by the camera's address, so it must go too, or a later camera at that
    // address would find it.
    backdrops_.erase(c);
}

namespace {

// Registration in constant time: each drawable knows its slot, and a removal moves the last entry
// into it. Drawing sorts by order and sequence anyway, so the list's own order is free.
template <class Entries, class T>
void addEntry(Entries& entries, T* item, std::uint64_t seq) {
    // A slot within the list means the item is already registered. This relies on removeEntry()
    // setting the slot to SIZE_MAX, which is never below the list's size.
    if (item->renderSlot < entries.size()) {
        entries[item->renderSlot].seq = seq;  // enabled again: it goes on top of its order
        return;
    }
    item->renderSlot = entries.size();
    entries.push_back({item, seq});
}

template <class Entries, class T>
void removeEntry(Entries& entries, T* item, T* (*itemOf)(const typename Entries::value_type&)) {
    const std::size_t slot = item->renderSlot;
    // An item that is not registered, or whose slot holds another item, is left alone, so removing
    // twice does nothing.
    if (slot >= entries.size() || itemOf(entries[slot]) != item) return;
    // With A, B, C in slots 0 to 2, removing A puts C in slot 0 and shortens the list to C, B.
    // When the item is itself the last entry it is copied onto itself, which is why its own slot
    // is cleared only at the end.
    entries[slot] = entries.back();
    itemOf(entries[slot])->renderSlot = slot;
    entries.pop_back();
    item->renderSlot = SIZE_MAX;
}

}  // namespace

void RenderSystem::addDrawable(WorldDrawable* d) {
    // Drawables and overlays draw from one rising counter, so a later registration has the higher
    // number and is drawn on top among equal orders.
    addEntry(drawables_, d, seq_++);
}

void RenderSystem::removeDrawable(WorldDrawable* d) {
    // The template arguments are spelled out because a lambda converts to the function pointer
    // only once T is known, not while it is being deduced.
    removeEntry<std::vector<Entry>, WorldDrawable>(drawables_, d, [](const Entry& e) { return e.drawable; });
}

void RenderSystem::addOverlay(OverlayDrawable* o) {
    addEntry(overlays_, o, seq_++);
}

void RenderSystem::removeOverlay(OverlayDrawable* o) {
    removeEntry<std::vector<OverlayEntry>, OverlayDrawable>(overlays_, o,
                                                            [](const OverlayEntry& e) { return e.overlay; });
}

std::vector<WorldDrawable*> RenderSystem::drawables() const {
    // Removals shuffle the list, so the order of registration has to be restored from the sequence
    // numbers, on a copy.
    std::vector<Entry> byAge = drawables_;
    std::sort(byAge.begin(), byAge.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
    std::vector<WorldDrawable*> out;
    out.reserve(byAge.size());
    for (const Entry& e : byAge) out.push_back(e.drawable);
    return out;
}

std::vector<OverlayDrawable*> RenderSystem::overlaysInDrawOrder() const {
    // A copy is sorted, since mainCamera() depends on the registration order of cameras_. The
    // stable sort keeps that order among cameras of equal depth.
    std::vector<Camera*> cams = cameras_;
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    std::vector<OverlayEntry> sorted = overlays_;
    std::sort(sorted.begin(), sorted.end(), [](const OverlayEntry& a, const OverlayEntry& b) {
        const int oa = a.overlay->overlayOrder(), ob = b.overlay->overlayOrder();
        return oa != ob ? oa < ob : a.seq < b.seq;
    });
    std::vector<OverlayDrawable*> out;
    for (Camera* c : cams)
        for (const OverlayEntry& e : sorted)
            if (e.overlay->overlayCamera() == c) out.push_back(e.overlay);
    for (const OverlayEntry& e : sorted) {
        Camera* c = e.overlay->overlayCamera();
        // An overlay whose camera is null or no longer registered was matched by no camera above;
        // it comes last, so each overlay is listed exactly once.
        if (!c || std::find(cams.begin(), cams.end(), c) == cams.end()) out.push_back(e.overlay);
    }
    return out;
}

void RenderSystem::drawCamera(Painter& painter, Camera& cam) {
    ScreenSize screen = screenSize();
    CameraView view = cam.view();
    Rect vp = viewportPixels(view.viewport, screen);
    painter.setClip(&vp);
    float ppu = pixelsPerUnit(view, screen);
    Vec2 c = vp.center();
    // World y grows upwards and screen y downwards, hence the negative scale. With 100 pixels per
    // unit, the viewport centred on (400, 300) and the camera at (2, 1), the offsets are 200 and
    // 400, and the camera's position lands on 2 * 100 + 200 = 400 and -1 * 100 + 400 = 300.
    Affine2 toScreen{ppu, 0, 0, -ppu, c.x - view.position.x * ppu, c.y + view.position.y * ppu};
    DrawContext ctx{painter, fonts_.isOpen() ? &fonts_ : nullptr, toScreen, ppu, vp, screen, &pictures_};

    std::uint32_t mask = cam.cullingMask();
    sortScratch_.clear();
    for (const Entry& e : drawables_)
        if (mask & (1u << (e.drawable->drawableObject().layer() & 31))) sortScratch_.push_back(e);
    std::sort(sortScratch_.begin(), sortScratch_.end(), [](const Entry& a, const Entry& b) {
        int oa = a.drawable->sortingOrder(), ob = b.drawable->sortingOrder();
        return oa != ob ? oa < ob : a.seq < b.seq;
    });
    // The backdrop covers the camera's clear colour, which is then not drawn at all.
    const std::size_t first = drawBackdrop(painter, cam, ctx);
    // A nonzero first is the number of sorted drawables the backdrop has already shown, so the
    // loop below starts after them.
    if (first == 0 && cam.clearMode() == CameraClear::SolidColor) painter.fillRect(vp, cam.backgroundColor());
    for (std::size_t i = first; i < sortScratch_.size(); ++i) sortScratch_[i].drawable->draw(ctx);
}

std::size_t RenderSystem::drawBackdrop(Painter& painter, Camera& cam, const DrawContext& ctx) {
    // Over the camera's own clear colour the picture is opaque: one copy, no blending.
    // A frame that makes no picture textures draws the pieces straight to the screen: into a
    // texture they would only be drawn again next frame.
    if (!pictures_.enabled() || pictures_.holding() || cam.clearMode() != CameraClear::SolidColor ||
        toRgba8(cam.backgroundColor()).a != 255)
        return 0;
    // The margin is four screen pixels turned into world units: 0.04 at 100 pixels per unit. The
    // call may reorder sortScratch_, even when the run then proves too short to use.
    const std::size_t run = liftStillDrawables(4.0f / ctx.pixelsPerUnit);
    // A single piece gains nothing from a copy of the whole viewport.
    if (run < 2) return 0;
    std::uint64_t key = 1469598103934665603ull;
    auto mix = [&key](std::uint64_t v) { key = (key ^ v) * 1099511628211ull; };
    for (std::size_t i = 0; i < run; ++i) mix(sortScratch_[i].drawable->stillKey());
    const Rect& vp = ctx.viewportPixels;
    const Affine2& m = ctx.worldToScreen;
    // Rounding to 1/64 pixel lets float noise below that pass without a redraw, while a shift of a
    // quarter pixel changes the value by 16. The map's other two terms are zero for a camera.
    for (float f : {m.a, m.d, m.tx, m.ty, vp.x, vp.y, vp.w, vp.h})
        mix(static_cast<std::uint64_t>(std::lround(f * 64.0f)));
    const int w = static_cast<int>(std::lround(vp.w)), h = static_cast<int>(std::lround(vp.h));
    Backdrop& backdrop = backdrops_[&cam];
    if (!backdrop.texture || !painter.owns(*backdrop.texture) || backdrop.key != key) {
        // A changed key alone redraws into the existing texture; a new one is made only for
        // another size or device.
        if (!backdrop.texture || !painter.owns(*backdrop.texture) || backdrop.texture->width() != w ||
            backdrop.texture->height() != h)
            backdrop.texture = painter.createRenderTexture(w, h, /*smooth=*/false);
        // On failure nothing has been drawn yet, so returning 0 makes drawCamera() paint the clear
        // colour and every piece itself.
        if (!backdrop.texture || !painter.setRenderTarget(backdrop.texture.get())) {
            backdrop.texture.reset();
            return 0;
        }
        // The clip was set in screen pixels, but the texture's own pixels start at its corner.
        painter.setClip(nullptr);
        const Rect all{0, 0, static_cast<float>(w), static_cast<float>(h)};
        painter.fillRect(all, cam.backgroundColor());
        DrawContext inside = ctx;
        // Shifts the view so the viewport's corner becomes the texture's origin: for a viewport
        // starting at x 100, screen pixel 100 becomes pixel 0.
        inside.worldToScreen = Affine2{1, 0, 0, 1, -vp.x, -vp.y} * m;
        inside.viewportPixels = all;
        const int deferred = pictures_.stats().deferred;
        for (std::size_t i = 0; i < run; ++i) sortScratch_[i].drawable->draw(inside);
        // Target and clip must both be back before the copy below, which goes to the screen.
        painter.setRenderTarget(nullptr);
        painter.setClip(&vp);
        // A piece still waiting for its texture: drawn again next frame, with it.
        backdrop.key = pictures_.stats().deferred == deferred ? key : 0;
    }
    const Vec2 corners[4] = {
        {vp.x, vp.y}, {vp.right(), vp.y}, {vp.right(), vp.bottom()}, {vp.x, vp.bottom()}};
    painter.drawTexture(backdrop.texture.get(), corners, {1, 1, 1, 1}, BlendMode::None);
    return run;
}

// The lowest run of still drawables, lengthened by still ones drawn a little higher that overlap
// none of the moving ones below them (a drifting cloud in the sky does not keep the hills in front
// of it out of the backdrop): where two pictures do not overlap, their order shows nowhere.
// Returns the run's length; sortScratch_ is reordered so the run comes first.
std::size_t RenderSystem::liftStillDrawables(float margin) {
    constexpr std::size_t kMostPassed = 8;  // moving ones looked past, at most
    std::size_t run = 0;
    while (run < sortScratch_.size() && sortScratch_[run].drawable->stillKey() != 0) ++run;
    std::vector<Rect> passed;
    // For still S, moving M, still T, the run starts at 1; if T's box is clear of M's, the order
    // becomes S, T, M and the run 2.
    for (std::size_t i = run; i < sortScratch_.size(); ++i) {
        const WorldDrawable& d = *sortScratch_[i].drawable;
        const Rect drawn = d.worldBox();
        // An empty box gives no extent to test, so nothing from here on can be shown to be clear
        // of it.
        if (drawn.empty()) break;
        const Rect box = drawn.grown(margin);
        if (d.stillKey() == 0) {
            if (passed.size() == kMostPassed) break;
            passed.push_back(box);
            continue;
        }
        // Stops rather than skips: a still piece left behind would itself have to be tested
        // against everything lifted past it.
        if (std::any_of(passed.begin(), passed.end(), [&](const Rect& p) { return p.overlaps(box); })) break;
        // A rotation, not a swap, so the moving pieces passed over keep their order among
        // themselves.
        std::rotate(sortScratch_.begin() + static_cast<std::ptrdiff_t>(run),
                    sortScratch_.begin() + static_cast<std::ptrdiff_t>(i),
                    sortScratch_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        ++run;
    }
    return run;
}

bool RenderSystem::openTargetIfNeeded() {
    if (!target_ && null_) openNull();
    if (!target_) {
        std::string error;
        // After one failure the offscreen target is not tried again here, and the error is logged
        // only that once.
        if (offscreenFailed_ || !openOffscreen(error)) {
            if (!offscreenFailed_) logLine("render: " + error);
            offscreenFailed_ = true;
            return false;
        }
    }
    return true;
}

// Returns whether a new picture was drawn; false means either that no target could be opened or
// that the frame was unchanged. With keepUnchanged the scene is first recorded, and the target is
// touched only if the record differs from the last one.
bool RenderSystem::drawFrame(bool keepUnchanged) {
    if (!openTargetIfNeeded()) return false;
    Painter& real = target_->painter();
    if (keepUnchanged && frameChange_.enabled()) {
        drawScene(frameChange_.record(real, screenSize()));
        if (!frameChange_.changed()) {
            frameChange_.keep();
            // A skipped frame still ends for the picture cache, so its frame count and time budget
            // move on.
            pictures_.endFrame();
            return false;
        }
        target_->beginFrame();
        frameChange_.replay();
    } else {
        target_->beginFrame();
        drawScene(real);
        frameChange_.invalidate();  // the recorder never saw this one
    }
    pictures_.endFrame();  // after the replay: it may free textures
    ++framesDrawn_;
    return true;
}

bool RenderSystem::drawFrameThrough(Painter& painter) {
    if (!openTargetIfNeeded()) return false;
    target_->beginFrame();
    drawScene(painter);
    // The scene went through the caller's painter and not the recorder, so the last record no
    // longer describes what the target holds.
    frameChange_.invalidate();
    pictures_.endFrame();
    ++framesDrawn_;
    return true;
}

void RenderSystem::drawScene(Painter& painter) {
    std::vector<Camera*> cams = cameras_;
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    ScreenSize screen = screenSize();
    Rect full{0, 0, static_cast<float>(screen.w), static_cast<float>(screen.h)};
    std::vector<OverlayDrawable*> order = overlaysInDrawOrder();
    for (Camera* cam : cams) {
        // Each camera's overlays follow its own drawables at once, so a camera of greater depth
        // draws over them too.
        drawCamera(painter, *cam);
        DrawContext ctx{painter,   fonts_.isOpen() ? &fonts_ : nullptr, {}, 1, cam->pixelRect(), screen,
                        &pictures_};
        for (OverlayDrawable* o : order)
            if (o->overlayCamera() == cam) o->drawOverlay(ctx);
    }
    // The last camera left its viewport as the clip; the remaining overlays may use the full
    // screen.
    painter.setClip(nullptr);
    DrawContext ctx{painter, fonts_.isOpen() ? &fonts_ : nullptr, {}, 1, full, screen, &pictures_};
    for (OverlayDrawable* o : order) {
        Camera* c = o->overlayCamera();
        if (!c || std::find(cams.begin(), cams.end(), c) == cams.end()) o->drawOverlay(ctx);
    }
}

void RenderSystem::saveShots(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
        std::string error;
        // With no target the error stays empty, and the log then says that nothing was drawn.
        if (target_ && target_->savePng(p, error))
            logLine("screenshot: " + p);
        else
            logLine("screenshot failed: " + (error.empty() ? std::string("nothing was drawn") : error));
    }
}

void RenderSystem::render() {
    // Returns before the due screenshots are taken from the queue, so they are not used up while
    // suspended.
    if (suspended_) return;
    std::vector<std::string> due = shots_.takeDue(engine_.time().realtimeAsDouble());
    bool window = target_ && target_->isWindow();
    if (!window && due.empty()) return;  // headless: nothing to show, nothing to spend
    // A window whose picture would not change keeps it: nothing drawn, nothing presented. A
    // frame with a screenshot is always drawn, so the file holds what it always held.
    if (!drawFrame(window && due.empty())) return;
    // Saved before presenting, as a back buffer's contents cannot be relied on afterwards.
    saveShots(due);
    if (window) target_->present();
}

void RenderSystem::captureAtExit() {
    std::vector<std::string> paths = shots_.takeAtExit();
    // With no screenshot waiting, this returns before drawFrame() could open a target.
    if (paths.empty() || !drawFrame()) return;
    saveShots(paths);
}

}  // namespace nock
