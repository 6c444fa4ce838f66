#pragma once
// A headless engine with the platform plugged in, and pixel read-back for render checks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiEventSystem.h"

namespace nock::test {

inline constexpr Color kSky{0.2f, 0.4f, 0.8f, 1};  // the test scenes' clear colour

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Pixels = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A copy of the image as an SDL surface, for the pixel helpers below.
inline Pixels toSurface(const PixelImage& image) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s && !image.empty())
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                          image.width * 4, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
    return Pixels(s);
}

struct Rgba {
    int r, g, b, a;
};

inline Rgba pixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

inline bool near(Rgba p, Color c, int tol = 8) {
    auto ch = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return std::abs(p.r - ch(c.r)) <= tol && std::abs(p.g - ch(c.g)) <= tol && std::abs(p.b - ch(c.b)) <= tol;
}

// Pixels in the box whose colour is near `c`.
inline int countNear(SDL_Surface* s, Color c, int x0, int y0, int x1, int y1, int tol = 8) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x)
            if (near(pixelAt(s, x, y), c, tol)) ++n;
    return n;
}

inline std::shared_ptr<const VectorArt> square(float half, Color fill, Color outline = {0, 0, 0, 0},
                                               float width = 0) {
    return std::make_shared<const VectorArt>(VectorArt{
        "square",
        {Shape{{{-half, -half}, {half, -half}, {half, half}, {-half, half}}, fill, outline, width}}});
}

struct HeadlessWorld {
    Engine engine;
    RenderSystem* render = nullptr;
    Input* input = nullptr;
    UiEventSystem* ui = nullptr;

    explicit HeadlessWorld(ScreenSize size = {1280, 720}) {
        PlatformOptions o;
        o.headless = true;
        o.size = size;
        o.requireFont = false;
        o.recordUrls = true;
        std::string error;
        EXPECT_TRUE(installPlatform(engine, o, error)) << error;
        render = engine.service<RenderSystem>();
        input = engine.service<Input>();
        ui = engine.service<UiEventSystem>();
    }

    Camera* camera(float halfHeight = 6.75f, Color background = {0.2f, 0.4f, 0.8f, 1}) {
        GameObject* obj = engine.createObject("Main Camera");
        Camera* cam = obj->addComponent<Camera>();
        cam->setOrthographicSize(halfHeight);
        cam->setBackgroundColor(background);
        return cam;
    }

    SpriteRenderer* sprite(const char* name, std::shared_ptr<const VectorArt> art, Vec2 pos, int order = 0) {
        GameObject* obj = engine.createObject(name);
        obj->transform().setPosition(pos);
        return obj->addComponent<SpriteRenderer>(std::move(art), order);
    }

    bool openFonts() {
        std::string error;
        bool ok = render->openFonts(FontSearch{}, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    Pixels frame() {
        EXPECT_TRUE(render->drawFrame());
        return toSurface(render->target()->readPixels());
    }
};

}  // namespace nock::test
