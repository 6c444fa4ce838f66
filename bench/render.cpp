// What a drawn frame costs, what the tessellation of a picture costs, and that a headless tick
// with nothing due draws nothing.
//
// The busy frame is the game's own "Gameplay" scene at its peak (bench/common/PeakBattle.h:
// eight enemies in the field, the player loosing the five-arrow fan), 40 s in. It is drawn on SDL's
// software renderer (the headless screenshot path) and, when there is a display (Xvfb: Mesa's
// software GL), on SDL's opengl renderer in a window, three ways each: "today", every picture
// from its triangles; "cached", pictures from their textures; and a bare loop that replays the
// cached frame's draw calls (the same textures and quads) with nothing else. Today's way also
// sends each draw call to the device on its own, as today's build did. Each timed frame
// is preceded by one frame of each other way, so the sides run interleaved; the battle is not
// stepped while timing, so each way draws the same frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/common/PeakBattle.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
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
    rs->drawFrame();  // the first frame makes every picture's texture: not what is measured
    for (auto _ : state) benchmark::DoNotOptimize(rs->drawFrame());
    state.counters["sprites"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SoftwareFrame)->Arg(40)->Arg(120)->Unit(benchmark::kMillisecond);

// --- the busy battle frame

// Passes every call on to another painter; the two below change what they need.
class ForwardingPainter : public Painter {
  public:
    explicit ForwardingPainter(Painter& inner) : inner_(inner) {}

    void drawGeometry(std::span<const Vertex> v, std::span<const int> i, Texture* t, BlendMode b) override {
        inner_.drawGeometry(v, i, t, b);
    }
    void fillRect(const Rect& px, Color c) override { inner_.fillRect(px, c); }
    void setClip(const Rect* px) override { inner_.setClip(px); }
    std::unique_ptr<Texture> createTexture(const PixelImage& image, bool smooth) override {
        return inner_.createTexture(image, smooth);
    }
    bool updateTexture(Texture& t, const PixelImage& image) override {
        return inner_.updateTexture(t, image);
    }
    std::unique_ptr<Texture> createRenderTexture(int w, int h, bool smooth) override {
        return inner_.createRenderTexture(w, h, smooth);
    }
    bool setRenderTarget(Texture* t) override { return inner_.setRenderTarget(t); }
    bool owns(const Texture& t) const override { return inner_.owns(t); }
    void flush() override { inner_.flush(); }

  protected:
    Painter& inner_;
};

// A frame's draw calls as they went to the device, to be replayed as they are.
class RecordingPainter : public ForwardingPainter {
  public:
    struct Call {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        Texture* texture;
        BlendMode blend;
    };
    using ForwardingPainter::ForwardingPainter;

    void drawGeometry(std::span<const Vertex> v, std::span<const int> i, Texture* t, BlendMode b) override {
        calls.push_back({{v.begin(), v.end()}, {i.begin(), i.end()}, t, b});
        inner_.drawGeometry(v, i, t, b);
    }
    void fillRect(const Rect& px, Color c) override {
        fills.push_back({px, c});
        inner_.fillRect(px, c);
    }

    // The recorded frame again, straight to the device.
    void replay() {
        inner_.setClip(nullptr);
        for (const auto& [px, c] : fills) inner_.fillRect(px, c);
        for (const Call& c : calls) inner_.drawGeometry(c.vertices, c.indices, c.texture, c.blend);
    }

    std::vector<Call> calls;
    std::vector<std::pair<Rect, Color>> fills;
};

// Today's device calls: every draw sent on its own, as before the painter gathered them.
class OneCallAtATime : public ForwardingPainter {
  public:
    using ForwardingPainter::ForwardingPainter;
    void drawGeometry(std::span<const Vertex> v, std::span<const int> i, Texture* t, BlendMode b) override {
        inner_.drawGeometry(v, i, t, b);
        inner_.flush();
    }
};

// The battle at its peak, endless (nobody falls), warmed up once for every benchmark here.
struct BusyBattle {
    bench::PeakBattle battle{0, /*endless=*/true, /*drawn=*/true};
    RenderSystem& render() { return *battle.engine.service<RenderSystem>(); }
};

BusyBattle& battle() {
    static BusyBattle b;
    return b;
}

enum class Way { Today, Cached, Bare };

// Draws and shows one frame the given way; returns its milliseconds.
double frameMs(RenderSystem& rs, Way way, RecordingPainter& recorded) {
    const auto t0 = std::chrono::steady_clock::now();
    if (way == Way::Bare) {
        rs.target()->beginFrame();
        recorded.replay();
    } else if (way == Way::Today) {
        rs.pictures().setEnabled(false);
        OneCallAtATime today(rs.target()->painter());
        rs.drawFrameThrough(today);
    } else {
        rs.pictures().setEnabled(true);
        rs.drawFrame();
    }
    rs.target()->present();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// What a frame of the given way asks of the device.
struct FrameCounts {
    int triangles = 0, drawCalls = 0, unblended = 0;
};
FrameCounts countsOf(const RecordingPainter& frame) {
    FrameCounts c;
    for (const auto& call : frame.calls) {
        c.triangles +=
            static_cast<int>((call.indices.empty() ? call.vertices.size() : call.indices.size()) / 3);
        ++c.drawCalls;
        c.unblended += call.blend == BlendMode::None;
    }
    c.drawCalls += static_cast<int>(frame.fills.size());
    return c;
}

bool openTarget(RenderSystem& rs, bool window, std::string& error) {
    if (!window) return rs.openOffscreen(error);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    return rs.openWindow(WindowOptions{"Nock bench", {1280, 720}, false}, error);
}

void RunBusyFrame(benchmark::State& state, bool window, Way way) {
    RenderSystem& rs = battle().render();
    std::string error;
    if (!openTarget(rs, window, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    RecordingPainter recorder(rs.target()->painter());
    rs.pictures().setFrameBudget(0);  // the steady frame: every picture made at once
    rs.pictures().setEnabled(true);
    // Makes every texture of this device and the backdrop, so none is recorded. A window's first
    // frame is held and its pictures come from a worker: draw until every one has arrived.
    for (int frame = 0; frame < 1000; ++frame) {
        rs.drawFrame();
        rs.target()->present();
        if (frame > 0 && !rs.pictures().holding() && rs.pictures().waiting() == 0) break;
        SDL_Delay(1);
    }
    rs.pictures().setEnabled(way != Way::Today);
    rs.target()->beginFrame();
    rs.drawFrameThrough(recorder);
    rs.target()->present();
    const FrameCounts counts = countsOf(recorder);
    if (way == Way::Today) {  // the bare loop replays the cached frame
        recorder.calls.clear();
        recorder.fills.clear();
        rs.pictures().setEnabled(true);
        rs.target()->beginFrame();
        rs.drawFrameThrough(recorder);
        rs.target()->present();
    }
    for (Way w : {Way::Today, Way::Cached, Way::Bare}) frameMs(rs, w, recorder);  // warm
    for (auto _ : state) {
        for (Way other : {Way::Today, Way::Cached, Way::Bare})
            if (other != way) frameMs(rs, other, recorder);
        state.SetIterationTime(frameMs(rs, way, recorder) / 1000.0);
    }
    state.counters["triangles"] = counts.triangles;
    state.counters["draw_calls"] = counts.drawCalls;
    state.counters["unblended_calls"] = counts.unblended;
    state.counters["pictures_cached"] = rs.pictures().stats().pictures;
    state.counters["atlas_pages"] = rs.pictures().stats().pages;
    rs.pictures().setEnabled(true);
}

void BM_BusyFrame_Software_Today(benchmark::State& s) {
    RunBusyFrame(s, false, Way::Today);
}
void BM_BusyFrame_Software_Cached(benchmark::State& s) {
    RunBusyFrame(s, false, Way::Cached);
}
void BM_BareSdlLoop_Software(benchmark::State& s) {
    RunBusyFrame(s, false, Way::Bare);
}
void BM_BusyFrame_SdlRendererGl_Today(benchmark::State& s) {
    RunBusyFrame(s, true, Way::Today);
}
void BM_BusyFrame_SdlRendererGl_Cached(benchmark::State& s) {
    RunBusyFrame(s, true, Way::Cached);
}
void BM_BareSdlLoop_SdlRendererGl(benchmark::State& s) {
    RunBusyFrame(s, true, Way::Bare);
}
BENCHMARK(BM_BusyFrame_Software_Today)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrame_Software_Cached)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSdlLoop_Software)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrame_SdlRendererGl_Today)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrame_SdlRendererGl_Cached)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSdlLoop_SdlRendererGl)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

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
