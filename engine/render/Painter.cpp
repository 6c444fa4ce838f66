#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace nock {
namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Vertex lerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixc = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {mixc(a.color.r, b.color.r), mixc(a.color.g, b.color.g), mixc(a.color.b, b.color.b), mixc(a.color.a, b.color.a)},
            {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// Sutherland-Hodgman against x <= limit for one triangle; emits a fan of triangles.
void clipTriangle(const SDL_Vertex* tri, float limit, std::vector<SDL_Vertex>& out) {
    SDL_Vertex poly[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const SDL_Vertex& a = tri[i];
        const SDL_Vertex& b = tri[(i + 1) % 3];
        bool ina = a.position.x <= limit, inb = b.position.x <= limit;
        if (ina) poly[n++] = a;
        if (ina != inb) poly[n++] = lerpVertex(a, b, (limit - a.position.x) / (b.position.x - a.position.x));
    }
    for (int i = 1; i + 1 < n; ++i) out.insert(out.end(), {poly[0], poly[i], poly[i + 1]});
}

}  // namespace

SDL_Color toSdlColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Painter::drawMesh(const Mesh& mesh, const Affine2& toScreen, Color tint) {
    if (mesh.empty() || tint.a <= 0.0f) return;
    scratch_.resize(mesh.vertices.size());
    bool opaque = true;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vec2 p = toScreen.apply(mesh.vertices[i].pos);
        scratch_[i] = {{p.x, p.y}, toSdlColor(multiply(mesh.vertices[i].color, tint)), {0, 0}};
        opaque = opaque && scratch_[i].color.a == 255;
    }
    // Blending costs the software renderer dearly; opaque pictures do not need it.
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), static_cast<int>(scratch_.size()), mesh.indices.data(),
                       static_cast<int>(mesh.indices.size()));
}

void Painter::drawMeshClipped(const Mesh& mesh, const Affine2& toScreen, Color tint, float clipRightX) {
    if (mesh.empty() || tint.a <= 0.0f) return;
    clipped_.clear();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        SDL_Vertex tri[3];
        for (int k = 0; k < 3; ++k) {
            const MeshVertex& v = mesh.vertices[static_cast<size_t>(mesh.indices[i + k])];
            Vec2 p = toScreen.apply(v.pos);
            tri[k] = {{p.x, p.y}, toSdlColor(multiply(v.color, tint)), {0, 0}};
        }
        clipTriangle(tri, clipRightX, clipped_);
    }
    drawTriangles(clipped_);
}

void Painter::drawTriangles(const std::vector<SDL_Vertex>& vertices, SDL_Texture* texture) {
    if (vertices.size() < 3) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void Painter::drawTexture(SDL_Texture* texture, const Vec2 corners[4], Color tint) {
    if (!texture || tint.a <= 0.0f) return;
    SDL_Color col = toSdlColor(tint);
    SDL_Vertex v[4] = {{{corners[0].x, corners[0].y}, col, {0, 0}},
                       {{corners[1].x, corners[1].y}, col, {1, 0}},
                       {{corners[2].x, corners[2].y}, col, {1, 1}},
                       {{corners[3].x, corners[3].y}, col, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, idx, 6);
}

void Painter::fillRect(const Rect& px, Color color) {
    if (color.a <= 0.0f || px.empty()) return;
    SDL_Color c = toSdlColor(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // geometry uses this mode too
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect r{px.x, px.y, px.w, px.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void Painter::setClip(const Rect* px) {
    if (!px) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(std::lround(px->x)), static_cast<int>(std::lround(px->y)),
               static_cast<int>(std::lround(px->w)), static_cast<int>(std::lround(px->h))};
    SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace nock
