#pragma once
// The game's "Gameplay" scene at its busiest, shared by the benchmarks that tick it and draw it:
// a layout of eight enemies (four archers walking their paths, three mages throwing three-fireball
// volleys, a soldier) all in the field at once, the player loosing the five-arrow fan every
// 0.3 s. "Endless": fighters are healed each tick and wear a hat that cannot break, so nobody dies
// and the load never drops; "as played": every service of the game installed and the fighters as
// their templates make them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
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

namespace bench {

using namespace nock;

inline constexpr float kBattleDt = 1.0f / 60.0f;
inline constexpr int kBenchLevel = 40;
inline constexpr float kWarmUp = 40.0f;  // seconds: the 2 s lead-in and eight 4 s pauses, then some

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
// `drawn`: with the platform and the art also when endless, to draw it.
struct PeakBattle {
    PeakBattle(int arrows, bool endless, bool drawn = false) : arrows_(arrows), endless_(endless) {
        TheEventManager::ClearAll();
        if (!endless || drawn) {
            // Every service the headless game has: the renderer (which draws nothing unasked),
            // input and the art.
            PlatformOptions o;
            o.headless = true;
            o.requireFont = false;
            std::string error;
            installPlatform(engine, o, error);
            engine.service<RenderSystem>()->openFonts(FontSearch{}, error);  // labels, where found
        }
        installAudio(engine, /*headless=*/true);
        if (!endless || drawn) art::ensureArtRegistered(engine.resources());
        RegisterGameScenes(engine);
        LevelLayout layout;
        layout.level = kBenchLevel;
        for (const char* style : {"horizontal", "square", "triangle", "vertical_ziczac"})
            layout.enemies.push_back({TheEnumManager::KIND_OF_CHARACTER::enemy_archer,
                                      std::string("Characters/EnemyArcher_") + style,
                                      style,
                                      {}});
        for (int i = 0; i < 3; ++i)
            layout.enemies.push_back(
                {TheEnumManager::KIND_OF_CHARACTER::enemy_magic, "Characters/EnemyMagic", {}, {}});
        layout.enemies.push_back(
            {TheEnumManager::KIND_OF_CHARACTER::enemy_soldier, "Characters/EnemySoldier", {}, {}});
        // A spare, who takes the place of one that falls in spite of all (a blow in its first tick).
        layout.enemies.push_back({TheEnumManager::KIND_OF_CHARACTER::enemy_archer,
                                  "Characters/EnemyArcher_vertical",
                                  "vertical",
                                  {}});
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
        for (int i = 0; i < static_cast<int>(kWarmUp / kBattleDt); ++i) engine.step();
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

}  // namespace bench
