/*
 * Records the painter calls of one frame and compares them with the frame last shown, so that an
 * unchanged picture need not be drawn again. A frame starts with record(), which empties
 * recording_ and hands out the Recorder; drawing calls then pile up as Commands, while texture
 * calls go straight to the real painter and set forced_. The caller asks changed() next and ends
 * the frame with replay(), which makes the recording the shown frame, or with keep(), which drops
 * it. Only replay() clears forced_.
 */
#include "engine/render/FrameChange.h"

#include <cstring>

namespace nock {

// Padding bytes have no defined value, so with any of them the memcmp in Frame::operator== could
// report equal vertices as different.
static_assert(sizeof(Vertex) == sizeof(Vec2) * 2 + sizeof(Rgba8), "vertices compare as bytes: no padding");

// Stores the frame's drawing; hands texture work to the real painter at once, since callers
// need its answer (and the texture) now.
class FrameChange::Recorder : public Painter {
  public:
    explicit Recorder(FrameChange& owner) : owner_(owner) {}

    // Must come before any texture call or owns(), since those use real_ without a null check;
    // record() does it for every frame.
    void bind(Painter& real) { real_ = &real; }

    void drawGeometry(std::span<const Vertex> vertices, std::span<const int> indices, Texture* texture,
                      BlendMode blend) override {
        // An empty call leaves no command behind, so it cannot make two frames differ.
        if (vertices.empty()) return;
        Frame& f = owner_.recording_;
        Command c;
        c.kind = Command::Kind::Geometry;
        c.blend = blend;
        c.texture = texture;
        // Offsets are read before the insert below: with 4 vertices stored and 3 arriving,
        // firstVertex is 4 and vertexCount 3. The indices stay relative to this call's own
        // vertices, because the replay passes a span that starts at firstVertex.
        c.firstVertex = static_cast<std::uint32_t>(f.vertices.size());
        c.vertexCount = static_cast<std::uint32_t>(vertices.size());
        c.firstIndex = static_cast<std::uint32_t>(f.indices.size());
        c.indexCount = static_cast<std::uint32_t>(indices.size());
        f.vertices.insert(f.vertices.end(), vertices.begin(), vertices.end());
        f.indices.insert(f.indices.end(), indices.begin(), indices.end());
        f.commands.push_back(c);
    }

    void fillRect(const Rect& pixels, Color color) override {
        Command c;
        c.kind = Command::Kind::Fill;
        c.rect = pixels;
        c.color = color;
        owner_.recording_.commands.push_back(c);
    }

    void setClip(const Rect* pixels) override {
        Command c;
        c.kind = pixels ? Command::Kind::Clip : Command::Kind::NoClip;
        // The rect is copied because the caller's pointer need not live until the replay.
        if (pixels) c.rect = *pixels;
        owner_.recording_.commands.push_back(c);
    }

    std::unique_ptr<Texture> createTexture(const PixelImage& image, bool smooth) override {
        // Set before the real painter answers, so even a refused texture forces the frame out.
        owner_.forced_ = true;
        return real_->createTexture(image, smooth);
    }

    bool updateTexture(Texture& texture, const PixelImage& image) override {
        owner_.forced_ = true;
        return real_->updateTexture(texture, image);
    }

    std::unique_ptr<Texture> createRenderTexture(int width, int height, bool smooth) override {
        owner_.forced_ = true;
        return real_->createRenderTexture(width, height, smooth);
    }

    // Recorded like the drawing, so it keeps its place among it; the answer is the one the real
    // painter gives for a texture of its own.
    bool setRenderTarget(Texture* target) override {
        if (target) owner_.forced_ = true;
        Command c;
        c.kind = Command::Kind::Target;
        c.texture = target;
        owner_.recording_.commands.push_back(c);
        // The real painter has not switched yet; that happens in replayInto(). The command is
        // recorded even when the answer is false.
        return !target || (target->isRenderTarget() && real_->owns(*target));
    }

    bool owns(const Texture& texture) const override { return real_->owns(texture); }

    // Commands run strictly in recorded order, since a clip or target applies to the drawing after
    // it. The spans point into `f`, which must stay unchanged meanwhile.
    void replayInto(Painter& real, const Frame& f) const {
        for (const Command& c : f.commands) {
            switch (c.kind) {
                case Command::Kind::Geometry:
                    real.drawGeometry(std::span(f.vertices).subspan(c.firstVertex, c.vertexCount),
                                      std::span(f.indices).subspan(c.firstIndex, c.indexCount), c.texture,
                                      c.blend);
                    break;
                case Command::Kind::Fill:
                    real.fillRect(c.rect, c.color);
                    break;
                case Command::Kind::Clip:
                    real.setClip(&c.rect);
                    break;
                case Command::Kind::NoClip:
                    real.setClip(nullptr);
                    break;
                case Command::Kind::Target:
                    real.setRenderTarget(c.texture);
                    break;
            }
        }
    }

    Painter* real() const { return real_; }

  private:
    FrameChange& owner_;
    Painter* real_ = nullptr;
};

void FrameChange::Frame::clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

// The vertex counts are compared before memcmp, which would otherwise read past the shorter list.
// Comparing bytes tells 0.0 from -0.0, which at worst costs one needless redraw.
bool FrameChange::Frame::operator==(const Frame& other) const {
    return size == other.size && commands == other.commands && indices == other.indices &&
           vertices.size() == other.vertices.size() &&
           (vertices.empty() ||
            std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(Vertex)) == 0);
}

// The recorder only stores the reference here: recorder_ is declared first, so the frames it will
// write to are not yet constructed.
FrameChange::FrameChange() : recorder_(std::make_unique<Recorder>(*this)) {}

// Defined here because unique_ptr needs the complete Recorder to delete it.
FrameChange::~FrameChange() = default;

Painter& FrameChange::record(Painter& real, ScreenSize size) {
    recording_.clear();
    recording_.size = size;
    recorder_->bind(real);
    return *recorder_;
}

bool FrameChange::changed() const {
    return !enabled_ || forced_ || !(recording_ == shown_);
}

void FrameChange::replay() {
    if (Painter* real = recorder_->real()) recorder_->replayInto(*real, recording_);
    // Swapping avoids copying the frame, and the old shown frame's buffers serve the next
    // recording.
    std::swap(recording_, shown_);
    recording_.clear();
    forced_ = false;
}

// shown_ and forced_ stay as they are, so the next frame is still compared with the picture in the
// window.
void FrameChange::keep() {
    recording_.clear();
    ++kept_;
}

}  // namespace nock
