#pragma once
// Every projectile of the battle: the player's arrows (free bodies under gravity, launched by one
// impulse), the enemy archers' arrows and, through Fireball, the mages' fireballs (kinematic on a
// quadratic curve until something knocks them loose).
//
// On a contact it reads the struck collider's kind and posts what happened; the struck fighter
// applies the hit itself. A bare Arrow without an object also stands for a soldier's hand weapon:
// it only carries DATA and _CharacterOwner into the hit events.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/Bezier.h"
#include "game/core/TheEnumManager.h"

namespace nock {
class Collider2D;
class Collision2D;
class GameObject;
class Rigidbody2D;
class TrailRenderer;
class Transform;
}  // namespace nock

class BodyComponent;
class CharacterBase;
class Fireball;
class TheCollider;
class WeaponData;

class Arrow : public nock::Component {
  public:
    // Layers: a projectile starts on the default layer and moves to the projectile layer 0.02 s
    // after launch (SetUpCanbeDamgage).
    static constexpr int kLaunchLayer = 0;
    static constexpr int kFlightLayer = 8;
    static constexpr float kLifeTime = 3.0f;
    static constexpr float kCanBeDamageDelay = 0.02f;
    static constexpr float kOwnShieldGrace = 0.5f;
    static constexpr float kTrailDelay = 0.05f;
    static constexpr float kTrailTime = 0.4f;
    static constexpr float kFieldRight = 12.0f;
    static constexpr float kFieldLeft = -12.0f;
    static constexpr float kFieldBottom = -7.3f;

    Arrow() = default;
    explicit Arrow(TheEnumManager::WEAPON weapon,
                   TheEnumManager::KIND_OF_ARROW kind = TheEnumManager::KIND_OF_ARROW::arrow)
        : eWeapon(weapon), eKindOfArrow(kind) {}

    // --- set by the template
    TheEnumManager::WEAPON eWeapon = TheEnumManager::WEAPON::weapon_defaul;
    TheEnumManager::KIND_OF_ARROW eKindOfArrow = TheEnumManager::KIND_OF_ARROW::arrow;

    const WeaponData* DATA = nullptr;  // eWeapon's catalog entry, looked up on creation
    bool bCanCauseDamage = true;       // until the first contact with a body part
    bool bAllowRotation = true;        // a free-flying arrow turns along its velocity
    nock::Vec2 vHidingPos{1000.0f, 1000.0f};
    nock::Ref<CharacterBase> _CharacterOwner;  // NOLINT(bugprone-reserved-identifier): the game's own name

    nock::Transform* _thisTran = nullptr;
    nock::GameObject* _thisGameobject = nullptr;
    nock::Ref<TheCollider> _thisCollider;
    nock::Ref<nock::TrailRenderer> _thisTrailRenderder;
    nock::Ref<nock::Rigidbody2D> _thisRigi;
    nock::Ref<nock::Collider2D> _thisCollider2D;
    nock::Ref<nock::SpriteRenderer> _thisSpriteRenderder;
    nock::Ref<nock::GameObject> objEffectDetail;
    nock::Ref<nock::GameObject> objEffectBlood;

    Bezier _thisBezierPath;
    float fTimeBezier = 0.0f;   // 0 at the shooter, 1 at the target, and on past it
    float fSpeedBezier = 0.0f;  // growth of fTimeBezier per second
    nock::Vec2 vCurrenPos;
    nock::Vec2 vTargetPos;
    nock::Vec2 vBeginPos;
    float fBezierHigh = 0.0f;
    bool bCanBeHitMysefl = false;  // the player's own shield ignores the arrow until set
    // Euler x and y of the blood effect (z is 0); y is set per hit.
    nock::Vec2 vBloodAngle{-33.0f, 90.0f};

    nock::Ref<TheCollider> _hitCollider;
    nock::Ref<Arrow> _hitArrow;
    nock::Ref<BodyComponent> _hitBodyCompoment;
    nock::Vec2 vVelocity;
    float vEuler = 0.0f;  // z of the last angles given in free flight
    nock::Vec2 _vPosRotation;
    float _fAngleRoration = 0.0f;

    // --- properties
    nock::Vec2 CURRENT_POS() const;
    void SetCURRENT_POS(nock::Vec2 _value);
    bool IsFireball() const { return eKindOfArrow == TheEnumManager::KIND_OF_ARROW::fireball; }
    CharacterBase* Owner() const { return _CharacterOwner.get(); }
    // The shooter's side and damage, also after a fallen shooter's object has gone.
    bool OwnerIsPlayer() const;
    bool OwnerIsEnemy() const;
    int OwnerDamage() const;

    // --- engine steps
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter2D(nock::Collider2D& _other) override;
    void onCollisionEnter2D(const nock::Collision2D& _collision) override;

    // --- launch and flight
    // Called by the shooter: the player before placing and activating a pooled arrow, the
    // enemies on a fresh copy before giving it its curve.
    virtual void Init(CharacterBase* _from);
    virtual void Explosion() {}
    virtual void HandleFireballExplosion(Fireball* _fireball);

    void AddForce(nock::Vec2 _force);
    void AddAntiForce(float _factor);
    void SetPhysicArrow(bool _withPhysic);
    void SetBezierPath(nock::Vec2 _begin, nock::Vec2 _target, float _high);
    void SetUpCanbeDamgage();
    void SetUpCanBeHitMySefl();
    // Ends the flight: an enemy's arrow is destroyed, anything else parked for reuse.
    void Destroy();
    nock::Sprite GetSprite() const;
    void ShowTrail();
    // The rotation (degrees) that points the arrow's up axis from `_tran` toward `_target`.
    float GetRotaion(const nock::Transform& _tran, nock::Vec2 _target);

    // What a contact with `_other` means; the kind tags decide.
    void ProcessPhysic(nock::GameObject& _other);

  protected:
    bool FreeFlying() const;
    void ProcessArrowContact(TheEnumManager::COLLIDER _kind, nock::GameObject& _other);
    void ProcessFireballContact(TheEnumManager::COLLIDER _kind, nock::GameObject& _other);
    void HitWeapon(Arrow* _other);
    void HitPlayerShield();
    void HitBodyPart(BodyComponent& _part);
    void FallAway();
    void StickInto(nock::GameObject& _part);
    void Bleed(nock::GameObject& _part, bool _onPlayer);
    void FlyOnCurve();
    void TurnAlongVelocity();
    // Velocity zeroed, then the impulse. Pushes during one delivery of contacts add up, and the
    // velocity they read is zero, as if the impulses only landed with the next step.
    void PushFromRest(nock::Vec2 _impulse);
    nock::Vec2 VelocityAsSeen() const;

  private:
    bool _ownerKnown = false;
    bool _ownerWasPlayer = false;
    int _ownerDamage = 0;
    std::int64_t _pushFrame = -1;  // frame of the last push made while contacts were delivered
    nock::Vec2 _pendingPush;
    // A clash belongs to one flight of each arrow: a pooled arrow that is launched again may
    // clash anew with an arrow that still remembers its earlier flight.
    std::uint32_t _launch = 0;           // counts launches (Init)
    nock::Ref<Arrow> _lastClash;         // the arrow this one clashed with since its launch ...
    std::uint32_t _lastClashLaunch = 0;  // ... and that arrow's launch at the time
    bool ClashedWith(const Arrow& _other) const;
    void RememberClash(Arrow& _other);
};
