/*
 * Turns battle events into a random camera offset that shrinks to nothing. The handlers only pass
 * a strength to Kick, which may refuse it, and lateUpdate does the moving. Subscriptions last
 * while the component is enabled, and onDisable puts the camera back at rest.
 */
#include "game/battle/presentation/CameraShake.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/battle/Character.h"
#include "game/core/PlaySettings.h"
#include "game/core/TheEventManager.h"

void CameraShake::awake() {
    // Each shaken position is measured from this point, so the offsets can't add up to a drift.
    _rest = transform().localPosition();
}

void CameraShake::onEnable() {
    TheEventManager::OnWeaponHitHeadshot.add(this, &CameraShake::HandleHeadshot);
    TheEventManager::OnFireballExplosion.add(this, &CameraShake::HandleExplosion);
    TheEventManager::OnUpdatePlayerHealth.add(this, &CameraShake::HandlePlayerHealth);
    TheEventManager::OnCharacterDie.add(this, &CameraShake::HandleDie);
}

void CameraShake::onDisable() {
    TheEventManager::OnWeaponHitHeadshot.remove(this, &CameraShake::HandleHeadshot);
    TheEventManager::OnFireballExplosion.remove(this, &CameraShake::HandleExplosion);
    TheEventManager::OnUpdatePlayerHealth.remove(this, &CameraShake::HandlePlayerHealth);
    TheEventManager::OnCharacterDie.remove(this, &CameraShake::HandleDie);
    _strength = 0.0f;
    transform().setLocalPosition(_rest);
}

void CameraShake::Kick(float strength) {
    if (!PlaySettings::Read(engine().prefs()).screenShake) return;
    if (const nock::Input* input = engine().service<nock::Input>(); input && input->pointerHeld()) return;
    // Overlapping kicks don't add up: a weaker one leaves a stronger shake as it is.
    _strength = std::max(_strength, strength);
}

void CameraShake::HandleHeadshot(CharacterBase*, Arrow*) {
    Kick(kHeadshot);
}

void CameraShake::HandleExplosion(Fireball*) {
    Kick(kExplosion);
}

void CameraShake::HandlePlayerHealth() {
    const Character* player = Character::Instance.get();
    const int hp = player ? player->CURRENT_HP() : -1;
    // The first known value is only recorded, and healing doesn't shake: 50 to 30 kicks, 30 to 50
    // does not.
    if (_lastPlayerHp >= 0 && hp >= 0 && hp < _lastPlayerHp) Kick(kPlayerHurt);
    _lastPlayerHp = hp;
}

void CameraShake::HandleDie(CharacterBase* _character) {
    if (_character && _character->IsBoss) Kick(kBossDown);
}

void CameraShake::lateUpdate() {
    if (_strength <= 0.0f) return;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    transform().setLocalPosition(_rest + nock::Vec2{unit(_random), unit(_random)} * _strength);
    // The rate is the same for every kick, 0.26 / 0.3 or about 0.87 units a second, so a head
    // hit's 0.16 is over in roughly 0.18 seconds.
    _strength -= time().unscaledDeltaTime() * (kBossDown / kSettle);
    if (_strength <= 0.0f) {
        _strength = 0.0f;
        transform().setLocalPosition(_rest);
    }
}
