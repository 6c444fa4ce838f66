// The cost of one engine tick with a battle-sized world, and of object churn.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"

namespace {

using namespace nock;

// Moves a little each frame, like a flying arrow or a walking fighter.
struct Mover : Component {
    Vec2 velocity{1.0f, 0.5f};
    void update() override {
        transform().setPosition(transform().position() + velocity * time().deltaTime());
    }
};

// Waits in a routine loop, like a fighter's attack cycle.
struct Cycler : Component {
    int cycles = 0;
    void start() override { startCoroutine(loop()); }
    Routine loop() {
        for (;;) {
            co_await WaitForSeconds{0.5f};
            ++cycles;
        }
    }
};

// Takes an effect from its own small pool each few frames and parks it again later.
struct EffectUser : Component {
    std::vector<GameObject*> effects;
    int frame = 0;
    void update() override {
        if (effects.empty()) return;
        GameObject* e = effects[static_cast<std::size_t>(frame++) % effects.size()];
        e->setActive(!e->activeSelf());
    }
};

void buildWorld(Engine& engine, int fighters) {
    for (int i = 0; i < fighters; ++i) {
        GameObject* f = engine.createObject("fighter");
        f->addComponent<Mover>();
        f->addComponent<Cycler>();
        // A jointed figure: a few limbs under the body.
        Transform* parent = &f->transform();
        for (int limb = 0; limb < 6; ++limb) {
            GameObject* l = engine.createObject("limb", parent);
            l->transform().setLocalPosition({0.1f * limb, 0.2f});
            l->transform().setLocalRotation(10.0f * limb);
        }
        auto* user = f->addComponent<EffectUser>();
        for (int k = 0; k < 4; ++k) {
            GameObject* e = engine.createObject("effect");
            e->addComponent<Mover>();
            e->setActive(false);
            user->effects.push_back(e);
        }
    }
}

void BM_TickBattleWorld(benchmark::State& state) {
    Engine engine;
    buildWorld(engine, static_cast<int>(state.range(0)));
    engine.step();
    for (auto _ : state) engine.step();
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(engine.objectCount());
}
BENCHMARK(BM_TickBattleWorld)->Arg(20)->Arg(100)->Arg(400);

// Instantiating and destroying whole figures every tick (what pooling avoids, still bounded).
void BM_InstantiateDestroyChurn(benchmark::State& state) {
    Engine engine;
    Template figure{"figure", [](GameObject& g) {
                        g.addComponent<Mover>();
                        for (int i = 0; i < 6; ++i) g.engine().createObject("limb", &g.transform());
                    }};
    for (auto _ : state) {
        GameObject* g = engine.instantiate(figure, {1, 2}, 0);
        engine.destroy(g);
        engine.step();
    }
    state.counters["figures/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InstantiateDestroyChurn);

// World positions down a limb chain, as the renderer and physics read them.
void BM_WorldPositionDeepChain(benchmark::State& state) {
    Engine engine;
    Transform* t = &engine.createObject("root")->transform();
    for (int i = 0; i < 5; ++i) {
        t = &engine.createObject("limb", t)->transform();
        t->setLocalPosition({0.5f, 0.1f});
        t->setLocalRotation(15.0f);
    }
    for (auto _ : state) benchmark::DoNotOptimize(t->position());
}
BENCHMARK(BM_WorldPositionDeepChain);

}  // namespace

BENCHMARK_MAIN();
