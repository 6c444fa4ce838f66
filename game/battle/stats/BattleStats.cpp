/*
 * Tallies one battle from game events: the handlers added in onEnable either count at once or
 * queue arrows and struck fighters, and lateUpdate settles the queues. HandleEnd offers the score,
 * settles and commits, then starts again from zero; onDisable settles and commits whatever is
 * left. Commit hands the record to the StatsKeeper at most once per tally and skips a tally
 * without player shots.
 */
#include "game/battle/stats/BattleStats.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/battle/Arrow.h"
#include "game/battle/Character.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/TheLevel.h"
#include "game/core/TheEventManager.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/StatsKeeper.h"

namespace {
int WeaponOf(const Arrow* arrow) {
    return static_cast<int>(arrow->eWeapon);
}
}  // namespace

void BattleStats::onEnable() {
    TheEventManager::OnNewArrow.add(this, &BattleStats::HandleNewArrow);
    TheEventManager::OnWeaponHitBody.add(this, &BattleStats::HandleHit);
    TheEventManager::OnWeaponHitHeadshot.add(this, &BattleStats::HandleHeadshot);
    TheEventManager::OnArrowClash.add(this, &BattleStats::HandleClash);
    TheEventManager::OnGameWin.add(this, &BattleStats::HandleEnd);
    TheEventManager::OnGameOver.add(this, &BattleStats::HandleEnd);
}

void BattleStats::onDisable() {
    TheEventManager::OnNewArrow.remove(this, &BattleStats::HandleNewArrow);
    TheEventManager::OnWeaponHitBody.remove(this, &BattleStats::HandleHit);
    TheEventManager::OnWeaponHitHeadshot.remove(this, &BattleStats::HandleHeadshot);
    TheEventManager::OnArrowClash.remove(this, &BattleStats::HandleClash);
    TheEventManager::OnGameWin.remove(this, &BattleStats::HandleEnd);
    TheEventManager::OnGameOver.remove(this, &BattleStats::HandleEnd);
    lateUpdate();
    Commit();
}

// The shot is not counted here but in lateUpdate, which checks the owner; an arrow whose Ref is
// empty by then goes uncounted.
void BattleStats::HandleNewArrow(Arrow* _arrow) {
    if (_arrow) _released.emplace_back(_arrow);
}

void BattleStats::HandleHit(CharacterBase* _character, Arrow* _arrow) {
    Hit(_character, _arrow, false);
}

void BattleStats::HandleHeadshot(CharacterBase* _character, Arrow* _arrow) {
    Hit(_character, _arrow, true);
}

// Only a player's arrow in another fighter counts. A headshot raises both hits and headshots, so
// headshots are a subset of hits.
void BattleStats::Hit(CharacterBase* _character, Arrow* _arrow, bool _head) {
    if (!_character || !_arrow || !_arrow->OwnerIsPlayer() || _character->IsPlayer()) return;
    WeaponStats& w = _battle.weapons[WeaponOf(_arrow)];
    ++w.hits;
    ++_hits;
    if (_head) ++w.headshots;
    // Whether the hit killed is settled in lateUpdate. Two entries for one victim do no harm
    // there, as only the largest distance is kept.
    _victims.push_back({_character, WeaponOf(_arrow)});
}

void BattleStats::HandleClash(Arrow* _arrow) {
    if (_arrow && _arrow->OwnerIsPlayer()) ++_battle.weapons[WeaponOf(_arrow)].deflected;
}

// Also called directly by HandleEnd and onDisable; both queues are emptied, so a second run in the
// same tick counts nothing twice.
void BattleStats::lateUpdate() {
    for (const nock::Ref<Arrow>& ref : _released)
        if (Arrow* a = ref.get(); a && a->OwnerIsPlayer()) {
            ++_battle.weapons[WeaponOf(a)].shots;
            ++_shots;
        }
    _released.clear();
    const Character* player = Character::Instance.get();
    for (const Victim& v : _victims) {
        CharacterBase* fighter = v.fighter.get();
        if (!fighter || !fighter->isDie() || !player) continue;
        const float d = (fighter->transform().position() - player->transform().position()).length();
        float& longest = _battle.weapons[v.weapon].longestKill;
        longest = std::max(longest, d);
    }
    _victims.clear();
}

void BattleStats::HandleEnd() {
    const TheLevel* level = TheLevel::Instance.get();
    const ThePlayerData& r = PlayerRecordHost::Record();
    if (level) _battle.OfferScore(r.eGAME_MODE, r.CURRENT_LEVEL(), level->iPlayerScore);
    // Sent at once, so quitting from the end screen loses nothing; a battle continued after a
    // loss counts on from zero.
    lateUpdate();
    Commit();
    _battle = {};
    // With _shots back at zero, an onDisable that follows finds nothing to commit, so the battle
    // is not added twice.
    _shots = _hits = 0;
    _committed = false;
}

void BattleStats::Commit() {
    if (_committed || _shots == 0) return;
    _committed = true;
    _battle.AddBattle({_shots, _hits});
    // Only the keeper the game made at start: none is made while a scene is torn down.
    if (StatsKeeper* keeper = StatsKeeper::Instance.get()) keeper->AddBattle(_battle);
}
