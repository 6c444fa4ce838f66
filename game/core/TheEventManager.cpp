/*
 * Implements the two bus operations that do more than forward to a single event list.
 */
#include "game/core/TheEventManager.h"

#include <string>

#include "engine/core/Log.h"

void TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT _support) {
    // Handlers run inside this call, so the log line below comes after anything they log.
    OnActivedSupport.post(_support);
    nock::logLine("POST SUPPORT: " + std::string(toString(_support)));
}

void TheEventManager::ClearAll() {
    // The lists are cleared in groups of one type, and a new event has to be added here by hand.
    for (GameEvent* e :
         {&OnPlayerShot, &OnStartLevel, &OnGameWin, &OnGameOver, &OnShowPopup, &OnHidePopup, &OnSoundOnOff,
          &OnMusicOnOff, &OnUpdateInfo, &OnHighScore, &OnChangeOutfit, &OnHeadshot, &OnUpdatePlayerHealth,
          &OnX2Coin, &OnLoadLevelDone, &OnGetWeaponFromAds}) {
        e->clear();
    }
    OnCharacterDie.clear();
    OnCharacterBorn.clear();
    for (CharacterHitEvent* e :
         {&OnWeaponHitHat, &OnWeaponHitShield, &OnWeaponHitHeadshot, &OnWeaponHitBody}) {
        e->clear();
    }
    OnNewArrow.clear();
    OnDestroyArrow.clear();
    OnArrowClash.clear();
    OnFireballExplosion.clear();
    OnActivedSupport.clear();
}
