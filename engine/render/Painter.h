#pragma once
// The drawing seam: drawables speak to a Painter in the engine's own types (vertices, colours,
// rects, textures). The SDL back-end lives in SdlPainter.cpp; NullPainter counts what would be
// drawn, for headless runs and tests.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Rect.h"

namespace nock {

// A colour in 8-bit channels, as the back-ends take it.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Rgba8&) const = default;
};

Rgba8 toRgba8(Color c);
Color multiply(Color a, Color b);

// One corner of a triangle in screen pixels; `uv` in 0..1 of the texture, if any.
struct Vertex {
    Vec2 pos;
    Rgba8 color;
    Vec2 uv;
};

enum class BlendMode { None, Blend, Add, Modulate };

class Painter;

// A picture held by one painter's device (a GPU or the software renderer). It can outlive the
// device; it then draws nothing and frees nothing.
class Texture {
  public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTarget() const { return renderTarget_; }

  protected:
    Texture(int width, int height, bool renderTarget)
        : width_(width), height_(height), renderTarget_(renderTarget) {}

  private:
    int width_;
    int height_;
    bool renderTarget_;
};

class Painter {
  public:
    virtual ~Painter() = default;

    // The primitive every helper below ends in: triangles (three indices each; no indices: three
    // vertices each), coloured per vertex, textured when `texture` is set.
    virtual void drawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                              Texture* texture, BlendMode blend) = 0;
    virtual void fillRect(const Rect& pixels, Color color) = 0;
    // Null: no clip.
    virtual void setClip(const Rect* pixels) = 0;

    // Straight-alpha pixels to a texture; `smooth` filters it when scaled or turned. Null when
    // the device refuses.
    virtual std::unique_ptr<Texture> createTexture(const PixelImage& image, bool smooth) = 0;
    // Replaces a texture's pixels (same size); false when it is not this painter's.
    virtual bool updateTexture(Texture& texture, const PixelImage& image) = 0;
    // A clear texture to draw into (pictures cached once, drawn many times).
    virtual std::unique_ptr<Texture> createRenderTexture(int width, int height, bool smooth) = 0;
    // Drawing goes into `target` (a render texture of this painter) until called with null.
    virtual bool setRenderTarget(Texture* target) = 0;
    // Made by this painter's device, which still exists.
    virtual bool owns(const Texture& texture) const = 0;
    // Sends what a back-end has gathered to its device; called before the frame is shown or read.
    virtual void flush() {}

    // Mesh vertices mapped to screen pixels by `toScreen`, colours multiplied by `tint`.
    void drawMesh(const Mesh& mesh, const Affine2& toScreen, Color tint);
    // Same, keeping only the part left of screen-space x = `clipRightX` (horizontal fill).
    void drawMeshClipped(const Mesh& mesh, const Affine2& toScreen, Color tint, float clipRightX);
    // Raw screen-space triangles (three vertices each, no index list), blended.
    void drawTriangles(std::span<const Vertex> vertices, Texture* texture = nullptr);
    // A texture on the quad whose corners are given in order top-left, top-right, bottom-right,
    // bottom-left; `uv` is the part of the texture shown, in 0..1.
    void drawTexture(Texture* texture, const Vec2 corners[4], Color tint, BlendMode blend = BlendMode::Blend,
                     const Rect& uv = {0, 0, 1, 1});

  private:
    std::vector<Vertex> scratch_;
    std::vector<Vertex> clipped_;
};

// Draws nothing and counts what it was asked to draw.
class NullPainter : public Painter {
  public:
    struct Counts {
        int drawCalls = 0;  // geometry calls that had at least one triangle
        int triangles = 0;
        int texturedTriangles = 0;
        int fills = 0;
        int texturesCreated = 0;
        int renderTargetSwitches = 0;
        int unblendedDrawCalls = 0;  // drawn with BlendMode::None
    };

    NullPainter() = default;
    void drawGeometry(std::span<const Vertex> vertices, std::span<const int> indices, Texture* texture,
                      BlendMode blend) override;
    void fillRect(const Rect& pixels, Color color) override;
    void setClip(const Rect* pixels) override;
    std::unique_ptr<Texture> createTexture(const PixelImage& image, bool smooth) override;
    bool updateTexture(Texture& texture, const PixelImage& image) override;
    std::unique_ptr<Texture> createRenderTexture(int width, int height, bool smooth) override;
    bool setRenderTarget(Texture* target) override;
    bool owns(const Texture& texture) const override;

    const Counts& counts() const { return counts_; }
    void resetCounts() { counts_ = {}; }
    const Rect* clip() const { return clipOn_ ? &clip_ : nullptr; }

  private:
    Counts counts_;
    Rect clip_;
    bool clipOn_ = false;
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

}  // namespace nock
