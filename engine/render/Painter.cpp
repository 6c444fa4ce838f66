/*
 * Brings meshes, clipped meshes, loose triangles and textured quads down to drawGeometry(), the
 * one call a back-end has to supply for them. The mesh helpers move vertices to screen pixels and
 * tint them on the CPU, in buffers the painter keeps between calls. NullPainter ends the same path
 * in counters instead of pixels. Its textures carry a weak reference to the painter's life_ token,
 * and owns() uses it to recognise them.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace nock {
namespace {

// Clamping first keeps the cast in range; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Vertex lerpVertex(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    // The byte difference is taken as int, so it may be negative: from 10 to 20 at 0.25 gives
    // 12.5, stored as 13.
    auto mixc = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return {{mix(a.pos.x, b.pos.x), mix(a.pos.y, b.pos.y)},
            {mixc(a.color.r, b.color.r), mixc(a.color.g, b.color.g), mixc(a.color.b, b.color.b),
             mixc(a.color.a, b.color.a)},
            {mix(a.uv.x, b.uv.x), mix(a.uv.y, b.uv.y)}};
}

// Sutherland-Hodgman against x <= limit for one triangle; emits a fan of triangles.
void clipTriangle(const Vertex* tri, float limit, std::vector<Vertex>& out) {
    // Four is the most one cut can leave: a single corner beyond the limit is replaced by two
    // crossing points.
    Vertex poly[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const Vertex& a = tri[i];
        const Vertex& b = tri[(i + 1) % 3];
        bool ina = a.pos.x <= limit, inb = b.pos.x <= limit;
        if (ina) poly[n++] = a;
        // The ends lie on different sides, so the divisor cannot be zero. From x 0 to 10 with
        // limit 4, t is 0.4.
        if (ina != inb) poly[n++] = lerpVertex(a, b, (limit - a.pos.x) / (b.pos.x - a.pos.x));
    }
    // Four corners give two triangles; with none inside, n is 0 and nothing is emitted.
    for (int i = 1; i + 1 < n; ++i) out.insert(out.end(), {poly[0], poly[i], poly[i + 1]});
}

// What the null painter hands out: a size and the device it came from.
class NullTexture : public Texture {
  public:
    NullTexture(int w, int h, bool target, std::weak_ptr<const bool> device)
        : Texture(w, h, target), device(std::move(device)) {}
    // Weak, so a texture does not keep its painter's token alive and can tell when it has gone.
    std::weak_ptr<const bool> device;
};

}  // namespace

Rgba8 toRgba8(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The buffer is reused by the next drawMesh() call, so a drawGeometry() that defers its work must
// copy the vertices, as the recorder in FrameChange does.
void Painter::drawMesh(const Mesh& mesh, const Affine2& toScreen, Color tint) {
    if (mesh.empty() || tint.a <= 0.0f) return;
    scratch_.resize(mesh.vertices.size());
    bool opaque = true;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vec2 p = toScreen.apply(mesh.vertices[i].pos);
        scratch_[i] = {p, toRgba8(multiply(mesh.vertices[i].color, tint)), {0, 0}};
        // Judged after rounding to 8 bits: alpha 0.999 becomes 255 and still counts as opaque,
        // while one vertex at 254 makes the whole mesh blend.
        opaque = opaque && scratch_[i].color.a == 255;
    }
    // Blending costs the software renderer dearly; opaque pictures do not need it.
    drawGeometry(scratch_, mesh.indices, nullptr, opaque ? BlendMode::None : BlendMode::Blend);
}

// Vertices are transformed before the cut because the limit is in screen pixels. Cutting creates
// new corners, so the index list is given up for three vertices per triangle.
void Painter::drawMeshClipped(const Mesh& mesh, const Affine2& toScreen, Color tint, float clipRightX) {
    if (mesh.empty() || tint.a <= 0.0f) return;
    clipped_.clear();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vertex tri[3];
        for (int k = 0; k < 3; ++k) {
            const MeshVertex& v = mesh.vertices[static_cast<size_t>(mesh.indices[i + k])];
            tri[k] = {toScreen.apply(v.pos), toRgba8(multiply(v.color, tint)), {0, 0}};
        }
        clipTriangle(tri, clipRightX, clipped_);
    }
    // When everything lies right of the limit, the list is empty and drawTriangles() returns
    // without a draw call.
    drawTriangles(clipped_);
}

void Painter::drawTriangles(std::span<const Vertex> vertices, Texture* texture) {
    if (vertices.size() < 3) return;
    drawGeometry(vertices, {}, texture, BlendMode::Blend);
}

void Painter::drawTexture(Texture* texture, const Vec2 corners[4], Color tint, BlendMode blend,
                          const Rect& uv) {
    if (!texture || tint.a <= 0.0f) return;
    Rgba8 col = toRgba8(tint);
    const Vertex v[4] = {{corners[0], col, {uv.x, uv.y}},
                         {corners[1], col, {uv.right(), uv.y}},
                         {corners[2], col, {uv.right(), uv.bottom()}},
                         {corners[3], col, {uv.x, uv.bottom()}}};
    // Two triangles sharing the diagonal from top-left to bottom-right.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    drawGeometry(v, idx, texture, blend);
}

void NullPainter::drawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                               Texture* texture, BlendMode blend) {
    // Whole triangles only: 7 indices count as 2. Without indices the vertices themselves are
    // counted in threes.
    const int tris = static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
    if (tris <= 0) return;
    ++counts_.drawCalls;
    counts_.triangles += tris;
    if (texture) counts_.texturedTriangles += tris;
    if (blend == BlendMode::None) ++counts_.unblendedDrawCalls;
}

void NullPainter::fillRect(const Rect& pixels, Color color) {
    if (color.a > 0.0f && !pixels.empty()) ++counts_.fills;
}

void NullPainter::setClip(const Rect* pixels) {
    clipOn_ = pixels != nullptr;
    if (pixels) clip_ = *pixels;
}

std::unique_ptr<Texture> NullPainter::createTexture(const PixelImage& image, bool) {
    if (image.empty()) return nullptr;
    ++counts_.texturesCreated;
    return std::make_unique<NullTexture>(image.width, image.height, false, life_);
}

// Accepts or refuses by owner and size alone, and no counter changes.
bool NullPainter::updateTexture(Texture& texture, const PixelImage& image) {
    return owns(texture) && image.width == texture.width() && image.height == texture.height();
}

std::unique_ptr<Texture> NullPainter::createRenderTexture(int width, int height, bool) {
    if (width <= 0 || height <= 0) return nullptr;
    ++counts_.texturesCreated;
    return std::make_unique<NullTexture>(width, height, true, life_);
}

bool NullPainter::setRenderTarget(Texture* target) {
    // A refused target is not counted, while null, the return to normal drawing, counts as a
    // switch.
    if (target && (!owns(*target) || !target->isRenderTarget())) return false;
    ++counts_.renderTargetSwitches;
    return true;
}

bool NullPainter::owns(const Texture& texture) const {
    const auto* t = dynamic_cast<const NullTexture*>(&texture);
    // Once the device is gone, lock() gives null, which never equals the live token of a painter;
    // a texture of another kind fails the cast first.
    return t && t->device.lock() == life_;
}

}  // namespace nock
