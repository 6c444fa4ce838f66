#pragma once
// Thin drawing layer over one SDL_Renderer: triangles, textured quads, rectangles.
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Rect.h"

namespace nock {

SDL_Color toSdlColor(Color c);
Color multiply(Color a, Color b);

class Painter {
public:
    // `life` lives as long as the renderer: textures made for it check it before use.
    Painter(SDL_Renderer* renderer, std::shared_ptr<const bool> life) : renderer_(renderer), life_(std::move(life)) {}

    SDL_Renderer* sdl() const { return renderer_; }
    const std::shared_ptr<const bool>& rendererLife() const { return life_; }

    // Mesh vertices mapped to screen pixels by `toScreen`, colours multiplied by `tint`.
    void drawMesh(const Mesh& mesh, const Affine2& toScreen, Color tint);
    // Same, keeping only the part left of screen-space x = `clipRightX` (horizontal fill).
    void drawMeshClipped(const Mesh& mesh, const Affine2& toScreen, Color tint, float clipRightX);
    // Raw screen-space triangles (three vertices each, no index list).
    void drawTriangles(const std::vector<SDL_Vertex>& vertices, SDL_Texture* texture = nullptr);
    // A texture on the quad whose corners are given in order top-left, top-right, bottom-right, bottom-left.
    void drawTexture(SDL_Texture* texture, const Vec2 corners[4], Color tint);
    void fillRect(const Rect& pixels, Color color);
    void setClip(const Rect* pixels);

private:
    SDL_Renderer* renderer_;
    std::shared_ptr<const bool> life_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<SDL_Vertex> clipped_;
};

}  // namespace nock
