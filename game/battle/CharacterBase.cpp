/*
 * Holds the rules fighters share: hit points, worn gear, freezing, blood and death. Hit events
 * reach each enabled fighter, and a handler acts only when the event names this one; explosions
 * are filtered by distance instead. Damage from body hits and explosions goes through DamageStep,
 * which may call the virtual Die, so code after it must cope with a dead fighter. Score and HUD
 * follow from who was hit and who shot. Ice, blood and boss rings come from pools, and a missing
 * manager or pool just skips its effect.
 */
#include "game/battle/CharacterBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/TheSoundManager.h"
#include "game/battle/Arrow.h"
#include "game/battle/Character.h"
#include "game/battle/CharacterSorting.h"
#include "game/battle/Fireball.h"
#include "game/battle/HudLayout.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/presentation/AnimationManager.h"
#include "game/battle/presentation/CharacterOutfit.h"
#include "game/battle/presentation/ItemText.h"
#include "game/battle/presentation/ShapeMarks.h"
#include "game/core/GameMath.h"
#include "game/core/TheEventManager.h"
#include "game/core/TheObjectPoolingManager.h"
#include "game/data/CharacterData.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WeaponData.h"
#include "game/data/WearableData.h"

using SOUND = TheSoundManager::SOUND;
using SCORE = TheEnumManager::SCORE;
using POOL = TheEnumManager::POOL;

namespace {

MainCode_Gameplay* Gameplay() {
    return MainCode_Gameplay::Instance.get();
}

// A hit on a hat or a shield wears it down (a boss's twice as fast); true while it still holds.
bool WearDown(int& _defense, bool _boss, SOUND _hit, SOUND _drop) {
    // With a defense of 3 an ordinary fighter's piece falls on the third hit, a boss's on the
    // second (3, 1, then -1 stored as 0). A piece that starts at 0 falls on the first.
    _defense -= _boss ? 2 : 1;
    if (_defense > 0) {
        TheSoundManager::PlaySound(_hit);
        return true;
    }
    _defense = 0;
    TheSoundManager::PlaySound(_drop);
    return false;
}

// The player shooting an enemy's hat or shield scores; the player's own pieces show on the HUD.
void AfterWornPieceHit(const CharacterBase& _fighter, SCORE _score, const Arrow* _arrow) {
    if (_fighter.IsPlayer()) {
        TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
    } else if (CharacterBase::ShotByPlayer(_arrow)) {
        if (MainCode_Gameplay* gameplay = Gameplay()) gameplay->SetScore(_score);
    }
}

}  // namespace

// --- properties

nock::Vec2 CharacterBase::CURRENT_POS() const {
    // A fighter moves by its m_tran when one is set, else by its own transform; getter and setter
    // choose the same way.
    const nock::Transform* tran = m_tran.get();
    return tran ? tran->position() : transform().position();
}

void CharacterBase::SetCURRENT_POS(nock::Vec2 _value) {
    nock::Transform* tran = m_tran.get();
    (tran ? *tran : transform()).setPosition(_value);
}

void CharacterBase::SetORIGINAL_HP(int _value) {
    iOriginal_hp = _value;
    iCurrent_Hp = _value;
}

void CharacterBase::SetCURRENT_HP(int _value) {
    iCurrent_Hp = std::max(0, _value);
}

float CharacterBase::FACTOR_HP() const {
    // A fighter set up without hit points (no catalog entry) reads as empty, not as NaN.
    if (iOriginal_hp <= 0) return 0.0f;
    // The casts avoid integer division: 45 of 60 gives 0.75, not 0.
    return static_cast<float>(iCurrent_Hp) / static_cast<float>(iOriginal_hp);
}

bool CharacterBase::IsPlayer() const {
    return DATA && DATA->IsPlayer();
}

// --- shooters

// The arrow remembers its shooter at launch, so a shot still counts after the shooter is gone.
int CharacterBase::ShooterDamage(const Arrow* _arrow) {
    return _arrow ? _arrow->OwnerDamage() : 0;
}

bool CharacterBase::ShotByPlayer(const Arrow* _arrow) {
    return _arrow && _arrow->OwnerIsPlayer();
}

bool CharacterBase::ShotByEnemy(const Arrow* _arrow) {
    return _arrow && _arrow->OwnerIsEnemy();
}

// --- engine steps

void CharacterBase::start() {
    // Until death the bodies are kinematic and the joints off, so physics does not pull the
    // animated parts about.
    SetRagdoll(false);
}

void CharacterBase::onEnable() {
    // HandleActiveSupport is virtual, so this one registration also reaches an override such as
    // Character's.
    TheEventManager::OnActivedSupport.add(this, &CharacterBase::HandleActiveSupport);
    TheEventManager::OnFireballExplosion.add(this, &CharacterBase::HandleFireballExplosion);
    TheEventManager::OnWeaponHitHat.add(this, &CharacterBase::HandleOnWeaponHitHat);
    TheEventManager::OnWeaponHitShield.add(this, &CharacterBase::HandleOnWeaponHitShield);
    TheEventManager::OnWeaponHitBody.add(this, &CharacterBase::HandleOnWeaponHitBody);
    TheEventManager::OnWeaponHitHeadshot.add(this, &CharacterBase::HandleOnWeaponHitHeadshot);
}

void CharacterBase::onDisable() {
    TheEventManager::OnActivedSupport.remove(this, &CharacterBase::HandleActiveSupport);
    TheEventManager::OnFireballExplosion.remove(this, &CharacterBase::HandleFireballExplosion);
    TheEventManager::OnWeaponHitHat.remove(this, &CharacterBase::HandleOnWeaponHitHat);
    TheEventManager::OnWeaponHitShield.remove(this, &CharacterBase::HandleOnWeaponHitShield);
    TheEventManager::OnWeaponHitBody.remove(this, &CharacterBase::HandleOnWeaponHitBody);
    TheEventManager::OnWeaponHitHeadshot.remove(this, &CharacterBase::HandleOnWeaponHitHeadshot);
    // Pending attack and thaw timers end together with the subscriptions.
    cancelInvoke();
}

void CharacterBase::SetRagdoll(bool _ragdoll) {
    for (const auto& rigi : LIST_RIGI_BODY)
        if (nock::Rigidbody2D* body = rigi.get()) body->setKinematic(!_ragdoll);
    for (const auto& hinge : LIST_HINGE_JOINT)
        if (nock::HingeJoint2D* joint = hinge.get()) joint->setEnabled(_ragdoll);
}

// --- helpers

nock::GameObject* CharacterBase::TakeFromPool(POOL _pool) const {
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance.get();
    TheObjectPoolingManager::PoolingObject* pool = pools ? pools->GetObjectPooling(_pool) : nullptr;
    return pool ? pool->GetObject() : nullptr;
}

void CharacterBase::PlayAnimation(const char* _name) {
    AnimationManager* manager = m_AnimationManager.get();
    if (AnimationManager::UnitAni* ani = manager ? manager->GetAnimation(_name) : nullptr) ani->Play();
}

void CharacterBase::SetAnimatorSpeed(float _speed) {
    AnimationManager* manager = m_AnimationManager.get();
    if (nock::Animator* animator = manager ? manager->animator() : nullptr) animator->setSpeed(_speed);
}

bool CharacterBase::PlayerShielded() const {
    if (!IsPlayer()) return false;
    const Character* player = Character::Instance.get();
    return player && player->IsShieldSuppportActived;
}

bool CharacterBase::DamageStep(const Arrow* _arrow) {
    // The unclamped result is kept for the death test: 30 points minus 50 gives -20, stored as 0,
    // and Die runs. Returns true when the hit killed. With no arrow the damage is 0.
    const int left = iCurrent_Hp - ShooterDamage(_arrow);
    SetCURRENT_HP(left);
    if (left > 0) return false;
    Die();
    return true;
}

void CharacterBase::ShowDamage(int _damage) {
    if (MainCode_Gameplay* gameplay = Gameplay()) gameplay->SetTextDamage(_damage, CURRENT_POS());
}

void CharacterBase::ScaleHealthBar() {
    if (nock::Transform* fill = m_TranHP.get()) fill->setLocalScale({FACTOR_HP(), 1.0f});
}

// --- hits

void CharacterBase::HandleOnWeaponHitBody(CharacterBase* _character, Arrow* _arrow) {
    if (_character != this) return;
    TheSoundManager::PlayHumanHitWeapon();
    // The sound above comes first, so an arrow striking a fallen or shielded body is still heard.
    if (iCurrent_Hp == 0) return;
    if (PlayerShielded()) return;
    if (!bIsAttacking) PlayAnimation("hit");
    const int damage = ShooterDamage(_arrow);
    DamageStep(_arrow);
    if (!IsPlayer()) {
        ScaleHealthBar();
        ShowDamage(damage);
        if (ShotByPlayer(_arrow)) {
            // Read after DamageStep, so the killing shot scores as a kill in place of a body hit.
            if (MainCode_Gameplay* gameplay = Gameplay())
                gameplay->SetScore(iCurrent_Hp == 0 ? SCORE::kill_enemy : SCORE::hit_body);
        } else if (ShotByEnemy(_arrow)) {
            ShowEffectBlood(kBloodAngles);
        }
        return;
    }
    ShowEffectBlood(kBloodAngles);
    TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
}

// Describes one kind of worn piece through pointers to members, so that HitWornPiece can serve
// hats and shields with the same steps. The item and defense pointers must belong to the same
// piece.
template <class Item>
struct CharacterBase::WornSlot {
    const Item* CharacterBase::*item;
    int CharacterBase::*defense;
    SOUND hit;
    SOUND drop;
    void (CharacterOutfit::*dropFromOutfit)();
    void (CharacterBase::*remove)();  // the kind's own clean-up
    SCORE score;
};

template <class Item>
void CharacterBase::HitWornPiece(const WornSlot<Item>& _slot, CharacterBase* _character, Arrow* _arrow) {
    if (_character != this || iCurrent_Hp == 0 || !(this->*_slot.item)) return;
    if (PlayerShielded()) return;
    if (!bIsAttacking) PlayAnimation("hit");
    int& defense = this->*_slot.defense;
    if (WearDown(defense, IsBoss, _slot.hit, _slot.drop)) {
        if (ItemText* text = _thisItemText.get()) text->Show(defense, *(this->*_slot.item));
    } else {
        // The outfit drops its piece before the pointer is cleared, and the kind's own clean-up
        // runs last.
        if (CharacterOutfit* outfit = m_CharacterOutfit.get()) (outfit->*_slot.dropFromOutfit)();
        this->*_slot.item = nullptr;
        (this->*_slot.remove)();
    }
    // Runs for the dropping hit as well, so that hit scores too.
    AfterWornPieceHit(*this, _slot.score, _arrow);
}

void CharacterBase::HandleOnWeaponHitShield(CharacterBase* _character, Arrow* _arrow) {
    static const WornSlot<ShieldData> kShield{.item = &CharacterBase::SHIELD,
                                              .defense = &CharacterBase::DEFENSE_SHIELD,
                                              .hit = SOUND::sfx_hit_shield,
                                              .drop = SOUND::sfx_drop_shield,
                                              .dropFromOutfit = &CharacterOutfit::DropShield,
                                              .remove = &CharacterBase::RemoveShield,
                                              .score = SCORE::hit_shield};
    HitWornPiece(kShield, _character, _arrow);
}

void CharacterBase::HandleOnWeaponHitHat(CharacterBase* _character, Arrow* _arrow) {
    static const WornSlot<HatData> kHat{.item = &CharacterBase::HAT,
                                        .defense = &CharacterBase::DEFENSE_HAT,
                                        .hit = SOUND::sfx_hit_hat,
                                        .drop = SOUND::sfx_drop_hat,
                                        .dropFromOutfit = &CharacterOutfit::DropHat,
                                        .remove = &CharacterBase::RemoveHat,
                                        .score = SCORE::hit_hat};
    HitWornPiece(kHat, _character, _arrow);
}

void CharacterBase::HandleOnWeaponHitHeadshot(CharacterBase* _character, Arrow* _arrow) {
    if (!_character || _character != this || iCurrent_Hp == 0) return;
    TheSoundManager::PlayHumanHitWeapon();
    MainCode_Gameplay* gameplay = Gameplay();
    // On an enemy, only the player's arrow earns the label and the score; the player's own death
    // by headshot shows the same label without a score.
    if (!IsPlayer() && ShotByPlayer(_arrow)) {
        if (gameplay) gameplay->ShowHeadshotLable();
        TheSoundManager::PlaySound(SOUND::sfx_headshot);
        if (gameplay) gameplay->SetScore(SCORE::headshot);
    }
    if (IsPlayer()) {
        if (gameplay) gameplay->ShowHeadshotLable();
        TheSoundManager::PlaySound(SOUND::sfx_headshot);
    }
    // A headshot kills whatever the arrow's damage. Hit points reach zero before Die, so listeners
    // to the death event already see an empty fighter.
    iCurrent_Hp = 0;
    Die();
    if (IsPlayer()) {
        ShowEffectBlood(kBloodAngles);
        TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
    }
}

void CharacterBase::HandleFireballExplosion(Fireball* _fireball) {
    if (iCurrent_Hp == 0 || !_fireball) return;
    if (PlayerShielded()) return;
    // Reaches fighters nearer than kExplosionRadius, measured to CURRENT_POS, with no regard to
    // who threw the fireball; exactly at the radius nothing happens.
    if (nock::Vec2::distance(_fireball->CURRENT_POS(), CURRENT_POS()) >= kExplosionRadius) return;
    const int damage = ShooterDamage(_fireball);
    if (_fireball->eWeapon == TheEnumManager::WEAPON::fireball_freeze) {
        // A frozen fighter takes neither damage nor a longer freeze from a second freezing
        // fireball.
        if (IsFreezeActived) return;
        // Freezing comes before the damage so that a fatal blast finds the freeze on, and the
        // ResetFreezeSupport call in Die clears it again.
        Freeze();
        DamageStep(_fireball);
        if (!IsPlayer()) {
            ShowDamage(damage);
            ScaleHealthBar();
        } else {
            TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
        }
        stopAllCoroutines();
        // If the blast killed, Die has already thawed the fighter, and this timer finds
        // IsFreezeActived false and does nothing.
        invoke("ResetFreezeSupport", kFreezeFireballTime, [this] { ResetFreezeSupport(); });
        return;
    }
    ShowEffectBlood(kBloodAngles);
    TheSoundManager::PlayHumanHitWeapon();
    PlayAnimation("hit");
    DamageStep(_fireball);
    if (!IsPlayer()) {
        ShowDamage(damage);
        ScaleHealthBar();
    } else {
        TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
    }
}

// --- freeze

void CharacterBase::Freeze() {
    IsFreezeActived = true;
    // Speed 0 holds the current pose; ResetFreezeSupport sets it back to 1.
    SetAnimatorSpeed(0.0f);
    // Drops an older thaw timer, which would otherwise end the new freeze early.
    cancelInvoke("ResetFreezeSupport");
    if (nock::GameObject* ice = TakeFromPool(POOL::effect_freeze)) {
        objFreeze = ice;
        if (auto* look = ice->getComponent<nock::SpriteRenderer>())
            look->setSortingOrder(iSortingBand + CharacterSorting::kIceInBand);
        ice->setActive(true);
        ice->transform().setPosition(GetFreezePos());
        const nock::Transform* tran = m_tran.get();
        // Copying the scale makes the ice grow with the fighter, boss enlargement included.
        ice->transform().setLocalScale(tran ? tran->localScale() : transform().localScale());
    }
}

void CharacterBase::HandleActiveSupport(TheEnumManager::SUPPORT _support) {
    if (_support != TheEnumManager::SUPPORT::freeze || iCurrent_Hp == 0 || IsFreezeActived) return;
    Freeze();
    // An enemy's running attack ends here.
    stopAllCoroutines();
    const TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    const TheWeaponManager::Support* support = catalog ? catalog->GetSupport(_support) : nullptr;
    // Without a catalog entry the duration is 0, so the thaw follows almost at once instead of
    // never.
    const float duration = support ? support->_supportData.fProccessTime : 0.0f;
    invoke("ResetFreezeSupport", duration, [this] { ResetFreezeSupport(); });
}

void CharacterBase::ResetFreezeSupport() {
    // Both the timer and Die call this; whichever comes second stops here, so the ice breaks once.
    if (!IsFreezeActived) return;
    IsFreezeActived = false;
    if (m_AnimationManager) SetAnimatorSpeed(1.0f);
    if (nock::GameObject* ice = objFreeze.get()) {
        ice->transform().setParent(nullptr);
        ice->setActive(false);
    }
    if (nock::GameObject* thaw = TakeFromPool(POOL::effect_freeze_break)) {
        thaw->transform().setPosition(CURRENT_POS());
        thaw->setActive(true);
    }
    TheSoundManager::PlaySound(SOUND::sfx_ice_break);
}

// --- looks

void CharacterBase::ShowEffectBlood(nock::Vec2 _direction) {
    // Attaches the pooled spray to the body, at its origin. The turn comes from both angles: (-30,
    // 90) gives 30 degrees, up to the right, and (-30, -90) gives 150, up to the left.
    nock::GameObject* blood = TakeFromPool(POOL::effect_blood);
    if (!blood) return;
    objEffectBlood = blood;
    tranEffectBlood = &blood->transform();
    nock::Transform& tran = blood->transform();
    if (nock::Transform* body = m_tranBody.get()) tran.setParent(body, false);
    tran.setLocalPosition({});
    // The spray bursts toward +x: a y of 90 keeps it so and -90 turns it to the left, while x
    // tilts it upwards on either side (the projectiles' blood reads the angles the same way).
    tran.setRotation(_direction.y >= 0.0f ? -_direction.x : 180.0f + _direction.x);
    blood->setActive(true);
    const float scale = IsBoss ? 1.5f : 1.0f;
    // Set on each use because a pooled spray may still carry the scale of its last one.
    tran.setLocalScale({scale, scale});
}

void CharacterBase::SetEffectBoss() {
    if (nock::GameObject* ring = TakeFromPool(POOL::eff_boss)) {
        if (nock::Transform* anchor = tranFreezePos.get()) ring->transform().setParent(anchor, false);
        ring->transform().setLocalPosition({});
        ring->setActive(true);
        objEffectBoss = ring;
    }
    nock::Transform* tran = m_tran.get();
    (tran ? *tran : transform()).setLocalScale({kBossScale, kBossScale});
}

namespace {
// The world box of every picture under `_object`; empty when there is none.
nock::Rect PicturesOf(const nock::GameObject* _object) {
    nock::Rect box;
    if (!_object || !_object->activeInHierarchy()) return box;
    for (const nock::SpriteRenderer* picture : _object->getComponentsInChildren<nock::SpriteRenderer>())
        box = nock::Rect::unite(box, picture->worldBounds());
    return box;
}
}  // namespace

void CharacterBase::MeasureHudMarks() {
    _hudMarks = {};
    // Only a boss, half as tall again, reaches that high from the enemies' areas.
    if (!IsBoss) return;
    const nock::Transform* fill = m_TranHP.get();
    // The fill's parent holds the whole bar; a fill without a parent is measured alone.
    const nock::Transform* bar = fill && fill->parent() ? fill->parent() : fill;
    const nock::Rect marks =
        nock::Rect::unite(PicturesOf(bar ? &bar->gameObject() : nullptr), PicturesOf(objEffectBoss.get()));
    if (marks.empty()) return;
    const nock::Vec2 feet = CURRENT_POS();
    // Stored relative to the feet, so KeptUnderHud can test any position without measuring again.
    // Feet at y = 2 and marks starting at y = 5 store 3.
    _hudMarks = {marks.x - feet.x, marks.y - feet.y, marks.w, marks.h};
}

nock::Vec2 CharacterBase::KeptUnderHud(nock::Vec2 _feet) const {
    if (_hudMarks.empty()) return _feet;
    const float left = _feet.x + _hudMarks.x;
    const float ceiling = HudLayout::CeilingOver(left, left + _hudMarks.w) - kHudMargin;
    // Here bottom() serves as the height of the marks' upper edge. Feet at 1, an edge 3 above them
    // and a ceiling of 3.5 give 0.5, so the feet move down to 0.5.
    const float over = _feet.y + _hudMarks.bottom() - ceiling;
    return over > 0.0f ? nock::Vec2{_feet.x, _feet.y - over} : _feet;
}

nock::Vec2 CharacterBase::GetStartingPos() {
    return GameMath::HIDING_POS;
}

nock::Vec2 CharacterBase::GetFreezePos() {
    const nock::Transform* anchor = tranFreezePos.get();
    return anchor ? anchor->position() : CURRENT_POS();
}

float CharacterBase::GetRotation(const nock::Transform& _tran, nock::Vec2 _target) {
    // A target level with or to the left of the fighter keeps the last direction, so the aim does
    // not flip over. An offset of (1, 1) reads as 45 degrees.
    if (_target.x > CURRENT_POS().x) _pos = _target - _tran.position();
    return std::atan2(_pos.y, _pos.x) * GameMath::RAD_TO_DEG;
}

// --- death

void CharacterBase::Die() {
    // Stops pending attacks and thaw timers before anything else, so none fires on the fallen
    // fighter.
    cancelInvoke();
    stopAllCoroutines();
    if (AnimationManager* manager = m_AnimationManager.get()) manager->Active(false);
    if (nock::Transform* fill = m_TranHP.get()) {
        if (nock::Transform* bar = fill->parent()) bar->gameObject().setActive(false);
    }
    ResetFreezeSupport();
    // Must precede the event: BodyComponent answers a death by pushing the head, and a kinematic
    // body ignores forces.
    SetRagdoll(true);
    TheEventManager::PostEnemy_OnCharacterDie(this);
    if (CharacterOutfit* outfit = m_CharacterOutfit.get()) {
        outfit->DropHat();
        outfit->DropShield();
        outfit->DropWeapon();
    }
    // Destruction is delayed, so a hit handler that resumes after DamageStep still has its
    // fighter.
    engine().destroy(&gameObject(), kDestroyDelay);
}

// --- enemies' shared set-up

void CharacterBase::InitEnemyStats(const WeaponData* _weapon) {
    nock::Random& rng = random();
    WEAPON = _weapon;
    HAT = DATA ? DATA->GetHat(rng) : nullptr;
    SHIELD = DATA ? DATA->GetShield(rng) : nullptr;
    DEFENSE_HAT = HAT ? HAT->iConfig_Headshot : 0;
    DEFENSE_SHIELD = SHIELD ? SHIELD->iConfig_BaseDefense : 0;
    if (DATA) SetORIGINAL_HP(IsBoss ? DATA->BASE_HP_BOSS() : DATA->BASE_HP());
    // The order counts: the ring and the enlargement must be in place before MeasureHudMarks
    // measures, and its result is what KeptUnderHud uses to lower a boss.
    if (IsBoss) SetEffectBoss();
    MeasureHudMarks();
    SetCURRENT_POS(KeptUnderHud(CURRENT_POS()));
    // Despite its name this is the pause between attacks in StartAttacking, so a larger value
    // attacks less often.
    ATTACK_SPEED = DATA ? DATA->GetAttackSpeed() : 0.0f;
    ShapeMarks::Attach(*this, CharacterSorting::kOverFighters + 30);
}

void CharacterBase::StartAttacking() {
    // Calling again restarts the rhythm instead of running two. With ATTACK_SPEED 2 the attacks
    // come 3, 5 and 7 seconds after the call, and so on; InitEnemyStats must have set the value
    // first.
    cancelInvoke("Attack");
    invokeRepeating("Attack", 3.0f, ATTACK_SPEED, [this] { Attack(); });
}
