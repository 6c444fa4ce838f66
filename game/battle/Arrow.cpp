#include "game/battle/Arrow.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "game/audio/TheSoundManager.h"
#include "game/battle/ArrowDetail.h"
#include "game/battle/BodyComponent.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterSorting.h"
#include "game/battle/Fireball.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheCollider.h"
#include "game/core/GameMath.h"
#include "game/core/TheEventManager.h"
#include "game/core/TheObjectPoolingManager.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WeaponData.h"

using nock::Vec2;
using COLLIDER = TheEnumManager::COLLIDER;
using SOUND = TheSoundManager::SOUND;

namespace {

void Score(TheEnumManager::SCORE _score) {
    if (MainCode_Gameplay* main = MainCode_Gameplay::Instance.get()) main->SetScore(_score);
}

nock::GameObject* TakeFromPool(TheEnumManager::POOL _kind) {
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance.get();
    TheObjectPoolingManager::PoolingObject* pool = pools ? pools->GetObjectPooling(_kind) : nullptr;
    return pool ? pool->GetObject() : nullptr;
}

// The blood effect sprays toward +x; Euler y = 90 keeps it so, -90 turns it to the left, and
// x tilts it upwards by the same amount on either side.
float BloodRotation(Vec2 _euler) {
    return _euler.y >= 0.0f ? -_euler.x : 180.0f + _euler.x;
}

// A stuck arrow draws in the band of the fighter it hit, just behind that fighter's limbs.
int StuckOrder(nock::GameObject& _part) {
    const BodyComponent* part = _part.getComponent<BodyComponent>();
    const CharacterBase* fighter = part ? part->m_CharacterOwer.get() : nullptr;
    return (fighter ? fighter->iSortingBand : CharacterSorting::kFirstBand) + CharacterSorting::kStuckInBand;
}

// While contacts are being handed out, an impulse only lands with the next physics step, so a
// second push in the same batch sees the velocity as zero. Counting how deep the arrows' contact
// steps are nested tells the two situations apart (a launch from a routine lands in the very next
// step). One count per engine, kept as its service.
struct ArrowContactDepth {
    int depth = 0;
};

ArrowContactDepth& ContactDepth(nock::Engine& _engine) {
    if (ArrowContactDepth* d = _engine.service<ArrowContactDepth>()) return *d;
    return _engine.setService(std::make_unique<ArrowContactDepth>());
}

// Counts one arrow contact step for as long as it runs.
class InContact {
  public:
    explicit InContact(nock::Engine& _engine) : _depth(ContactDepth(_engine)) { ++_depth.depth; }
    ~InContact() { --_depth.depth; }
    InContact(const InContact&) = delete;
    InContact& operator=(const InContact&) = delete;

  private:
    ArrowContactDepth& _depth;
};

}  // namespace

Vec2 Arrow::CURRENT_POS() const {
    return _thisTran ? _thisTran->position() : Vec2{};
}

void Arrow::SetCURRENT_POS(Vec2 _value) {
    if (_thisTran) _thisTran->setPosition(_value);
}

bool Arrow::OwnerIsPlayer() const {
    if (const CharacterBase* owner = _CharacterOwner.get()) return owner->IsPlayer();
    return _ownerKnown && _ownerWasPlayer;
}

bool Arrow::OwnerIsEnemy() const {
    if (const CharacterBase* owner = _CharacterOwner.get()) return !owner->IsPlayer();
    return _ownerKnown && !_ownerWasPlayer;
}

int Arrow::OwnerDamage() const {
    if (const CharacterBase* owner = _CharacterOwner.get()) return owner->DAMAGE;
    return _ownerDamage;
}

bool Arrow::FreeFlying() const {
    const nock::Rigidbody2D* rb = _thisRigi.get();
    return rb && rb->bodyType() == nock::RigidbodyType2D::Dynamic;
}

// ---------------------------------------------------------------- engine steps

void Arrow::awake() {
    _thisGameobject = &gameObject();
    _thisTran = &transform();
    _thisRigi = gameObject().getComponent<nock::Rigidbody2D>();
    _thisSpriteRenderder = gameObject().getComponent<nock::SpriteRenderer>();
    _thisCollider2D = gameObject().getComponent<nock::Collider2D>();
    _thisCollider = gameObject().getComponent<TheCollider>();
    if (nock::Transform* trail = transform().child(0))
        _thisTrailRenderder = trail->gameObject().getComponent<nock::TrailRenderer>();
    if (const TheWeaponManager* catalog = TheWeaponManager::Instance.get())
        DATA = catalog->GetWeapon(eWeapon);
}

void Arrow::onEnable() {
    invoke("ShowTrail", kTrailDelay, [this] { ShowTrail(); });
    TheEventManager::OnFireballExplosion.add(this, &Arrow::HandleFireballExplosion);
}

void Arrow::onDisable() {
    // A reused arrow must not draw a streak from its parking place.
    if (nock::TrailRenderer* trail = _thisTrailRenderder.get()) trail->setTime(0.0f);
    TheEventManager::OnFireballExplosion.remove(this, &Arrow::HandleFireballExplosion);
}

void Arrow::update() {
    const Vec2 pos = CURRENT_POS();
    if (pos.x > kFieldRight || pos.y < kFieldBottom || pos.x < kFieldLeft) {
        Destroy();
        if (!gameObject().activeInHierarchy() || gameObject().isDestroyPending()) return;
    }
    if (!FreeFlying()) {
        FlyOnCurve();
    } else if (bAllowRotation && !IsFireball()) {
        TurnAlongVelocity();
    }
}

void Arrow::FlyOnCurve() {
    if (time().timeScale() == 0.0f) return;
    fTimeBezier += time().deltaTime() * fSpeedBezier;
    vCurrenPos = _thisBezierPath.GetBezier(vBeginPos, vTargetPos, fBezierHigh, fTimeBezier);
    // Points from where it was to where it goes.
    if (!IsFireball()) _thisTran->setRotation(GetRotaion(*_thisTran, vCurrenPos));
    SetCURRENT_POS(vCurrenPos);
}

void Arrow::TurnAlongVelocity() {
    vVelocity = _thisRigi->velocity();
    if (vVelocity.x == 0.0f && vVelocity.y == 0.0f) return;  // no direction to point along
    vEuler = std::atan2(vVelocity.y, vVelocity.x) * GameMath::RAD_TO_DEG - 90.0f;
    _thisTran->setRotation(vEuler);
}

void Arrow::onTriggerEnter2D(nock::Collider2D& _other) {
    InContact contact(engine());
    ProcessPhysic(_other.gameObject());
}

void Arrow::onCollisionEnter2D(const nock::Collision2D& _collision) {
    if (!_collision.gameObject) return;
    InContact contact(engine());
    ProcessPhysic(*_collision.gameObject);
}

// ---------------------------------------------------------------- launch

void Arrow::Init(CharacterBase* _from) {
    cancelInvoke();
    stopAllCoroutines();
    bAllowRotation = true;
    gameObject().setLayer(kLaunchLayer);
    TheEventManager::PostEvent_OnNewArrow(this);
    if (!IsFireball()) invoke("Destroy", kLifeTime, [this] { Destroy(); });
    bCanBeHitMysefl = false;
    bCanCauseDamage = true;
    invoke("SetUpCanbeDamgage", kCanBeDamageDelay, [this] { SetUpCanbeDamgage(); });
    invoke("SetUpCanBeHitMySefl", kOwnShieldGrace, [this] { SetUpCanBeHitMySefl(); });
    _CharacterOwner = _from;
    // Remembered, so the arrow still knows its side once a fallen shooter's object is gone.
    _ownerKnown = _from != nullptr;
    _ownerWasPlayer = _from && _from->IsPlayer();
    _ownerDamage = _from ? _from->DAMAGE : 0;
    // One shooter's shots pass each other by, so the physics need not even make their contacts.
    if (nock::Collider2D* c = _thisCollider2D.get()) c->setPassGroup(_from);
    _pushFrame = -1;
    ++_launch;
    _lastClash.reset();
    if (_from && !_from->IsPlayer()) {
        fTimeBezier = 0.0f;
        SetPhysicArrow(false);
    } else if (_from) {
        SetPhysicArrow(true);
    }
}

void Arrow::SetBezierPath(Vec2 _begin, Vec2 _target, float _high) {
    vBeginPos = _begin;
    vTargetPos = _target;
    const float d = Vec2::distance(_begin, _target);
    fBezierHigh = d / _high;
    if (!DATA) {
        nock::logLine("DATA=null");
        return;
    }
    fSpeedBezier = DATA->GetSpeed(d);
}

void Arrow::SetUpCanbeDamgage() {
    gameObject().setLayer(kFlightLayer);
}

void Arrow::SetUpCanBeHitMySefl() {
    bCanBeHitMysefl = true;
}

void Arrow::ShowTrail() {
    if (nock::TrailRenderer* trail = _thisTrailRenderder.get()) trail->setTime(kTrailTime);
}

nock::Sprite Arrow::GetSprite() const {
    const nock::SpriteRenderer* r = _thisSpriteRenderder.get();
    return r ? r->sprite() : nullptr;
}

float Arrow::GetRotaion(const nock::Transform& _tran, Vec2 _target) {
    _vPosRotation = _target - _tran.position();
    _fAngleRoration = std::atan2(_vPosRotation.y, _vPosRotation.x) * GameMath::RAD_TO_DEG - 90.0f;
    return _fAngleRoration;
}

// ---------------------------------------------------------------- forces

void Arrow::SetPhysicArrow(bool _withPhysic) {
    // Switching a collider remakes its fixtures, so only on a real change.
    if (nock::Collider2D* c = _thisCollider2D.get(); c && c->isTrigger() == _withPhysic)
        c->setTrigger(!_withPhysic);
    if (nock::Rigidbody2D* rb = _thisRigi.get(); rb && rb->isKinematic() == _withPhysic)
        rb->setKinematic(!_withPhysic);
}

Vec2 Arrow::VelocityAsSeen() const {
    if (_pushFrame == time().frameCount()) return {};
    return _thisRigi->velocity();
}

void Arrow::PushFromRest(Vec2 _impulse) {
    nock::Rigidbody2D* rb = _thisRigi.get();
    const std::int64_t frame = time().frameCount();
    if (ContactDepth(engine()).depth > 0) {
        if (_pushFrame != frame) _pendingPush = {};
        _pushFrame = frame;
        _pendingPush += _impulse;
        _impulse = _pendingPush;
    } else {
        _pushFrame = -1;
    }
    rb->setVelocity({});
    rb->addForce(_impulse, nock::ForceMode2D::Impulse);
}

void Arrow::AddForce(Vec2 _force) {
    if (IsFireball() || !FreeFlying()) return;
    PushFromRest(_force);
}

void Arrow::AddAntiForce(float _factor) {
    if (IsFireball() || !FreeFlying()) return;
    const Vec2 v = VelocityAsSeen();
    PushFromRest(v * -_factor);
}

void Arrow::HandleFireballExplosion(Fireball*) {
    // Every explosion, wherever it is, knocks back every free-flying arrow.
    if (!IsFireball()) AddAntiForce(0.2f);
}

// ---------------------------------------------------------------- end of flight

void Arrow::Destroy() {
    TheEventManager::PostEvent_OnDestroyArrow(this);
    if (!_thisGameobject) return;
    // Enemy arrows are spawned copies; everything else goes back to be reused.
    if (OwnerIsEnemy() && !IsFireball()) {
        engine().destroy(_thisGameobject);
        return;
    }
    SetCURRENT_POS(vHidingPos);
    _thisGameobject->setActive(false);
}

// ---------------------------------------------------------------- contacts

void Arrow::ProcessPhysic(nock::GameObject& _other) {
    if (!bCanCauseDamage) return;
    // An ended projectile hears nothing more of the contacts of its last step.
    if (!gameObject().activeInHierarchy() || gameObject().isDestroyPending()) return;
    TheCollider* tag = _other.getComponent<TheCollider>();
    _hitCollider = tag;
    if (!tag) return;
    if (IsFireball()) {
        ProcessFireballContact(tag->eCollider, _other);
    } else {
        ProcessArrowContact(tag->eCollider, _other);
    }
}

void Arrow::ProcessArrowContact(COLLIDER _kind, nock::GameObject& _other) {
    switch (_kind) {
        case COLLIDER::is_body:
            bCanCauseDamage = false;  // an arrow hurts at most once
            if (BodyComponent* part = _other.getComponent<BodyComponent>()) HitBodyPart(*part);
            break;
        case COLLIDER::is_weapon:
            HitWeapon(_other.getComponent<Arrow>());
            break;
        case COLLIDER::is_enemy_ground:
            TheSoundManager::PlaySound(SOUND::sfx_hit_enemy_ground);
            FallAway();
            break;
        case COLLIDER::is_player_shield:
            HitPlayerShield();
            break;
        case COLLIDER::is_ground:
            Destroy();
            break;
        case COLLIDER::is_drop_item:
            break;
    }
}

void Arrow::HitWeapon(Arrow* _other) {
    _hitArrow = _other;
    if (!_other) return;
    // Shots of one shooter pass each other by; even a gone shooter is told apart by address.
    if (_other->_CharacterOwner.rawPointer() == _CharacterOwner.rawPointer()) return;
    // One clash per pair. The other arrow hears the same contact (unless this one's switch to a
    // solid collider cut its delivery short), and that switch while they overlap begins the
    // contact again on the next step; so whichever hears it first settles it for both.
    if (ClashedWith(*_other)) return;
    RememberClash(*_other);
    SetPhysicArrow(true);
    AddAntiForce(1.0f);
    const bool otherIsArrow = !_other->IsFireball();
    if (otherIsArrow) {
        _other->RememberClash(*this);
        _other->SetPhysicArrow(true);
        _other->AddAntiForce(1.0f);
    }
    TheSoundManager::PlaySound(SOUND::sfx_weapon_hit_weapon);
    // The player's arrow scores when it meets an enemy's, whichever of the two heard it first.
    const bool playerOnEnemy = OwnerIsPlayer() && _other->OwnerIsEnemy();
    const bool enemyOnPlayer = otherIsArrow && OwnerIsEnemy() && _other->OwnerIsPlayer();
    if (playerOnEnemy || enemyOnPlayer) {
        Score(TheEnumManager::SCORE::hit_weapon);
        TheEventManager::OnArrowClash.post(playerOnEnemy ? this : _other);
    }
}

bool Arrow::ClashedWith(const Arrow& _other) const {
    return _lastClash.get() == &_other && _lastClashLaunch == _other._launch;
}

void Arrow::RememberClash(Arrow& _other) {
    _lastClash = &_other;
    _lastClashLaunch = _other._launch;
}

void Arrow::HitPlayerShield() {
    // The player's own arrow passes through the player's shield for its first half second.
    const bool bounce = OwnerIsEnemy() || (OwnerIsPlayer() && bCanBeHitMysefl);
    if (!bounce) return;
    TheSoundManager::PlaySound(SOUND::sfx_weapon_hit_ground);
    SetPhysicArrow(true);
    AddForce(_thisTran->up() * -random().range(10.0f, 20.0f));
}

void Arrow::FallAway() {
    SetPhysicArrow(true);
    AddAntiForce(0.2f);
    bAllowRotation = false;
}

void Arrow::HitBodyPart(BodyComponent& _part) {
    _hitBodyCompoment = &_part;
    CharacterBase* fighter = _part.m_CharacterOwer.get();
    if (!fighter) return;
    if (_part.IsHead && fighter->HAT) {
        FallAway();
        TheEventManager::PostEnemy_OnWeaponHitHat(fighter, this);
        return;
    }
    if (!_part.IsHead && fighter->SHIELD) {
        FallAway();
        TheEventManager::PostEnemy_OnWeaponHitShield(fighter, this);
        return;
    }
    StickInto(_part.gameObject());
    Bleed(_part.gameObject(), fighter->IsPlayer());
    if (!fighter->isDie()) {
        // A boss cannot be killed by one arrow in the head.
        if (_part.IsHead && !fighter->IsBoss) {
            TheEventManager::PostEnemy_OnWeaponHitHeadshot(fighter, this);
        } else {
            TheEventManager::PostEnemy_OnWeaponHitBody(fighter, this);
        }
    }
    Destroy();
}

void Arrow::StickInto(nock::GameObject& _part) {
    nock::GameObject* detail = TakeFromPool(TheEnumManager::POOL::arrow_detail);
    objEffectDetail = detail;
    if (!detail) return;
    nock::Transform& t = detail->transform();
    t.setPosition(_thisTran->position());
    t.setLocalScale(_thisTran->localScale());
    t.setRotation(_thisTran->rotation());
    t.setParent(&_part.transform(), true);
    if (ArrowDetail* look = detail->getComponent<ArrowDetail>()) {
        look->SetSprite(GetSprite());
        look->SetOrderLayer(StuckOrder(_part));
    }
    detail->setActive(true);
}

void Arrow::Bleed(nock::GameObject& _part, bool _onPlayer) {
    nock::GameObject* blood = TakeFromPool(TheEnumManager::POOL::effect_blood);
    objEffectBlood = blood;
    if (!blood) return;
    nock::Transform& t = blood->transform();
    t.setParent(&_part.transform(), false);
    t.setLocalPosition({});
    t.setLocalScale({1.0f, 1.0f});
    blood->setActive(true);
    vBloodAngle.y = _onPlayer ? -90.0f : 90.0f;
    t.setRotation(BloodRotation(vBloodAngle));
}

void Arrow::ProcessFireballContact(COLLIDER _kind, nock::GameObject& _other) {
    if (_kind != COLLIDER::is_weapon) {
        Explosion();
        return;
    }
    Arrow* other = _other.getComponent<Arrow>();
    _hitArrow = other;
    if (!other || other->IsFireball()) return;
    if (other->OwnerIsPlayer()) {
        Score(TheEnumManager::SCORE::hit_fireball);
        TheEventManager::OnArrowClash.post(other);
    }
    other->Destroy();
    Explosion();
}
