#pragma once
// A small battle field for the projectile tests: an Engine with physics (no renderer), the
// catalog, the battle's pools and layers, the battle controller and level (for the score), and
// stand-in fighters made of a head and a body part. Ticks are stepped by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/battle/Arrow.h"
#include "game/battle/BodyComponent.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterLayers.h"
#include "game/battle/Fireball.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheCollider.h"
#include "game/battle/TheLevel.h"
#include "game/content/art/ArtLibrary.h"
#include "game/content/projectiles/PoolTemplates.h"
#include "game/content/projectiles/ProjectileTemplates.h"
#include "game/core/TheEventManager.h"
#include "game/core/TheObjectPoolingManager.h"
#include "game/data/TheWeaponManager.h"

namespace shot_test {

using nock::GameObject;
using nock::Vec2;
using KIND = TheEnumManager::KIND_OF_CHARACTER;
using WEAPON = TheEnumManager::WEAPON;
using COLLIDER = TheEnumManager::COLLIDER;

// A fighter that only stands there: it hears no events, so the tests see exactly what the
// projectiles post.
class StandInFighter : public CharacterBase {
  public:
    void start() override {}
    void onEnable() override {}
    void onDisable() override {}
};

// What the projectiles posted, in order.
class BusLog {
  public:
    struct Hit {
        std::string kind;
        CharacterBase* fighter;
        Arrow* arrow;
        nock::Vec2 bloodAngle;  // read when posted: an enemy's fresh arrow is gone by the next tick
    };

    BusLog() {
        TheEventManager::OnWeaponHitHat.add(this, &BusLog::Hat);
        TheEventManager::OnWeaponHitShield.add(this, &BusLog::Shield);
        TheEventManager::OnWeaponHitHeadshot.add(this, &BusLog::Headshot);
        TheEventManager::OnWeaponHitBody.add(this, &BusLog::Body);
        TheEventManager::OnNewArrow.add(this, &BusLog::New);
        TheEventManager::OnDestroyArrow.add(this, &BusLog::Gone);
        TheEventManager::OnFireballExplosion.add(this, &BusLog::Boom);
    }
    BusLog(const BusLog&) = delete;
    BusLog& operator=(const BusLog&) = delete;

    std::vector<Hit> hits;
    std::vector<Arrow*> launched;
    std::vector<Arrow*> ended;
    std::vector<Fireball*> explosions;
    std::vector<Vec2> explosionPlaces;

    std::string kinds() const {
        std::string out;
        for (const Hit& h : hits) out += (out.empty() ? "" : ",") + h.kind;
        return out;
    }

  private:
    void Hat(CharacterBase* c, Arrow* a) { Record("hat", c, a); }
    void Shield(CharacterBase* c, Arrow* a) { Record("shield", c, a); }
    void Headshot(CharacterBase* c, Arrow* a) { Record("headshot", c, a); }
    void Body(CharacterBase* c, Arrow* a) { Record("body", c, a); }
    void Record(const char* kind, CharacterBase* c, Arrow* a) {
        hits.push_back({kind, c, a, a ? a->vBloodAngle : nock::Vec2{}});
    }
    void New(Arrow* a) { launched.push_back(a); }
    void Gone(Arrow* a) { ended.push_back(a); }
    void Boom(Fireball* f) {
        explosions.push_back(f);
        explosionPlaces.push_back(f->CURRENT_POS());
    }
};

struct FighterSpec {
    KIND kind = KIND::enemy_archer;
    bool hat = false;
    bool shield = false;
    bool boss = false;
    int hp = 100;
};

struct StandIn {
    StandInFighter* fighter = nullptr;
    GameObject* head = nullptr;
    GameObject* body = nullptr;
};

class ShotScene : public ::testing::Test {
  protected:
    static constexpr float kTick = nock::Time::kFixedDelta;

    void SetUp() override {
        TheEventManager::ClearAll();
        CharacterLayers::Apply(physics);
        catalog = engine.createObject("TheWeaponManager")->addComponent<TheWeaponManager>();
        art::registerArt(engine.resources(), Library());
        projectiles::RegisterPoolTemplates(engine);
        pools = engine.instantiate(*engine.resources().findTemplate(projectiles::kPoolManagerPath))
                    ->getComponent<TheObjectPoolingManager>();
        log = std::make_unique<BusLog>();
    }

    void TearDown() override {
        log.reset();
        TheEventManager::ClearAll();
    }

    // The controller and the level, so that scores land somewhere (TheLevel::iPlayerScore).
    void AddScoreKeeping() {
        gameplay = engine.createObject("MainCode_Gameplay")->addComponent<MainCode_Gameplay>();
        level = engine.createObject("TheLevel")->addComponent<TheLevel>();
    }
    int Score() const { return level ? level->iPlayerScore : 0; }

    static const art::ArtLibrary& Library() {
        static const art::ArtLibrary library;
        return library;
    }

    // A fighter whose head (a circle 1.6 above its feet) and body (a box above its feet) are
    // kinematic triggers on the body layer, like the real fighters' limbs.
    StandIn Fighter(Vec2 feet, FighterSpec spec = {}) {
        StandIn s;
        GameObject* root = engine.createObject("fighter");
        root->transform().setPosition(feet);
        s.fighter = root->addComponent<StandInFighter>();
        s.fighter->DATA = catalog->GetCharacterData(spec.kind);
        s.fighter->m_tran = &root->transform();
        s.fighter->IsBoss = spec.boss;
        s.fighter->SetORIGINAL_HP(spec.hp);
        if (spec.hat) s.fighter->HAT = catalog->GetHat(TheEnumManager::HAT::hat_2);
        if (spec.shield) s.fighter->SHIELD = catalog->GetShield(TheEnumManager::SHIELD::shield_2);
        s.body = Part(*root, "body", {0.0f, 0.8f}, false);
        s.head = Part(*root, "head", {0.0f, 1.75f}, true);
        return s;
    }

    GameObject* Part(GameObject& root, const std::string& name, Vec2 local, bool head) {
        GameObject* part = engine.createObject(name, &root.transform());
        part->transform().setLocalPosition(local);
        part->setLayer(CharacterLayers::kBody);
        part->addComponent<nock::Rigidbody2D>(nock::RigidbodyType2D::Kinematic);
        if (head) {
            part->addComponent<nock::CircleCollider2D>(0.35f)->setTrigger(true);
        } else {
            part->addComponent<nock::BoxCollider2D>(Vec2{0.6f, 1.2f})->setTrigger(true);
        }
        part->addComponent<TheCollider>(COLLIDER::is_body);
        auto* bc = part->addComponent<BodyComponent>();
        bc->m_CharacterOwer = root.getComponent<CharacterBase>();
        bc->IsHead = head;
        return part;
    }

    // A static block of some kind (ground, platform, shield, loose item).
    GameObject* Block(COLLIDER kind, Vec2 centre, Vec2 size, bool trigger = false) {
        GameObject* g = engine.createObject(std::string(toString(kind)));
        g->transform().setPosition(centre);
        g->addComponent<nock::BoxCollider2D>(size)->setTrigger(trigger);
        g->addComponent<TheCollider>(kind);
        return g;
    }

    const nock::Template& ProjectileTemplate(WEAPON w) {
        const nock::Template* t = engine.resources().findTemplate(projectiles::TemplatePath(w));
        EXPECT_NE(t, nullptr) << projectiles::TemplatePath(w);
        return *t;
    }

    // The player's way: a parked copy is initialised, placed, activated and pushed.
    Arrow* PlayerShot(CharacterBase* owner, Vec2 from, Vec2 impulse, WEAPON w = WEAPON::weapon_defaul) {
        GameObject* obj = engine.instantiate(ProjectileTemplate(w), {1000.0f, 1000.0f});
        obj->setActive(false);
        Arrow* arrow = obj->getComponent<Arrow>();
        arrow->Init(owner);
        obj->transform().setRotation(std::atan2(impulse.y, impulse.x) * 57.29578f - 90.0f);
        obj->transform().setPosition(from);
        obj->setActive(true);
        arrow->AddForce(impulse);
        return arrow;
    }

    // The enemies' way: a fresh copy at the shooter, initialised, then given its curve.
    template <class T = Arrow>
    T* CurveShot(CharacterBase* owner, Vec2 from, Vec2 to, float high, WEAPON w = WEAPON::weapon_defaul) {
        GameObject* obj = engine.instantiate(ProjectileTemplate(w), from);
        T* shot = obj->getComponent<T>();
        shot->Init(owner);
        shot->SetBezierPath(from, to, high);
        return shot;
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) engine.step();
    }
    // Steps until the predicate holds or `max` ticks have passed; true when it held.
    template <class Pred>
    bool TicksUntil(Pred pred, int max = 600) {
        for (int i = 0; i < max; ++i) {
            if (pred()) return true;
            engine.step();
        }
        return pred();
    }

    static bool Parked(const Arrow* a) {
        return !a->gameObject().activeSelf() && a->CURRENT_POS() == Vec2{1000.0f, 1000.0f};
    }

    nock::Engine engine;
    nock::Physics2D& physics = nock::Physics2D::of(engine);
    TheWeaponManager* catalog = nullptr;
    TheObjectPoolingManager* pools = nullptr;
    MainCode_Gameplay* gameplay = nullptr;
    TheLevel* level = nullptr;
    std::unique_ptr<BusLog> log;
};

}  // namespace shot_test
