#pragma once
// The game's static event bus: components tell each other what happened without holding each other.
// Subscribe when the object becomes active, unsubscribe the same handlers when it becomes inactive:
//
//   void onEnable() override { TheEventManager::OnGameWin.add(this, &MainCode_Gameplay::HandleGameWin); }
//   void onDisable() override { TheEventManager::OnGameWin.remove(this, &MainCode_Gameplay::HandleGameWin); }
//
// Everything runs on the main thread; a post calls the handlers synchronously in subscription order.
#include "game/core/EventList.h"
#include "game/core/TheEnumManager.h"

class CharacterBase;
class Arrow;
class Fireball;

class TheEventManager {
  public:
    TheEventManager() = delete;

    // One list type per handler signature.
    using GameEvent = EventList<>;
    using CharacterEvent = EventList<CharacterBase*>;
    using CharacterHitEvent = EventList<CharacterBase*, Arrow*>;
    using ArrowEvent = EventList<Arrow*>;
    using FireballEvent = EventList<Fireball*>;
    using SupportEvent = EventList<TheEnumManager::SUPPORT>;

    static inline GameEvent OnPlayerShot;
    static inline GameEvent OnStartLevel;
    static inline GameEvent OnGameWin;
    static inline GameEvent OnGameOver;
    static inline GameEvent OnShowPopup;
    static inline GameEvent OnHidePopup;
    static inline GameEvent OnSoundOnOff;
    static inline GameEvent OnMusicOnOff;
    static inline GameEvent OnUpdateInfo;
    static inline GameEvent OnHighScore;
    static inline GameEvent OnChangeOutfit;
    static inline GameEvent OnHeadshot;
    static inline GameEvent OnUpdatePlayerHealth;
    static inline GameEvent OnX2Coin;
    static inline GameEvent OnLoadLevelDone;
    static inline GameEvent OnGetWeaponFromAds;
    static inline CharacterEvent OnCharacterDie;
    static inline CharacterEvent OnCharacterBorn;
    static inline CharacterHitEvent OnWeaponHitHat;
    static inline CharacterHitEvent OnWeaponHitShield;
    static inline CharacterHitEvent OnWeaponHitHeadshot;
    static inline CharacterHitEvent OnWeaponHitBody;
    static inline ArrowEvent OnNewArrow;
    static inline ArrowEvent OnDestroyArrow;
    // The player's arrow met an enemy's projectile (the replay and the statistics listen).
    static inline ArrowEvent OnArrowClash;
    static inline FireballEvent OnFireballExplosion;
    static inline SupportEvent OnActivedSupport;

    static void PostGameEvent_OnPLayerShot() { OnPlayerShot.post(); }
    static void PostGameEvent_OnStartLevel() { OnStartLevel.post(); }
    static void PostGameEvent_OnGameWin() { OnGameWin.post(); }
    static void PostGameEvent_OnGameOver() { OnGameOver.post(); }
    static void PostGameEvent_OnShowPopup() { OnShowPopup.post(); }
    static void PostGameEvent_OnHidePopup() { OnHidePopup.post(); }
    static void PostGameEvent_OnSoundOnOff() { OnSoundOnOff.post(); }
    static void PostGameEvent_OnMusicOnOff() { OnMusicOnOff.post(); }
    static void PostGameEvent_OnUpdateInfo() { OnUpdateInfo.post(); }
    static void PostGameEvent_OnHighScore() { OnHighScore.post(); }
    static void PostGameEvent_OnChangeOutfit() { OnChangeOutfit.post(); }
    static void PostGameEvent_OnHeadshot() { OnHeadshot.post(); }
    static void PostGameEvent_OnUpdatePlayerHealth() { OnUpdatePlayerHealth.post(); }
    static void PostGameEvent_OnX2Coin() { OnX2Coin.post(); }
    static void PostGameEvent_OnLoadLevelDone() { OnLoadLevelDone.post(); }
    static void PostGameEvent_OnGetWeaponFromAds() { OnGetWeaponFromAds.post(); }

    // Posted for the player as well as for enemies, whatever the prefix says.
    static void PostEnemy_OnCharacterDie(CharacterBase* _character) { OnCharacterDie.post(_character); }
    static void PostEnemy_OnCharacterBorn(CharacterBase* _character) { OnCharacterBorn.post(_character); }
    static void PostEnemy_OnWeaponHitHat(CharacterBase* _character, Arrow* _arrow) {
        OnWeaponHitHat.post(_character, _arrow);
    }
    static void PostEnemy_OnWeaponHitShield(CharacterBase* _character, Arrow* _arrow) {
        OnWeaponHitShield.post(_character, _arrow);
    }
    static void PostEnemy_OnWeaponHitHeadshot(CharacterBase* _character, Arrow* _arrow) {
        OnWeaponHitHeadshot.post(_character, _arrow);
    }
    static void PostEnemy_OnWeaponHitBody(CharacterBase* _character, Arrow* _arrow) {
        OnWeaponHitBody.post(_character, _arrow);
    }

    static void PostEvent_OnNewArrow(Arrow* _arrow) { OnNewArrow.post(_arrow); }
    static void PostEvent_OnDestroyArrow(Arrow* _arrow) { OnDestroyArrow.post(_arrow); }
    static void PostEvent_FireballExplosion(Fireball* _fireball) { OnFireballExplosion.post(_fireball); }

    // Also logs "POST SUPPORT: " + the support's name, with or without listeners.
    static void PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT _support);

    // Drops every subscription of every event; for tests that must start from a clean bus.
    static void ClearAll();
};
