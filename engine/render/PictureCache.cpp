#include "engine/render/PictureCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/render/ArtRaster.h"
#include "engine/render/Mesh.h"

namespace nock {
namespace {

// A clear pixel around the picture, so its smooth edge and the filtering keep within the texture.
constexpr int kPadPixels = 1;

// The rim: the clear pad and the ring of partly covered pixels inside it.
constexpr int kRimPixels = kPadPixels + 1;

// Whether every pixel inside the rim is fully covered (a rectangle, such as a sky).
bool opaqueInside(const PixelImage& image) {
    if (image.width <= 2 * kRimPixels || image.height <= 2 * kRimPixels) return false;
    for (int y = kRimPixels; y < image.height - kRimPixels; ++y)
        for (int x = kRimPixels; x < image.width - kRimPixels; ++x)
            if (image.pixel(x, y)[3] != 255) return false;
    return true;
}

}  // namespace

int PictureCache::scaleStep(const Affine2& m) {
    const float s = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    if (!(s > 0.0f) || !std::isfinite(s)) return INT32_MIN;
    return static_cast<int>(std::ceil(std::log2(s) * kStepsPerOctave - 1e-3f));
}

float PictureCache::scaleOfStep(int step) {
    return std::exp2(static_cast<float>(step) / kStepsPerOctave);
}

void PictureCache::clear() {
    entries_.clear();
    waiting_ = 0;
    atlas_.clear();
    stats_.pictures = stats_.pages = 0;
}

void PictureCache::drop(Entry& e) {
    if (e.job) --waiting_;
    atlas_.release(e.page);
    e = Entry{};
}

void PictureCache::forgetOtherDevices(const Painter& painter) {
    if (checkedPainter_ == &painter && checkedFrame_ == frame_) return;
    checkedPainter_ = &painter;
    checkedFrame_ = frame_;
    if (atlas_.stale(painter)) clear();  // the window's renderer was remade: all is drawn again
}

PictureCache::Entry* PictureCache::find(Painter& painter, const std::shared_ptr<const VectorArt>& art,
                                        int step) {
    forgetOtherDevices(painter);
    auto [it, fresh] = entries_.try_emplace(Key{art.get(), step});
    Entry& e = it->second;
    e.lastUsed = frame_;
    // A picture freed and another made at its address, or a texture of a device gone: drawn again.
    bool stale = !fresh && (e.art.lock() != art || (e.own && !painter.owns(*e.own)));
    if (fresh || stale) {
        drop(e);
        e.art = art;
        if (worker_) {
            e.image = std::make_shared<Image>();
            e.job = worker_->post([art, step, out = e.image] { *out = drawImage(*art, step); });
            ++waiting_;
        }
    }
    if ((fresh || stale || e.job) && !madeInTime(e, painter, art, step)) {
        if (!e.job) entries_.erase(it);  // its turn comes in a later frame
        ++stats_.deferred;
        return nullptr;
    }
    return e.made ? &e : nullptr;
}

// Makes the entry's texture unless this frame has no time left for it or its image is not drawn yet.
bool PictureCache::madeInTime(Entry& e, Painter& painter, const std::shared_ptr<const VectorArt>& art,
                              int step) {
    if (holding_ || (budgetMs_ > 0 && spentMs_ >= budgetMs_) || (e.job && !e.job->done())) return false;
    const auto t0 = std::chrono::steady_clock::now();
    if (e.job) {
        e.made = upload(e, painter, *e.image);
        e.job.reset();
        e.image.reset();
        --waiting_;
    } else {
        e.made = upload(e, painter, drawImage(*art, step));
    }
    spentMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    stats_.pictures = static_cast<int>(entries_.size());
    stats_.pages = atlas_.pages();
    return true;
}

PictureCache::Image PictureCache::drawImage(const VectorArt& art, int step) {
    const Mesh mesh = tessellate(art);
    if (mesh.empty() || mesh.bounds.empty()) return {};
    const float s = scaleOfStep(step);
    const Rect& b = mesh.bounds;
    const float w = std::ceil(b.w * s) + 2 * kPadPixels, h = std::ceil(b.h * s) + 2 * kPadPixels;
    if (w > kMaxSide || h > kMaxSide) return {};
    const float pad = kPadPixels / s;
    Image image;
    image.box = {b.x - pad, b.y - pad, w / s, h / s};
    image.scale = s;
    // Local units to image pixels: y up in the picture, down in the image.
    const Affine2 toImage{s, 0, 0, -s, -image.box.x * s, (image.box.y + image.box.h) * s};
    image.pixels = rasterizeMesh(mesh, toImage, static_cast<int>(w), static_cast<int>(h));
    return image;
}

bool PictureCache::upload(Entry& e, Painter& painter, const Image& image) {
    const PixelImage& pixels = image.pixels;
    if (pixels.empty()) return false;
    e.box = image.box;
    if (auto slot = atlas_.place(painter, pixels)) {
        e.page = slot->page;
        e.uv = slot->uv;
    } else {
        e.own = painter.createTexture(pixels, /*smooth=*/true);
        if (!e.own) return false;
    }
    e.opaque = opaqueInside(pixels);
    const float rim = kRimPixels / image.scale;
    e.inside = {e.box.x + rim, e.box.y + rim, e.box.w - 2 * rim, e.box.h - 2 * rim};
    const float du = e.uv.w * kRimPixels / static_cast<float>(pixels.width),
                dv = e.uv.h * kRimPixels / static_cast<float>(pixels.height);
    e.insideUv = {e.uv.x + du, e.uv.y + dv, e.uv.w - 2 * du, e.uv.h - 2 * dv};
    ++stats_.rasterized;
    return true;
}

bool PictureCache::draw(Painter& painter, const std::shared_ptr<const VectorArt>& art,
                        const Affine2& toScreen, Color tint) {
    if (!enabled_ || !art) return false;
    if (tint.a <= 0.0f) return true;  // nothing to see, either way
    const int step = scaleStep(toScreen);
    if (step == INT32_MIN) return true;  // squashed flat: nothing to see
    Entry* e = find(painter, art, step);
    if (!e) return false;
    Texture* texture = e->page ? atlas_.texture(painter, *e->page) : e->own.get();
    // An opaque picture needs no blending, which costs the software renderer most.
    const bool opaque = e->opaque && toRgba8(tint).a == 255;
    const Rect& b = opaque ? e->inside : e->box;
    // Image rows run top-down: its top edge is the box's upper side in local units.
    const Vec2 corners[4] = {toScreen.apply({b.x, b.y + b.h}), toScreen.apply({b.x + b.w, b.y + b.h}),
                             toScreen.apply({b.x + b.w, b.y}), toScreen.apply({b.x, b.y})};
    if (opaque)
        painter.drawTexture(texture, corners, tint, BlendMode::None, e->insideUv);
    else
        painter.drawTexture(texture, corners, tint, BlendMode::Blend, e->uv);
    return true;
}

void PictureCache::endFrame() {
    ++frame_;
    spentMs_ = 0;
    holding_ = false;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (frame_ - e.lastUsed <= kIdleFrames && !e.art.expired()) {
            ++it;
            continue;
        }
        drop(e);
        it = entries_.erase(it);
    }
    stats_.pictures = static_cast<int>(entries_.size());
    stats_.pages = atlas_.pages();
}

}  // namespace nock
