#pragma once
// Tells when a frame would look exactly like the one the window shows, so a still screen (a
// popup over a paused battle, a menu) costs neither the drawing nor the present. The frame's
// painter calls are recorded, commands and vertex data, and compared with those of the frame
// last shown; only a frame that differs is replayed into the real painter.
//
// Exact, not a guess: equal calls with equal vertices onto the same textures give equal pixels.
// What the calls cannot show forces the frame out instead: another screen size, a texture made
// or changed through the recorder (a new one may sit where a freed one was), drawing into a
// texture (blending onto what it holds is not idempotent), and invalidate() (the window lost its
// picture, or something drew past the recorder). Textures a frame draws must live until the
// frame has been replayed; textures made or changed outside a frame call invalidate().
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/CameraMath.h"
#include "engine/render/Painter.h"

namespace nock {

class FrameChange {
  public:
    FrameChange();
    ~FrameChange();
    FrameChange(const FrameChange&) = delete;
    FrameChange& operator=(const FrameChange&) = delete;

    // Starts a frame of `size` pixels: draw it into the painter returned, which stands in front
    // of `real` (textures are still made by `real`, at once).
    Painter& record(Painter& real, ScreenSize size);
    // The frame just recorded differs from the one shown (always, when switched off).
    bool changed() const;
    // Draws the recorded frame into the real painter; it is the one shown from now on.
    void replay();
    // Drops the recorded frame: the window goes on showing the same picture.
    void keep();
    // The next frame goes out whatever it holds.
    void invalidate() { forced_ = true; }

    // Off: every frame is drawn, as if nothing were ever still.
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Frames found equal to the one shown, and so not drawn.
    std::int64_t framesKept() const { return kept_; }

    // One recorded painter call. Geometry names its stretch of the frame's vertices and indices.
    struct Command {
        enum class Kind : std::uint8_t { Geometry, Fill, Clip, NoClip, Target };
        Kind kind = Kind::Geometry;
        BlendMode blend = BlendMode::Blend;
        Texture* texture = nullptr;
        Rect rect;
        Color color;
        std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool operator==(const Command&) const = default;
    };
    struct Frame {
        ScreenSize size{0, 0};
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        void clear();
        bool operator==(const Frame& other) const;
    };

  private:
    class Recorder;

    std::unique_ptr<Recorder> recorder_;
    Frame recording_;
    Frame shown_;
    bool forced_ = true;  // nothing is shown yet
    bool enabled_ = true;
    std::int64_t kept_ = 0;
};

}  // namespace nock
