#pragma once
// A short shake of the battle camera on big hits: a head hit, an explosion, the player hurt, a
// boss falling. A setting, on by default. It never shakes while a finger or the mouse is held,
// since the aim is read through this camera; it has its own generator, so the battle's draws
// stay as they are; and it settles on real time, so a pause never leaves the view askew.
#include <random>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Arrow;
class CharacterBase;
class Fireball;

class CameraShake : public nock::Component {
  public:
    static constexpr float kHeadshot = 0.16f;  // world units at the first frame
    static constexpr float kExplosion = 0.14f;
    static constexpr float kPlayerHurt = 0.2f;
    static constexpr float kBossDown = 0.26f;
    static constexpr float kSettle = 0.3f;  // seconds to rest

    void Kick(float strength);
    float Strength() const { return _strength; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

  private:
    void HandleHeadshot(CharacterBase* _character, Arrow* _arrow);
    void HandleExplosion(Fireball* _fireball);
    void HandlePlayerHealth();
    void HandleDie(CharacterBase* _character);

    nock::Vec2 _rest;
    float _strength = 0.0f;
    int _lastPlayerHp = -1;
    std::minstd_rand _random{20261224u};
};
