// What one battle tick costs (logic and physics, nothing drawn) at the heaviest load the game
// allows, against one step of Box2D on the classic 40-row pyramid of 820 boxes.
//
// The battle is the game's own "Gameplay" scene with a layout of eight enemies (four archers
// walking their paths, three mages throwing three-fireball volleys, a soldier) all in the field
// at once, the player loosing the five-arrow fan every 0.3 s, and every effect pool in use.
// Two forms of that peak: "endless", where fighters are healed each tick and wear a hat that cannot
// break, so nobody dies and the load never drops; and "as played", with every service of the
// game installed and the fighters as their templates make them, so arrows hit, stick and end,
// fighters fall, and a battle that is over is started again (outside the timing). A third set
// keeps 16, 64, 256 or 1,024 of the player's arrows in the air instead of the fan, to show how
// the tick grows with the projectiles.
//
// The pyramid comes twice: as this file always built it (the testbed's spacing, 8 and 3
// iterations, no warm-up) and as the bench2d benchmark builds it (rows one box high apart, 3 and
// 3 iterations, 64 steps of warm-up). With sleeping allowed, the steps are timed once the
// pyramid has come to rest.
//
// Each benchmark reports the median and 90th percentile of single steps (median_us, p90_us).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/common/PeakBattle.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "game/battle/Arrow.h"
#include "game/battle/Character.h"
#include "game/battle/EnemyMagic.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheLevel.h"
#include "game/content/art/ArtLibrary.h"
#include "game/content/levels/LevelTemplates.h"
#include "game/content/scenes/GameScenes.h"
#include "game/content/scenes/PopupCanvas.h"
#include "game/content/sound/AudioTemplates.h"
#include "game/core/TheEventManager.h"
#include "game/core/TheObjectPoolingManager.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WearableData.h"
#include "tests/common/FakeRecordHost.h"

namespace {

using namespace nock;

constexpr float kDt = 1.0f / 60.0f;

// Single steps, timed one by one.
class StepTimes {
  public:
    template <class F>
    void Time(F&& step) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        samples_.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    void Report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        state.counters["median_us"] = samples_[samples_.size() / 2];
        state.counters["p90_us"] = samples_[samples_.size() * 9 / 10];
    }

  private:
    std::vector<double> samples_;
};

// --- Box2D on its own

struct PyramidShape {
    b2Vec2 rowStep;  // from the first box of a row to the first of the next
    int velocityIterations;
    int positionIterations;
    int warmUpSteps;
};

// Steps until every box sleeps (or a minute of simulated time has passed).
void ComeToRest(b2World& world, const PyramidShape& shape) {
    for (int i = 0; i < 3600; ++i) {
        bool awake = false;
        for (b2Body* b = world.GetBodyList(); b && !awake; b = b->GetNext())
            awake = b->GetType() == b2_dynamicBody && b->IsAwake();
        if (!awake) return;
        world.Step(kDt, shape.velocityIterations, shape.positionIterations);
    }
}

void RunPyramid(benchmark::State& state, const PyramidShape& shape) {
    const bool sleeping = state.range(0) != 0;
    b2World world({0.0f, -10.0f});
    world.SetAllowSleeping(sleeping);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2EdgeShape edge;
    edge.SetTwoSided({-40.0f, 0.0f}, {40.0f, 0.0f});
    ground->CreateFixture(&edge, 0.0f);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    constexpr int kRows = 40;
    b2Vec2 rowStart(-7.0f, 0.75f);
    for (int row = 0; row < kRows; ++row) {
        b2Vec2 at = rowStart;
        for (int i = row; i < kRows; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = at;
            world.CreateBody(&def)->CreateFixture(&box, 5.0f);
            at += b2Vec2(1.125f, 0.0f);
        }
        rowStart += shape.rowStep;
    }
    for (int i = 0; i < shape.warmUpSteps; ++i)
        world.Step(kDt, shape.velocityIterations, shape.positionIterations);
    if (sleeping) ComeToRest(world, shape);
    StepTimes times;
    for (auto _ : state)
        times.Time([&] { world.Step(kDt, shape.velocityIterations, shape.positionIterations); });
    times.Report(state);
    state.counters["bodies"] = world.GetBodyCount() - 1;
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        awake += b->GetType() == b2_dynamicBody && b->IsAwake();
    state.counters["awake"] = awake;
}

// The testbed's pyramid with 40 rows, as this benchmark has always stepped it.
void BM_Box2DPyramid40(benchmark::State& state) {
    RunPyramid(state, {{0.5625f, 1.25f}, 8, 3, 0});
}
// As bench2d builds and steps it.
void BM_Box2DBench2dPyramid(benchmark::State& state) {
    RunPyramid(state, {{0.5625f, 1.0f}, 3, 3, 64});
}
// 0: every box kept awake (the full load); 1: Box2D's default, timed once all boxes sleep.
BENCHMARK(BM_Box2DPyramid40)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DBench2dPyramid)->Arg(0)->Arg(1)->Iterations(256)->Unit(benchmark::kMicrosecond);

// --- the battle

using bench::PeakBattle;

void RunBattle(benchmark::State& state, int arrows, bool endless = true) {
    PeakBattle battle(arrows, endless);
    StepTimes times;
    double projectiles = 0.0, inField = 0.0;
    std::int64_t ticks = 0, battles = 1;
    for (auto _ : state) {
        if (!endless && !battle.Playing()) {
            state.PauseTiming();
            battle.Start();
            ++battles;
            state.ResumeTiming();
        }
        times.Time([&] { battle.engine.step(); });
        projectiles += battle.Projectiles();
        inField += battle.InField();
        ++ticks;
    }
    times.Report(state);
    MainCode_Gameplay* controller = MainCode_Gameplay::Instance.get();
    state.counters["playing"] =
        controller && controller->GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::playing);
    state.counters["time_scale"] = battle.engine.time().timeScale();
    state.counters["projectiles"] = projectiles / static_cast<double>(std::max<std::int64_t>(ticks, 1));
    state.counters["enemies"] = inField / static_cast<double>(std::max<std::int64_t>(ticks, 1));
    state.counters["battles"] = static_cast<double>(battles);
}

void BM_BattleTickPeak(benchmark::State& state) {
    RunBattle(state, 0);
}
BENCHMARK(BM_BattleTickPeak)->Iterations(1800)->Unit(benchmark::kMicrosecond);

void BM_BattleTickAsPlayed(benchmark::State& state) {
    RunBattle(state, 0, /*endless=*/false);
}
BENCHMARK(BM_BattleTickAsPlayed)->Iterations(1800)->Unit(benchmark::kMicrosecond);

void BM_BattleTickProjectiles(benchmark::State& state) {
    RunBattle(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_BattleTickProjectiles)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
