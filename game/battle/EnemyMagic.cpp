/*
 * Runs a mage that throws fireballs in volleys and changes its place between them. Init places it,
 * picks its weapon and calls StartAttacking; Attack decides whether a volley may start and
 * launches the IeShot coroutine, which throws the balls and ends with ChangePos. bIsAttacking is
 * raised in Attack and lowered at the coroutine's end, so it spans the whole volley with its
 * pauses.
 */
#include "game/battle/EnemyMagic.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/audio/TheSoundManager.h"
#include "game/battle/Character.h"
#include "game/battle/Fireball.h"
#include "game/battle/presentation/CharacterOutfit.h"
#include "game/battle/presentation/ItemText.h"
#include "game/core/GameMath.h"
#include "game/data/CharacterData.h"
#include "game/data/WeaponData.h"

using SOUND = TheSoundManager::SOUND;

int EnemyMagic::iNumberShot() {
    return GameMath::GetNumberShotOfMagic(IsBoss, random());
}

void EnemyMagic::start() {
    CharacterBase::start();
    if (nock::Transform* fill = m_TranHP.get()) fill->setLocalScale({1.0f, 1.0f});
}

nock::Vec2 EnemyMagic::GetStartingPos() {
    const float x = random().range(-4.2f, 8.0f);
    return {x, random().range(-1.79f, 3.0f)};
}

void EnemyMagic::Init() {
    if (ItemText* text = _thisItemText.get()) text->Hide();
    // The position has to be set before ShowSmoke at the end of Init, which puts the smoke at
    // CURRENT_POS.
    SetCURRENT_POS(GetStartingPos());
    const WeaponData* weapon = nullptr;
    // A boss gets the boss fireball, the others a random weapon. Without DATA the weapon stays
    // null and the damage is 0.
    if (DATA)
        weapon = IsBoss ? DATA->GetWeapon(TheEnumManager::WEAPON::fireball_boss) : DATA->GetWeapon(random());
    DAMAGE = weapon ? weapon->DAMAGE_FOR_ENEMY() : 0;
    InitEnemyStats(weapon);
    StartAttacking();
    if (CharacterOutfit* outfit = m_CharacterOutfit.get()) outfit->Init();
    TheSoundManager::PlaySound(SOUND::sfx_enemy_appear);
    ShowSmoke();
}

void EnemyMagic::ShowSmoke() {
    if (nock::GameObject* smoke = TakeFromPool(TheEnumManager::POOL::effect_smock)) {
        objSmock = smoke;
        // The effect is moved while still inactive, so it doesn't show up first at the spot where
        // it was last used.
        smoke->transform().setPosition(CURRENT_POS());
        smoke->setActive(true);
    }
}

void EnemyMagic::Attack() {
    const Character* player = Character::Instance.get();
    if (IsFreezeActived || isDie() || !player || player->isDie()) return;
    bIsAttacking = true;
    startCoroutine(IeShot(0.1f));
}

nock::Routine EnemyMagic::IeShot(float _time) {
    co_await nock::WaitForSeconds{_time};
    // Freezing is tested once, after the opening delay: a mage frozen by then throws nothing and
    // waits a second instead.
    if (IsFreezeActived) {
        co_await nock::WaitForSeconds{1.0f};
    } else {
        // The bound is drawn again before each pass. If the first draw gives 2 and the second
        // gives 1, the test 1 < 1 fails and the volley ends after one ball.
        for (int i = 0; i < iNumberShot(); ++i) {
            PlayAnimation("attack");
            co_await _waitToCompletedAnimation;
            const nock::Transform* point = m_tranAttackPoin.get();
            const nock::Vec2 from = point ? point->position() : CURRENT_POS();
            const nock::Transform* weaponRender = m_tranWeaponRender.get();
            const float angle = weaponRender ? weaponRender->rotation() : 0.0f;
            const nock::Template* prefab =
                WEAPON ? engine().resources().findTemplate(WEAPON->objPrefab) : nullptr;
            nock::GameObject* ball = prefab ? engine().instantiate(*prefab, from, angle) : nullptr;
            if (Fireball* fireball = ball ? ball->getComponent<Fireball>() : nullptr) {
                _objFireballToShot = ball;
                _fireball = fireball;
                fireball->Init(this);
                // The last argument grows with each ball, 1.0, then 1.5, then 2.0, so the balls of
                // one volley don't share a curve.
                fireball->SetBezierPath(from, GetTargetPos(), static_cast<float>(i) * 0.5f + 1.0f);
            } else if (WEAPON) {
                nock::logLine("EnemyMagic: no fireball template " + WEAPON->objPrefab);
            }
            TheSoundManager::PlaySound(SOUND::sfx_fireball);
            co_await _waitToNextShot;
        }
        co_await _waitToChangePos;
    }
    // Both branches end here, so a volley skipped through freezing lowers the flag too.
    ChangePos();
    bIsAttacking = false;
}

nock::Vec2 EnemyMagic::GetTargetPos() {
    const Character* player = Character::Instance.get();
    const nock::Vec2 target = player ? player->CURRENT_POS() : GameMath::MAIN_CHARACTER_POS;
    // Only x is scattered: a target at x = -6 gives an aim between -9 and -3 at the target's exact
    // height.
    return {target.x + random().range(-kAimScatter, kAimScatter), target.y};
}

void EnemyMagic::ChangePos() {
    if (isDie() || IsFreezeActived) return;
    // Smoke is shown twice, at the place being left and, once the position has changed, at the new
    // one.
    ShowSmoke();
    SetCURRENT_POS(KeptUnderHud(GetStartingPos()));
    ShowSmoke();
    TheSoundManager::PlaySound(SOUND::sfx_enemy_appear);
}

void EnemyMagic::Die() {
    CharacterBase::Die();
    if (nock::GameObject* ground = objGround.get()) engine().destroy(ground, kDestroyDelay);
}
