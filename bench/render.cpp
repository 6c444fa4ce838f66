// What a drawn frame costs on the software renderer (the headless screenshot path), what the
// tessellation of a picture costs, and that a headless tick with nothing due draws nothing.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/art/ArtLibrary.h"
#include "game/content/art/BackgroundArt.h"

using namespace nock;

namespace {

// A battle-sized scene: one background and `count` figure parts, arrows and effects.
void populate(Engine& engine, const art::ArtLibrary& lib, int count) {
    engine.createObject("Main Camera")->addComponent<Camera>()->setOrthographicSize(6.75f);
    for (const art::BackgroundPiece& piece : art::backgroundLayout(0)) {
        GameObject* obj = engine.createObject(piece.artName);
        obj->transform().setPosition(piece.position);
        obj->addComponent<SpriteRenderer>(lib.find(piece.artName), piece.sortOrder);
    }
    int i = 0;
    for (const auto& [name, pic] : lib.all()) {
        if (i >= count) break;
        if (name.starts_with("bg/")) continue;
        GameObject* obj = engine.createObject(name);
        obj->transform().setPosition(
            {-11.0f + static_cast<float>(i % 16) * 1.4f, 5.5f - static_cast<float>(i / 16) * 1.8f});
        obj->addComponent<SpriteRenderer>(pic, i);
        ++i;
    }
}

std::unique_ptr<Engine> headless(const art::ArtLibrary& lib, int sprites) {
    auto engine = std::make_unique<Engine>();
    PlatformOptions o;
    o.requireFont = false;
    std::string error;
    installPlatform(*engine, o, error);
    populate(*engine, lib, sprites);
    return engine;
}

void BM_SoftwareFrame(benchmark::State& state) {
    art::ArtLibrary lib;
    auto engine = headless(lib, static_cast<int>(state.range(0)));
    auto* rs = engine->service<RenderSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(rs->drawFrame());
    state.counters["sprites"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SoftwareFrame)->Arg(40)->Arg(120)->Unit(benchmark::kMillisecond);

void BM_TessellateFigureLibrary(benchmark::State& state) {
    art::ArtLibrary lib;
    std::size_t triangles = 0;
    for (auto _ : state) {
        triangles = 0;
        for (const auto& [name, pic] : lib.all()) triangles += tessellate(*pic).indices.size() / 3;
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["pictures"] = static_cast<double>(lib.all().size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_TessellateFigureLibrary)->Unit(benchmark::kMillisecond);

// The autoplay path: ticks with sprites on screen and no screenshot due.
void BM_HeadlessTickWithNothingDue(benchmark::State& state) {
    art::ArtLibrary lib;
    auto engine = headless(lib, 120);
    for (auto _ : state) engine->step();
    state.counters["framesDrawn"] = static_cast<double>(engine->service<RenderSystem>()->framesDrawn());
}
BENCHMARK(BM_HeadlessTickWithNothingDue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
