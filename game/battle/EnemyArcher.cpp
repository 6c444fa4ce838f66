/*
 * Runs an enemy archer that appears at a random spot, walks a loop of way-points and shoots curved
 * arrows at the player. Init places it, copies the path, sets up its stats and starts the attack
 * timer. From then on update steps it along the path, while Attack starts coroutines that wait,
 * play the draw and release an arrow. Walking and shooting overlap, so a shot reads the bow's
 * place only when the arrow leaves. Being frozen or dead stops both the steps and new attacks.
 */
#include "game/battle/EnemyArcher.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/audio/TheSoundManager.h"
#include "game/battle/Arrow.h"
#include "game/battle/Character.h"
#include "game/battle/CharacterMath.h"
#include "game/battle/CharacterSorting.h"
#include "game/battle/presentation/AimGlint.h"
#include "game/battle/presentation/CharacterOutfit.h"
#include "game/battle/presentation/ItemText.h"
#include "game/core/GameMath.h"
#include "game/core/PlaySettings.h"
#include "game/data/CharacterData.h"
#include "game/data/WeaponData.h"

using STYLE = EnemyArcher::ARCHER_MOVE_STYLE;
using SOUND = TheSoundManager::SOUND;

namespace {

// A missing player counts as down, so archers hold their fire then too.
bool PlayerDown() {
    const Character* player = Character::Instance.get();
    return !player || player->isDie();
}

}  // namespace

void EnemyArcher::start() {
    CharacterBase::start();
    if (nock::Transform* fill = m_TranHP.get()) fill->setLocalScale({1.0f, 1.0f});
    // Settled once at start-up: about half of the archers send a second arrow with each attack.
    bSuperEnemy = random().range(0, 100) <= 49;
}

void EnemyArcher::update() {
    Move();
}

// A style that moves along one axis starts at a fixed place on that axis and draws the other at
// random: horizontal ones at x = 1, vertical ones at y = 0.5.
nock::Vec2 EnemyArcher::StartingPosFor(STYLE _style, nock::Random& _random) {
    switch (_style) {
        case STYLE::horizontal:
        case STYLE::horizontal_ziczac:
            return {1.0f, _random.range(-2.0f, 2.0f)};
        case STYLE::square:
        case STYLE::triangle: {
            const float x = _random.range(-1.3f, 5.3f);
            return {x, _random.range(-1.0f, 1.3f)};
        }
        case STYLE::vertical:
        case STYLE::vertical_ziczac:
            return {_random.range(-1.5f, 7.0f), 0.5f};
        case STYLE::no_move:
            break;
    }
    const float x = _random.range(-4.2f, 8.0f);
    return {x, _random.range(-1.79f, 3.0f)};
}

nock::Vec2 EnemyArcher::GetStartingPos() {
    return StartingPosFor(eArcherMoveStyle, random());
}

void EnemyArcher::Init() {
    if (ItemText* text = _thisItemText.get()) text->Hide();
    bAllowMove = false;
    invoke("ResetAllowMove", kWalkDelay, [this] { ResetAllowMove(); });
    SetCURRENT_POS(GetStartingPos());

    // The way-points are copied as world positions before the group is switched off, so walking
    // needs only LIST_PATH. The archer is already placed, which lets an empty group use its
    // position as the target.
    if (nock::Transform* group = MOVE_PATH_GROUP.get()) {
        LIST_PATH.clear();
        for (nock::Transform* point : group->children()) LIST_PATH.push_back(point->position());
        iTotalPathPoint = static_cast<int>(LIST_PATH.size());
        group->gameObject().setActive(false);
        // A group without way-points leaves the archer standing where it appeared.
        iIndexPos = 0;
        vTargetPos = LIST_PATH.empty() ? CURRENT_POS() : LIST_PATH.front();
        fMovingSpeed = GameMath::GetSpeed(eMoveSpeed);
    }

    TheSoundManager::PlaySound(SOUND::sfx_enemy_appear);
    if (nock::GameObject* smoke = TakeFromPool(TheEnumManager::POOL::effect_smock)) {
        _objSmock = smoke;
        smoke->transform().setPosition(CURRENT_POS());
        smoke->setActive(true);
    }

    const WeaponData* weapon = DATA ? DATA->GetWeapon(random()) : nullptr;
    DAMAGE = weapon ? (IsBoss ? weapon->DAMAGE_FOR_BOSS() : weapon->DAMAGE_FOR_ENEMY()) : 0;
    InitEnemyStats(weapon);
    // Grown to a boss's size it may have been brought lower; so are the way-points it walks,
    // and the smoke it appeared in goes with it.
    for (nock::Vec2& point : LIST_PATH) point = KeptUnderHud(point);
    // vTargetPos was copied before the points were lowered. Left as it was, it could name a spot
    // that KeptUnderHud keeps a boss from reaching.
    if (!LIST_PATH.empty()) vTargetPos = LIST_PATH[static_cast<std::size_t>(iIndexPos)];
    if (nock::GameObject* smoke = _objSmock.get()) smoke->transform().setPosition(CURRENT_POS());
    StartAttacking();
    if (CharacterOutfit* outfit = m_CharacterOutfit.get()) outfit->Init();
    nock::Transform* bow = m_tranWeaponRender ? m_tranWeaponRender.get() : m_tranAttackPoin.get();
    // The check on m_AimGlint keeps a repeated Init from attaching a second glint.
    if (!m_AimGlint && bow) m_AimGlint = AimGlint::Attach(*this, *bow, CharacterSorting::kOverFighters + 40);
}

bool EnemyArcher::WarnsOfAimedShots() {
    return m_AimGlint && PlaySettings::Read(engine().prefs()).aimGlint;
}

void EnemyArcher::ResetAllowMove() {
    bAllowMove = true;
}

void EnemyArcher::Move() {
    if (!bAllowMove || IsFreezeActived || isDie() || iTotalPathPoint == 0 ||
        eArcherMoveStyle == STYLE::no_move)
        return;
    const nock::Vec2 here = CURRENT_POS();
    if ((here - vTargetPos).sqrLength() < kArrived) return;
    // Between two way-points a boss is kept under the HUD too: the panels end at different heights.
    const nock::Vec2 next =
        KeptUnderHud(CharacterMath::MoveTowards(here, vTargetPos, time().deltaTime() * fMovingSpeed));
    SetCURRENT_POS(next);
    // "Reaching" is the same near-equality as standing there: a step that ends a hair short of
    // the way-point would otherwise leave the archer stuck on it for good.
    if ((next - vTargetPos).sqrLength() < kArrived) {
        // The path is a loop: with three points, index 2 goes on to (2 + 1) % 3 = 0. A single
        // point leads back to itself, and the early return above then keeps the archer standing
        // there.
        iIndexPos = (iIndexPos + 1) % iTotalPathPoint;
        vTargetPos = LIST_PATH[static_cast<std::size_t>(iIndexPos)];
    }
}

void EnemyArcher::Attack() {
    if (IsFreezeActived || isDie() || PlayerDown()) return;
    bIsAttacking = true;
    startCoroutine(IeShot(0.1f));
    if (bSuperEnemy) startCoroutine(IeShot(kSecondShot));
}

nock::Routine EnemyArcher::IeShot(float _time) {
    co_await nock::WaitForSeconds{_time};
    // Ice may have set in during the wait, so the state is asked again. An early exit has to clear
    // bIsAttacking, which Attack set.
    if (IsFreezeActived) {
        bIsAttacking = false;
        co_return;
    }
    TheSoundManager::PlaySound(SOUND::sfx_throw_arrow);
    PlayAnimation("attack");
    const bool warned = WarnsOfAimedShots();
    // The hit chance is rolled before the draw only when the glint can warn of it, because the
    // flash has to match the arrow that follows. Otherwise GetTargetPos rolls at release.
    const bool aimed = warned && GameMath::ConfigHitCharacterOfArcherShot(random());
    if (aimed) m_AimGlint->Flash(_waittoshot.seconds);
    co_await _waittoshot;

    // Read after the wait, as the archer may have walked on meanwhile.
    const nock::Transform* point = m_tranAttackPoin.get();
    const nock::Vec2 from = point ? point->position() : CURRENT_POS();
    const nock::Transform* weaponRender = m_tranWeaponRender.get();
    const float angle = weaponRender ? weaponRender->rotation() : 0.0f;
    const nock::Template* prefab = WEAPON ? engine().resources().findTemplate(WEAPON->objPrefab) : nullptr;
    nock::GameObject* arrowObject = prefab ? engine().instantiate(*prefab, from, angle) : nullptr;
    Arrow* arrow = arrowObject ? arrowObject->getComponent<Arrow>() : nullptr;
    if (!arrow) {
        if (WEAPON) nock::logLine("EnemyArcher: no arrow template " + WEAPON->objPrefab);
        bIsAttacking = false;
        co_return;
    }
    _objArrowToShot = arrowObject;
    _tranArrowToShot = &arrowObject->transform();
    _ArrowToShot = arrow;
    arrow->Init(this);
    arrow->SetBezierPath(from, warned ? TargetFor(aimed) : GetTargetPos(), kCurveHigh);
    const float scale = IsBoss ? kBossScale : 1.0f;
    arrowObject->transform().setLocalScale({scale, scale});
    bIsAttacking = false;
}

nock::Vec2 EnemyArcher::GetTargetPos() {
    return TargetFor(GameMath::ConfigHitCharacterOfArcherShot(random()));
}

// A shot that is not aimed is shifted sideways only, by up to kScatter either way, so a small
// shift can still come down close to the player. With no player, a fixed position is the target.
nock::Vec2 EnemyArcher::TargetFor(bool _aimed) {
    const Character* player = Character::Instance.get();
    const nock::Vec2 target = player ? player->CURRENT_POS() : GameMath::MAIN_CHARACTER_POS;
    if (_aimed) return target;
    return {target.x + random().range(-kScatter, kScatter), target.y};
}

void EnemyArcher::Die() {
    CharacterBase::Die();
    // The ground object goes 2 seconds after the death, by the base's kDestroyDelay.
    if (nock::GameObject* ground = objGround.get()) engine().destroy(ground, kDestroyDelay);
}
