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
using KIND = TheEnumManager::KIND_OF_CHARACTER;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBenchLevel = 40;
constexpr float kWarmUp = 40.0f;  // seconds: the 2 s lead-in and eight 4 s pauses, then some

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

// Keeps the battle at its peak: nobody dies, mages throw three at a time, and the player shoots
// the five-arrow fan (or keeps `arrows` of its own arrows flying).
class PeakLoad : public Component {
  public:
    static constexpr int kEndless = 1 << 28;
    static constexpr int kLaunchesPerTick = 8;

    PeakLoad(int arrows, bool endless) : arrows_(arrows), endless_(endless) {}

    // As played, the player cannot fall until the field is full, and nobody shoots before; then
    // the player has its own hit points again.
    void StartFight() {
        fighting_ = true;
        Character* player = Character::Instance.get();
        if (endless_ || !player || playerHp_ == 0) return;
        player->SetORIGINAL_HP(playerHp_);
        player->SetCURRENT_HP(playerHp_);
    }

    void update() override {
        TheLevel* level = TheLevel::Instance.get();
        Character* player = Character::Instance.get();
        if (!level || !player) return;
        if (endless_) {
            for (const auto& ref : level->LIST_ENEMY)
                if (CharacterBase* enemy = ref.get()) Sustain(*enemy);
            Sustain(*player);
        } else if (!fighting_) {
            if (playerHp_ == 0) playerHp_ = player->ORIGINAL_HP();
            player->SetORIGINAL_HP(kEndless);
            player->SetCURRENT_HP(kEndless);
            return;
        }
        targets_.clear();
        for (const auto& ref : level->LIST_ENEMY)
            if (CharacterBase* enemy = ref.get(); enemy && enemy->gameObject().activeInHierarchy())
                targets_.push_back(enemy->CURRENT_POS());
        if (targets_.empty() || !player->bIntroMovingCompleted) return;
        if (arrows_ == 0)
            FireFan(*player);
        else
            KeepArrowsFlying(*player, *level);
    }

  private:
    void Sustain(CharacterBase& fighter) {
        if (!fighter.gameObject().activeInHierarchy()) {
            // A mage of this layout throws the boss's three fireballs a volley.
            if (dynamic_cast<EnemyMagic*>(&fighter)) fighter.IsBoss = true;
            return;
        }
        if (!fighter.HAT && hat_) {
            fighter.HAT = hat_;
            fighter.DEFENSE_HAT = kEndless;
        }
        // More hit points than a tick of blasts and arrows can take, refilled every tick.
        if (fighter.ORIGINAL_HP() < kEndless) fighter.SetORIGINAL_HP(kEndless);
        if (!fighter.isDie()) fighter.SetCURRENT_HP(fighter.ORIGINAL_HP());
    }

    Vec2 NextTarget() { return targets_[next_++ % targets_.size()] + Vec2{0.0f, 0.4f}; }

    // What the player's release does, with the five-arrow support on.
    void FireFan(Character& player) {
        if (!player.bAllowShot) return;
        MainCode_Gameplay* battle = MainCode_Gameplay::Instance.get();
        if (!battle) return;
        player.eStatusSpecical = Character::STATUS_SPECICAL::_5arrows;
        const Vec2 target = NextTarget();
        battle->m_PlayerInput.vInputDown = player.CURRENT_POS();
        battle->m_PlayerInput.vInputUp =
            player.CURRENT_POS() + (target - player.CURRENT_POS()).normalized() * 2.0f;
        battle->m_PlayerInput.fDistance = 7.0f;
        TheEventManager::PostGameEvent_OnPLayerShot();
    }

    void KeepArrowsFlying(Character& player, TheLevel& level) {
        int flying = 0;
        for (const auto& ref : level.LIST_ARROW_IN_GAMEPLAY)
            if (Arrow* a = ref.get(); a && a->OwnerIsPlayer() && a->gameObject().activeInHierarchy())
                ++flying;
        TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance.get();
        auto* pool = pools ? pools->GetObjectPooling(TheEnumManager::POOL::main_character_weapon) : nullptr;
        // A few a tick from the bow, as a rain of shots would leave it, not all from one point at once.
        // Many more need more a tick, to be in the air at once before the first come down.
        const int perTick = std::max(kLaunchesPerTick, arrows_ / 32);
        for (int launched = 0; pool && flying < arrows_ && launched < perTick; ++flying, ++launched) {
            GameObject* obj = pool->GetObject();
            Arrow* arrow = obj ? obj->getComponent<Arrow>() : nullptr;
            if (!arrow) return;
            arrow->Init(&player);
            const Vec2 from = player.CURRENT_POS() + Vec2{0.6f, 1.2f + 0.15f * static_cast<float>(launched)};
            // Over the enemies' half of the field, spread out, a second or so later.
            const Vec2 to = NextTarget() + Vec2{Spread(3.0f), Spread(1.5f)};
            const float t = 0.9f + 0.1f * static_cast<float>(next_ % 8);
            const Vec2 v{(to.x - from.x) / t, (to.y - from.y) / t + 0.5f * 29.4f * t};
            obj->transform().setPosition(from);
            obj->setActive(true);
            arrow->AddForce(v);
        }
    }

    float Spread(float half) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return (static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f) * half;
    }

    int arrows_;
    bool endless_;
    bool fighting_ = false;
    int playerHp_ = 0;
    std::uint32_t seed_ = 12345u;
    std::size_t next_ = 0;
    std::vector<Vec2> targets_;
    const HatData* hat_ = TheWeaponManager::Instance && !TheWeaponManager::Instance->LIST_HAT().empty()
                              ? &TheWeaponManager::Instance->LIST_HAT().back()
                              : nullptr;
};

// The game's battle scene with the eight-enemy layout, warmed up until all are in the field.
struct PeakBattle {
    PeakBattle(int arrows, bool endless) : arrows_(arrows), endless_(endless) {
        TheEventManager::ClearAll();
        if (!endless) {
            // Every service the headless game has: the renderer (which draws nothing unasked),
            // input and the art.
            PlatformOptions o;
            o.headless = true;
            o.requireFont = false;
            std::string error;
            installPlatform(engine, o, error);
        }
        installAudio(engine, /*headless=*/true);
        if (!endless) art::ensureArtRegistered(engine.resources());
        RegisterGameScenes(engine);
        LevelLayout layout;
        layout.level = kBenchLevel;
        for (const char* style : {"horizontal", "square", "triangle", "vertical_ziczac"})
            layout.enemies.push_back(
                {KIND::enemy_archer, std::string("Characters/EnemyArcher_") + style, style, {}});
        for (int i = 0; i < 3; ++i)
            layout.enemies.push_back({KIND::enemy_magic, "Characters/EnemyMagic", {}, {}});
        layout.enemies.push_back({KIND::enemy_soldier, "Characters/EnemySoldier", {}, {}});
        // A spare, who takes the place of one that falls in spite of all (a blow in its first tick).
        layout.enemies.push_back({KIND::enemy_archer, "Characters/EnemyArcher_vertical", "vertical", {}});
        RegisterLevelLayout(engine, layout);
        host.record.SetCURRENT_LEVEL(kBenchLevel);
        // What the start-up scene makes, but a local record instead of the server's.
        engine.createObject("TheWeaponManager")->addComponent<TheWeaponManager>();
        CreatePopupCanvas(engine);
        engine.instantiate(soundManagerTemplate());
        engine.instantiate(musicManagerTemplate());
        Start();
    }
    ~PeakBattle() { TheEventManager::ClearAll(); }

    // The battle from its start until every enemy is in the field.
    void Start() {
        // A battle that ended paused the clock; the next one starts it again, as a retry does.
        engine.time().setTimeScale(1.0f);
        engine.scenes().load(kGameplayScene);
        engine.step();
        GameObject* obj = engine.createObject("PeakLoad");
        PeakLoad* load = obj->addComponent<PeakLoad>(arrows_, endless_);
        for (int i = 0; i < static_cast<int>(kWarmUp / kDt); ++i) engine.step();
        load->StartFight();
    }

    bool Playing() const {
        MainCode_Gameplay* controller = MainCode_Gameplay::Instance.get();
        return controller && controller->GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::playing) &&
               InField() > 0;
    }

    int InField() const {
        int n = 0;
        if (TheLevel* level = TheLevel::Instance.get())
            for (const auto& ref : level->LIST_ENEMY)
                if (CharacterBase* e = ref.get(); e && e->gameObject().activeInHierarchy() && !e->isDie())
                    ++n;
        return n;
    }
    int Projectiles() const {
        int n = 0;
        if (TheLevel* level = TheLevel::Instance.get())
            for (const auto& ref : level->LIST_ARROW_IN_GAMEPLAY)
                if (Arrow* a = ref.get(); a && a->gameObject().activeInHierarchy()) ++n;
        return n;
    }

    FakeRecordHost host;
    Engine engine;

  private:
    int arrows_;
    bool endless_;
};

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
