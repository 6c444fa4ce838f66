#pragma once
// Pictures drawn once into textures, at the pixel scale they are shown at, and then drawn as one
// textured quad each: a handful of triangles a picture instead of hundreds, and smooth edges
// (each texture averages 4 x 4 samples a pixel). Small pictures share atlas pages. A picture
// shown at a new scale (a resize, full screen) is drawn again for that scale; what is not drawn
// for a while is let go.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureAtlas.h"
#include "engine/render/Rect.h"
#include "engine/render/VectorArt.h"

namespace nock {

class PictureCache {
  public:
    // Scales are rounded up to steps this many to an octave: a texture is at most ~2 % finer
    // than the screen needs, and a picture that grows or shrinks makes few of them.
    static constexpr int kStepsPerOctave = 32;
    // Larger textures than this a side are not made; such a picture keeps its triangles.
    static constexpr int kMaxSide = 4096;
    // A texture not drawn for this many frames is freed.
    static constexpr int kIdleFrames = 300;

    struct Stats {
        int pictures = 0;    // held now, at one scale each
        int rasterized = 0;  // made since the start
        int pages = 0;       // atlas pages held now
        int deferred = 0;    // draws left to the triangles by the frame's budget, since the start
    };

    // Milliseconds a frame may spend drawing pictures into textures; the rest wait for the next
    // frames and are drawn from their triangles meanwhile, so a resize never stalls a window.
    // Zero or less: no limit (a screenshot shows every picture as it will look).
    void setFrameBudget(double ms) { budgetMs_ = ms; }

    // Off: every picture is drawn from its triangles (the way pictures were always drawn).
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    // Draws `art` mapped by `toScreen` (local units to pixels), tinted, as a textured quad. False
    // when it cannot (off, too large, or the device refuses): the caller draws the triangles.
    bool draw(Painter& painter, const std::shared_ptr<const VectorArt>& art, const Affine2& toScreen,
              Color tint);

    // Called once a frame: frees what has not been drawn for a while.
    void endFrame();
    void clear();

    const Stats& stats() const { return stats_; }
    // The scale step a map's scale is drawn at (pixels per local unit along its longer axis).
    static int scaleStep(const Affine2& toScreen);
    static float scaleOfStep(int step);

  private:
    struct Entry {
        std::weak_ptr<const VectorArt> art;
        std::unique_ptr<Texture> own;        // a picture too large for the atlas
        PictureAtlas::Page* page = nullptr;  // else its atlas page
        Rect uv{0, 0, 1, 1};                 // of its image in that texture
        bool made = false;
        Rect box;             // local units the image covers
        bool opaque = false;  // all but the rim fully covered: then only that inside is drawn
        Rect inside;          // local units of the inside, and its part of the texture
        Rect insideUv;
        std::int64_t lastUsed = 0;
    };
    using Key = std::pair<const VectorArt*, int>;

    Entry* find(Painter& painter, const std::shared_ptr<const VectorArt>& art, int step);
    bool make(Entry& e, Painter& painter, const VectorArt& art, int step);
    void drop(Entry& e);
    void forgetOtherDevices(const Painter& painter);

    PictureAtlas atlas_;
    std::map<Key, Entry> entries_;
    const Painter* checkedPainter_ = nullptr;
    std::int64_t checkedFrame_ = -1;
    Stats stats_;
    std::int64_t frame_ = 0;
    bool enabled_ = true;
    double budgetMs_ = 0;
    double spentMs_ = 0;  // this frame
};

}  // namespace nock
