/*
 * Drives the archer from its entrance to its fall. Start-up rolls the gear, derives damage and hit
 * points from it and fills the arrow pool; update then walks the archer in, aims and builds up the
 * charge. A release goes through HandleOnPlayerShot, which locks further shots and schedules
 * Attack, and Attack starts one IeShot coroutine per arrow. eStatusSpecical, shared by the charge,
 * the supports and Attack, decides how many arrows leave, while bAllowShot gates the release.
 */
#include "game/battle/Character.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "game/audio/TheSoundManager.h"
#include "game/battle/Arrow.h"
#include "game/battle/CharacterMath.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/PlayerInput.h"
#include "game/battle/presentation/AnimationManager.h"
#include "game/battle/presentation/CharacterOutfit.h"
#include "game/battle/presentation/ItemText.h"
#include "game/core/GameMath.h"
#include "game/core/TheEventManager.h"
#include "game/core/TheObjectPoolingManager.h"
#include "game/data/CharacterData.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WeaponData.h"
#include "game/data/WearableData.h"

using SUPPORT = TheEnumManager::SUPPORT;

namespace {

// "trunc(a x b / 100)" of the stat rules: the product over 100.0, cut toward zero.
int PercentOf(int _a, int _b) {
    // The product is formed in 64 bits so that large stats cannot overflow, and the clamp comes
    // before the cast because converting an out-of-range double to int is undefined. For 15 and 33
    // the product 495 gives 4.95, which becomes 4.
    const double value = static_cast<double>(std::int64_t{_a} * _b) / 100.0;
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

void Character::SetPlayerInput(PlayerInput* _input, nock::Component& _owner) {
    m_PlayerInput = _input;
    _inputOwner = &_owner;
}

PlayerInput* Character::Input() const {
    // A record whose owner is gone reads as null here, so callers must test the result rather than
    // touch m_PlayerInput directly.
    return _inputOwner ? m_PlayerInput : nullptr;
}

float Character::SupportTime(SUPPORT _support) {
    const TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    const TheWeaponManager::Support* support = catalog ? catalog->GetSupport(_support) : nullptr;
    return support ? support->_supportData.fProccessTime : 0.0f;
}

// --- engine steps

void Character::awake() {
    // A continue after a loss brings a new archer while the fallen one is still in the scene.
    if (Character* current = Instance.get();
        current && (current->isDie() || current->gameObject().isDestroyPending()))
        Instance.release(*current);
    Instance.claim(*this);
    bAllowShot = true;
}

void Character::start() {
    CharacterBase::start();
    Init();
    if (nock::GameObject* charge = objEffectSuperArrow.get()) charge->setActive(false);
    SetCURRENT_POS(GameMath::MAIN_CHARACTER_POS - nock::Vec2{kWalkInFrom, 0.0f});
    if (MainCode_Gameplay* gameplay = MainCode_Gameplay::Instance.get())
        SetPlayerInput(&gameplay->m_PlayerInput, *gameplay);
    TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
}

void Character::onEnable() {
    CharacterBase::onEnable();
    TheEventManager::OnPlayerShot.add(this, &Character::HandleOnPlayerShot);
}

void Character::onDisable() {
    CharacterBase::onDisable();
    Instance.release(*this);
    TheEventManager::OnPlayerShot.remove(this, &Character::HandleOnPlayerShot);
}

// --- set-up

void Character::Init() {
    if (ItemText* text = _thisItemText.get()) text->Hide();
    nock::Random& rng = random();
    WEAPON = DATA ? DATA->GetWeapon(rng) : nullptr;
    HAT = DATA ? DATA->GetHat(rng) : nullptr;
    SHIELD = DATA ? DATA->GetShield(rng) : nullptr;
    ARMOR = DATA ? DATA->GetArrmor() : nullptr;

    DAMAGE = WEAPON ? WEAPON->DAMAGE_FOR_CHARACTER() : 0;
    if (ARMOR) DAMAGE += PercentOf(ARMOR->iConfig_DamageExtral, DAMAGE);
    DEFENSE_HAT = HAT ? HAT->iConfig_Headshot : 0;
    DEFENSE_SHIELD = SHIELD ? SHIELD->iConfig_BaseDefense : 0;
    DEFENSE_HP_ARMMOR = 0;
    if (ARMOR) {
        DEFENSE_HP_ARMMOR = ARMOR->iConfig_HP;
        // The shield boosts the armour's points, not the archer's: 200 with 10 percent extra
        // becomes 220, and without armour the bonus is lost.
        if (SHIELD) DEFENSE_HP_ARMMOR += PercentOf(SHIELD->iConfig_HpArmorExtral, DEFENSE_HP_ARMMOR);
    }
    int hp = DATA ? DATA->BASE_HP() : 0;
    // The hat's percentage is taken before the armour is added, so it raises base hit points only:
    // base 100, hat 10 percent and armour 50 give 160, not 165.
    if (HAT) hp += PercentOf(HAT->iConfig_HpExtral, hp);
    if (ARMOR) hp += DEFENSE_HP_ARMMOR;
    SetORIGINAL_HP(hp);

    if (CharacterOutfit* outfit = m_CharacterOutfit.get()) outfit->Init();
    if (!WEAPON) return;
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance.get();
    const nock::Template* arrow = engine().resources().findTemplate(WEAPON->objPrefab);
    if (!arrow) nock::logLine("Character: no arrow template " + WEAPON->objPrefab);
    if (pools && arrow)
        pools->CreateNewItemPool(TheEnumManager::POOL::main_character_weapon, *arrow, kArrowPoolSize);
}

// --- each frame

void Character::update() {
    if (IsFreezeActived || isDie()) return;
    if (!bIntroMovingCompleted) WalkIn();
    PlayerInput* input = Input();
    if (!input) return;
    if (input->isTouching) {
        if (nock::Transform* body = m_tranBody.get()) body->setRotation(GetRotation(*body, input->vInputUp));
    }
    // Only a normal bow charges; a running five-arrow support is left alone, and once charged the
    // test fails, so the effect is switched on once per charge.
    if (input->fTouchingTime > kChargeTime && eStatusSpecical == STATUS_SPECICAL::_normal) {
        eStatusSpecical = STATUS_SPECICAL::_supper;
        if (nock::GameObject* charge = objEffectSuperArrow.get()) charge->setActive(true);
    }
}

void Character::WalkIn() {
    const nock::Vec2 post = GameMath::MAIN_CHARACTER_POS;
    // The exact comparison relies on MoveTowards landing on the post itself instead of stepping
    // past it. Five units at 0.1 a step take about 50 updates, and the update after arrival opens
    // shooting.
    if (CURRENT_POS().x == post.x) {
        bAllowShot = true;
        bIntroMovingCompleted = true;
        SetAnimatorFloat("speed", 0.0f);
        return;
    }
    bAllowShot = false;
    SetCURRENT_POS(CharacterMath::MoveTowards(CURRENT_POS(), post, kWalkStep));
    SetAnimatorFloat("speed", 1.0f);
}

void Character::SetAnimatorFloat(const char* _name, float _value) {
    AnimationManager* manager = m_AnimationManager.get();
    if (nock::Animator* animator = manager ? manager->animator() : nullptr) animator->setFloat(_name, _value);
}

// --- shooting

void Character::HandleOnPlayerShot() {
    if (IsFreezeActived || isDie() || !bAllowShot) return;
    // The timers below start together and their order matters: Attack at 0.1 s still sees the
    // charged state, ResetNormalShot clears it at 0.2 s, and the next release counts from 0.3 s.
    bAllowShot = false;
    if (eStatusSpecical == STATUS_SPECICAL::_supper)
        invoke("ResetNormalShot", kChargeReset, [this] { ResetNormalShot(); });
    invoke("ResetShotState", kShotCooldown, [this] { ResetShotState(); });
    if (m_AnimationManager) PlayAnimation("throw");
    invoke("Attack", kAttackDelay, [this] { Attack(); });
}

void Character::Attack() {
    PlayerInput* input = Input();
    if (!input) return;
    // Direction and force are read now, 0.1 s after the release, and handed to the coroutines by
    // value, so later input does not bend arrows already under way.
    vShottingDirection = input->GetShottingDirection();
    fShottingForce = input->GetShottingForece();
    const nock::Vec2 d = vShottingDirection;
    const float f = fShottingForce;
    switch (eStatusSpecical) {
        case STATUS_SPECICAL::_normal:
            startCoroutine(IeShot(_wait1, d * f));
            break;
        // The lift is added before scaling, so the fan widens with the force: direction (1, 0) and
        // force 10 give vertical parts of -2, -1, 0, 1 and 2.
        case STATUS_SPECICAL::_5arrows:
            for (float lift : {-0.2f, -0.1f, 0.0f, 0.1f, 0.2f})
                startCoroutine(IeShot(_wait1, (d + nock::Vec2{0.0f, lift}) * f));
            break;
        case STATUS_SPECICAL::_supper:
            startCoroutine(IeShot(_wait1, d * f));
            startCoroutine(IeShot(_wait1, (d + nock::Vec2{0.0f, 0.1f}) * f));
            break;
    }
}

// Takes one pooled arrow after the short wait and launches it from the attack point, or from the
// archer's own transform if there is none. If the pool yields no arrow, the shot is dropped
// without a sound.
nock::Routine Character::IeShot(nock::WaitForSeconds _wait, nock::Vec2 _force) {
    co_await _wait;
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance.get();
    TheObjectPoolingManager::PoolingObject* pool =
        pools ? pools->GetObjectPooling(TheEnumManager::POOL::main_character_weapon) : nullptr;
    nock::GameObject* arrowObject = pool ? pool->GetObject() : nullptr;
    Arrow* arrow = arrowObject ? arrowObject->getComponent<Arrow>() : nullptr;
    if (!arrow) co_return;
    _arrow = arrowObject;
    _myArrow = arrow;
    // Init receives the shooter before the arrow is launched and can hit anything.
    arrow->Init(this);
    const nock::Transform* point = m_tranAttackPoint.get();
    const nock::Transform& from = point ? *point : transform();
    _eulerAngle = from.rotation() - 90.0f;
    arrowObject->transform().setRotation(_eulerAngle);
    arrowObject->transform().setPosition(from.position());
    arrowObject->setActive(true);
    arrow->AddForce(_force);
    TheSoundManager::PlaySound(TheSoundManager::SOUND::sfx_throw_arrow);
}

void Character::ResetShotState() {
    bAllowShot = true;
}

void Character::ResetNormalShot() {
    // A five-arrow support taken within the 0.2 s delay has replaced the charged state and must
    // not be reset to normal here.
    if (eStatusSpecical != STATUS_SPECICAL::_supper) return;
    eStatusSpecical = STATUS_SPECICAL::_normal;
    if (nock::GameObject* charge = objEffectSuperArrow.get()) charge->setActive(false);
}

void Character::ResetSupportArrow() {
    eStatusSpecical = STATUS_SPECICAL::_normal;
}

void Character::ResetSupportShield() {
    IsShieldSuppportActived = false;
}

// --- supports

nock::GameObject* Character::SpawnEffect(const nock::Template& _effect, float _lifetime) {
    if (!_effect) return nullptr;
    const nock::Transform* point = m_tranAttackPoint.get();
    const nock::Vec2 at = point ? point->position() : CURRENT_POS();
    nock::GameObject* effect = engine().instantiate(_effect, at, 0.0f);
    // The effect is destroyed when its lifetime ends, so a stored one may be gone by the time Die
    // looks at it.
    engine().destroy(effect, _lifetime);
    return effect;
}

// Replaces the base handler entirely, so the freeze support does not touch the player; a freezing
// fireball still can, and while it holds, supports are ignored.
void Character::HandleActiveSupport(SUPPORT _support) {
    if (IsFreezeActived) return;
    switch (_support) {
        case SUPPORT::supper_arrow: {
            const float time = SupportTime(_support);
            eStatusSpecical = STATUS_SPECICAL::_5arrows;
            _objEffectSuper = SpawnEffect(objEffectSuperSupport, time);
            invoke("ResetSupportArrow", time, [this] { ResetSupportArrow(); });
            break;
        }
        case SUPPORT::more_hp:
            if (isDie()) break;
            SetCURRENT_HP(iOriginal_hp);
            TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
            _objEffectMoreBlood = SpawnEffect(objEffectMoreBlood, kMoreBloodTime);
            break;
        case SUPPORT::shield: {
            const float time = SupportTime(_support);
            IsShieldSuppportActived = true;
            SpawnEffect(objEffectShieldSupport, time);
            invoke("ResetSupportShield", time, [this] { ResetSupportShield(); });
            break;
        }
        case SUPPORT::freeze:
            break;  // the enemies freeze themselves
    }
}

// --- death: the archer falls and stays on the field

void Character::Die() {
    // The base version is not called: it would drop the outfit and schedule the object's
    // destruction, whereas the fallen archer stays in the scene.
    if (AnimationManager* manager = m_AnimationManager.get()) manager->Active(false);
    SetRagdoll(true);
    TheEventManager::PostEnemy_OnCharacterDie(this);
    ResetFreezeSupport();
    if (nock::GameObject* effect = _objEffectSuper.get(); effect && effect->activeSelf())
        effect->setActive(false);
    if (nock::GameObject* effect = _objEffectMoreBlood.get(); effect && effect->activeSelf())
        effect->setActive(false);
}
