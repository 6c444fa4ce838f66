/*
 * Walks a soldier from the right edge to a stopping point near the player and lets it strike from
 * there. Init sets the start, the stopping point, the weapon and the speed; update calls Move in
 * each frame, and Attack does nothing until the stopping point is reached. A strike has two
 * halves, Attack for the swing and Shot for the hit, with bIsAttacking held between them. Hits on
 * the soldier pass through Stagger, which stops the walk through bAllowMove for a moment.
 */
#include "game/battle/EnemySoldier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "game/audio/TheSoundManager.h"
#include "game/battle/Character.h"
#include "game/battle/CharacterMath.h"
#include "game/battle/presentation/AnimationManager.h"
#include "game/battle/presentation/CharacterOutfit.h"
#include "game/battle/presentation/ItemText.h"
#include "game/core/GameMath.h"
#include "game/core/TheEventManager.h"
#include "game/data/CharacterData.h"
#include "game/data/WeaponData.h"

using SPEED = TheEnumManager::SPEED;

namespace {

// Gives null for a dead player as well as for a missing one, so callers need a single test.
Character* LivingPlayer() {
    Character* player = Character::Instance.get();
    return player && !player->isDie() ? player : nullptr;
}

}  // namespace

void EnemySoldier::start() {
    CharacterBase::start();
    if (nock::Transform* fill = m_TranHP.get()) fill->setLocalScale({1.0f, 1.0f});
}

void EnemySoldier::update() {
    Move();
}

nock::Vec2 EnemySoldier::GetStartingPos() {
    const Character* player = Character::Instance.get();
    const float y = player ? player->CURRENT_POS().y : GameMath::MAIN_CHARACTER_POS.y;
    return {kEntryX, y};
}

void EnemySoldier::Init() {
    if (ItemText* text = _thisItemText.get()) text->Hide();
    SetCURRENT_POS(GetStartingPos());
    // Move advances this copy and writes it back to CURRENT_POS, so both must start out equal.
    vCurrentPos = CURRENT_POS();
    // The soldier stops 2 to 3 units to the right of the player's standard spot, drawn once per
    // Init, so several soldiers don't all halt at the same x.
    vTargetPos = {GameMath::MAIN_CHARACTER_POS.x + random().range(2.0f, 3.0f),
                  GameMath::MAIN_CHARACTER_POS.y};
    const WeaponData* weapon = DATA ? DATA->GetWeapon(random()) : nullptr;
    DAMAGE = weapon ? (IsBoss ? weapon->DAMAGE_FOR_BOSS() : weapon->DAMAGE_FOR_ENEMY()) : 0;
    // Strikes hand this arrow to the hit events, so its weapon and owner must be filled in before
    // the first Shot.
    _soldierWeapon.DATA = weapon;
    _soldierWeapon._CharacterOwner = this;
    InitEnemyStats(weapon);
    StartAttacking();
    if (CharacterOutfit* outfit = m_CharacterOutfit.get()) outfit->Init();
    SetSpeed(SHIELD ? SPEED::slow : SPEED::medium);
}

void EnemySoldier::SetSpeed(SPEED _speed) {
    eSpeed = _speed;
    fMovingSpeed = GameMath::GetSpeed(_speed);
    // While frozen only the walking values change. The animator is left alone, and
    // ResetFreezeSupport applies the stored eSpeed later.
    if (!IsFreezeActived) SetAnimationSpeed(_speed);
}

void EnemySoldier::SetAnimationSpeed(SPEED _speed) {
    switch (_speed) {
        case SPEED::slow:
            SetAnimatorSpeed(0.7f);
            break;
        case SPEED::medium:
            SetAnimatorSpeed(1.0f);
            break;
        case SPEED::fast:
            SetAnimatorSpeed(1.3f);
            break;
    }
}

// Losing the shield makes the soldier fast, not just medium; losing the hat sets medium, whatever
// the speed was before.
void EnemySoldier::RemoveShield() {
    SetSpeed(SPEED::fast);
}

void EnemySoldier::RemoveHat() {
    SetSpeed(SPEED::medium);
}

void EnemySoldier::ResetFreezeSupport() {
    CharacterBase::ResetFreezeSupport();
    SetAnimationSpeed(eSpeed);
}

void EnemySoldier::SetAnimatorFloat(const char* _name, float _value) {
    AnimationManager* manager = m_AnimationManager.get();
    if (nock::Animator* animator = manager ? manager->animator() : nullptr) animator->setFloat(_name, _value);
}

void EnemySoldier::Move() {
    if (!bAllowMove || IsFreezeActived || isDie() || !LivingPlayer()) return;
    // This exact comparison, like the one in Attack, needs the walk to end on the target's x
    // itself. A soldier that halted a hair short would never strike.
    if (vCurrentPos.x == vTargetPos.x) {
        SetAnimatorFloat("speed", 0.0f);
        return;
    }
    SetAnimatorFloat("speed", 1.0f);
    vCurrentPos = CharacterMath::MoveTowards(vCurrentPos, vTargetPos, time().deltaTime() * fMovingSpeed);
    SetCURRENT_POS(vCurrentPos);
}

void EnemySoldier::Attack() {
    if (IsFreezeActived || isDie() || !LivingPlayer() || CURRENT_POS().x != vTargetPos.x) return;
    bIsAttacking = true;
    // The hit comes a fixed kStrikeDelay after the swing starts, so the swing plays at normal
    // speed whatever the walking speed was.
    SetAnimatorSpeed(1.0f);
    PlayAnimation("attack");
    TheSoundManager::PlaySound(TheSoundManager::SOUND::sfx_axe);
    invoke("Shot", kStrikeDelay, [this] { Shot(); });
}

void EnemySoldier::Shot() {
    // The player is looked up again because it may have gone during the delay; the flag is lowered
    // on that path too, or the strike would never count as finished.
    Character* player = Character::Instance.get();
    if (!player) {
        bIsAttacking = false;
        return;
    }
    // A player with a shield takes the strike on it, otherwise on the body. There is no hat case
    // for a soldier's blow.
    if (player->SHIELD) {
        TheEventManager::PostEnemy_OnWeaponHitShield(player, &_soldierWeapon);
    } else {
        TheEventManager::PostEnemy_OnWeaponHitBody(player, &_soldierWeapon);
    }
    bIsAttacking = false;
}

void EnemySoldier::ResetAllowMove() {
    bAllowMove = true;
}

void EnemySoldier::Stagger(CharacterBase* _character) {
    // The hit handlers pass on the fighter that was struck, so hits on others must not stop this
    // soldier. Only walking is held back: Attack doesn't test bAllowMove, and a strike under way
    // still lands.
    if (_character != this) return;
    bAllowMove = false;
    invoke("ResetAllowMove", kStaggerTime, [this] { ResetAllowMove(); });
}

void EnemySoldier::HandleOnWeaponHitBody(CharacterBase* _character, Arrow* _arrow) {
    CharacterBase::HandleOnWeaponHitBody(_character, _arrow);
    Stagger(_character);
}

void EnemySoldier::HandleOnWeaponHitShield(CharacterBase* _character, Arrow* _arrow) {
    CharacterBase::HandleOnWeaponHitShield(_character, _arrow);
    Stagger(_character);
}

void EnemySoldier::HandleOnWeaponHitHat(CharacterBase* _character, Arrow* _arrow) {
    CharacterBase::HandleOnWeaponHitHat(_character, _arrow);
    Stagger(_character);
}
