/*
 * Drives the game through a run of battles as a state machine: update switches on stage_, and the
 * step methods move it from the login wait into a battle, on to the end popup and back until the
 * requested count is reached. Event handlers run beside it and fill report_, which FinishBattle
 * prints as a line of JSON. They ignore events outside Stage::Playing, so BeginBattle clears the
 * tallies before it sets that stage. battle_ keeps hold of the battle being left, which lets
 * WaitBattle tell a finished scene change from a press that did nothing.
 */
#include "game/autoplay/AutoplayRun.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdScreen.h"
#include "game/battle/Arrow.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheLevel.h"
#include "game/core/TheEventManager.h"
#include "game/data/CharacterData.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/TheDataManager.h"
#include "game/ui/Gameover.h"
#include "game/ui/MainCode_Menu.h"
#include "game/ui/TheUiManager.h"
#include "game/ui/Tutorial.h"
#include "game/ui/Victory.h"

using POP_UP = TheUiManager::POP_UP;
using STATUS = GameManager::GAME_STATUS;
using KIND = TheEnumManager::KIND_OF_CHARACTER;

namespace autoplay {

namespace {

// False for null or for missing DATA, whereas KindOf answers KIND::character for the same input.
// The two are not interchangeable: a null shooter must not be credited with the player's shots.
bool IsPlayer(const CharacterBase* c) {
    return c && c->DATA && c->DATA->eKindOfCharacter == KIND::character;
}

// The fallback matters in CountHit, where an unknown owner must not match KIND::enemy_soldier.
KIND KindOf(const CharacterBase* c) {
    return c && c->DATA ? c->DATA->eKindOfCharacter : KIND::character;
}

// The enum value is the index into LIST_POP_UP, so the list has to be in enum order. A short list
// or an empty slot gives null. Whether the popup is on screen is not looked at, so Ended checks
// isShowing as well.
template <class T>
T* PopupComponent(TheUiManager& ui, POP_UP kind) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= ui.LIST_POP_UP.size()) return nullptr;
    nock::GameObject* popup = ui.LIST_POP_UP[index].objPopup.get();
    return popup ? popup->getComponent<T>() : nullptr;
}

}  // namespace

AutoplayRun::AutoplayRun(AutoplayOptions options) : options_(std::move(options)) {
    // Zero or a negative count still plays one battle, since the count is compared only after a
    // battle has finished.
    if (options_.battles < 1) options_.battles = 1;
    if (options_.fromBattle) stage_ = Stage::WaitBattle;
}

// The hand is built first because the pilot works through a reference to it. The XOR gives the
// pilot a seed that differs from the engine's own. Reseed is needed here only when taking over a
// battle, since the menu route reseeds in PressPlay.
void AutoplayRun::awake() {
    hand_ = std::make_unique<PointerHand>(engine());
    pilot_ = std::make_unique<AutoplayPilot>(engine(), *hand_, engine().config().seed ^ 0x9e3779b97f4a7c15ull,
                                             options_.skill);
    realStart_ = time().realtimeAsDouble();
    started_ = std::chrono::steady_clock::now();
    if (options_.fromBattle) Reseed();
}

// The events are static and take this object's address, so whatever is added here must be removed
// in onDisable. A new handler needs a line in both.
void AutoplayRun::onEnable() {
    TheEventManager::OnNewArrow.add(this, &AutoplayRun::HandleNewArrow);
    TheEventManager::OnWeaponHitBody.add(this, &AutoplayRun::HandleHitBody);
    TheEventManager::OnWeaponHitHeadshot.add(this, &AutoplayRun::HandleHitHeadshot);
    TheEventManager::OnWeaponHitHat.add(this, &AutoplayRun::HandleHitHat);
    TheEventManager::OnWeaponHitShield.add(this, &AutoplayRun::HandleHitShield);
    TheEventManager::OnCharacterDie.add(this, &AutoplayRun::HandleCharacterDie);
    TheEventManager::OnActivedSupport.add(this, &AutoplayRun::HandleSupport);
}

void AutoplayRun::onDisable() {
    // The pilot exists only once awake has run, hence the null check.
    if (pilot_) pilot_->Pause();  // taken off the battle mid-aim: let the pointer go
    TheEventManager::OnNewArrow.remove(this, &AutoplayRun::HandleNewArrow);
    TheEventManager::OnWeaponHitBody.remove(this, &AutoplayRun::HandleHitBody);
    TheEventManager::OnWeaponHitHeadshot.remove(this, &AutoplayRun::HandleHitHeadshot);
    TheEventManager::OnWeaponHitHat.remove(this, &AutoplayRun::HandleHitHat);
    TheEventManager::OnWeaponHitShield.remove(this, &AutoplayRun::HandleHitShield);
    TheEventManager::OnCharacterDie.remove(this, &AutoplayRun::HandleCharacterDie);
    TheEventManager::OnActivedSupport.remove(this, &AutoplayRun::HandleSupport);
}

void AutoplayRun::update() {
    // Runs before the stage step so that arrows announced since the last tick are credited before
    // Play can finish the battle.
    CountLaunches();
    switch (stage_) {
        case Stage::WaitLogin:
            WaitLogin();
            break;
        case Stage::WaitBattle:
            WaitBattle();
            break;
        case Stage::Playing:
            Play();
            break;
        case Stage::Ended:
            Ended();
            break;
        case Stage::Done:
            break;
    }
}

// --- before the first battle

void AutoplayRun::WaitLogin() {
    // The bot starts where a player does: at the menu, whose play buttons wait for the login.
    // The answer comes in any case: the request's own time-out ends a wait on a silent server.
    MainCode_Menu* menu = MainCode_Menu::Instance.get();
    TheUiManager* ui = TheUiManager::Instance.get();
    // The popup counter does not advance during a scene load, so the settle time below is spent on
    // a menu that is really there.
    if (!menu || !ui || ui->bLoadingScene) return;
    if (!menu->PlayReady()) {
        // Wall-clock seconds: the server answers in its own time however fast the headless clock runs.
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started_;
        if (!toldLate_ && waited.count() > kLoginWait) {
            nock::logLine("autoplay: still waiting for the game server's login answer");
            toldLate_ = true;
        }
        // Headless ticks cost nothing: without a pause the wait would burn through seconds of
        // the virtual clock and move every later --screenshot-at moment within the battle.
        std::this_thread::sleep_for(kLoginPoll);
        return;
    }
    // The counter is zero only on the first ready tick, which keeps this message from repeating
    // through the settle ticks.
    if (TheDataManager* data = TheDataManager::Instance.get(); data && !data->canSave)
        if (popupTicks_ == 0)
            nock::logLine("autoplay: no record from the game server; playing the local one");
    // Lets 30 ready ticks pass and acts on the 31st, then zeroes the counter because the popups of
    // the battle share it.
    if (++popupTicks_ <= kPopupSettleTicks) return;
    popupTicks_ = 0;
    SetUpRecord();
}

// The record has to be changed before PressPlay, which picks the button from the record's mode. An
// empty or unknown mode string leaves the mode as it was, and an unset level does the same for the
// level.
void AutoplayRun::SetUpRecord() {
    ThePlayerData& record = PlayerRecordHost::Record();
    if (options_.mode == "nightmare")
        record.eGAME_MODE = TheEnumManager::GAME_MODE::nightmare;
    else if (options_.mode == "campain")
        record.eGAME_MODE = TheEnumManager::GAME_MODE::campain;
    if (options_.level) record.SetCURRENT_LEVEL(*options_.level);
    PlayerRecordHost::Save();
    PressPlay();
}

// Also the retry from WaitBattle, so it sets up the whole wait again. Clearing battle_ marks that
// no old battle is being left, and restarting realStart_ gives the new press its full
// kButtonGiveUp. When the tap cannot be made, the menu's handler is called directly.
void AutoplayRun::PressPlay() {
    MainCode_Menu* menu = MainCode_Menu::Instance.get();
    if (!menu) return;
    const bool nightmare = PlayerRecordHost::Record().eGAME_MODE == TheEnumManager::GAME_MODE::nightmare;
    nock::Button* play = (nightmare ? menu->buPlayMode_Nightmare : menu->buPlayMode_Campain).get();
    Reseed();
    battle_ = nullptr;
    stage_ = Stage::WaitBattle;
    realStart_ = time().realtimeAsDouble();
    if (PressPopupButton(play)) return;
    nock::logLine("autoplay: the play button cannot be tapped; pressing it directly");
    menu->SetButton(play);
}

// Adds the number of finished battles to the seed: with seed 7, the first battle starts from 7 and
// the third from 9. A repeated press before the same battle gets the same seed again, because
// battlesPlayed_ changes only in FinishBattle.
void AutoplayRun::Reseed() {
    // The server answers in wall-clock time, so how many ticks went by before a battle varies
    // from run to run; starting each battle from the seed keeps --seed repeatable.
    random().seed(engine().config().seed + static_cast<std::uint64_t>(battlesPlayed_));
}

// The fallback when a popup's button had no effect. It remembers the battle still on screen and
// restarts the timer, so WaitBattle waits for that battle to go away and tries again if it is
// still there after kButtonGiveUp.
void AutoplayRun::ChangeSceneByHand() {
    Reseed();
    battle_ = MainCode_Gameplay::Instance.get();
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->LoadScene(TheUiManager::SCENE::Gameplay);
    stage_ = Stage::WaitBattle;
    realStart_ = time().realtimeAsDouble();
}

// --- one battle

void AutoplayRun::WaitBattle() {
    if (MainCode_Menu* menu = MainCode_Menu::Instance.get(); menu && !battle_) {
        // Still at the menu: the tap on the play button may have been lost.
        if (time().realtimeAsDouble() - realStart_ > kButtonGiveUp) {
            nock::logLine("autoplay: the play button changed nothing; pressing it again");
            PressPlay();
        }
        return;
    }
    if (battle_) {
        // Still the old battle: the button press may have been lost; go on without it.
        if (time().realtimeAsDouble() - realStart_ > kButtonGiveUp) {
            nock::logLine("autoplay: the popup's button changed nothing; loading the battle directly");
            ChangeSceneByHand();
        }
        return;
    }
    if (MainCode_Gameplay* battle = MainCode_Gameplay::Instance.get()) BeginBattle(*battle);
}

// Wipes what the last battle left behind before Playing lets the handlers count. Level and mode
// are copied now, so the report names the battle as it started even if the record moves on when it
// is won.
void AutoplayRun::BeginBattle(MainCode_Gameplay& battle) {
    battle_ = &battle;
    const ThePlayerData& record = PlayerRecordHost::Record();
    report_ = BattleReport{};
    launched_.clear();
    report_.level = record.CURRENT_LEVEL();
    report_.mode = std::string(toString(record.eGAME_MODE));
    seen_.clear();
    startTime_ = time().timeAsDouble();
    pilot_->Reset();
    stage_ = Stage::Playing;
    nock::logLine("autoplay: battle " + std::to_string(battlesPlayed_ + 1) + ", " + report_.mode + " level " +
                  std::to_string(report_.level));
}

// The order of checks decides who has the pointer. Appearances are counted first so that enemies
// are noted even on a tick that ends the battle. An ad comes before the popups, the end popups
// before the tutorial, and the pilot steps only when nothing is showing and the status is playing.
void AutoplayRun::Play() {
    MainCode_Gameplay* battle = battle_.get();
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!battle || !ui) return;
    CountAppearances();
    if (CloseAd()) return;
    // Both conditions are needed. A victory popup without the matching status falls through to the
    // general popup check and merely pauses the pilot.
    if (ui->isShowing(POP_UP::victory) && battle->GAME_MANAGER.IsCurrent(STATUS::victory))
        return FinishBattle("victory");
    if (ui->isShowing(POP_UP::gameover)) return FinishBattle("gameover");
    if (ui->isShowing(POP_UP::tutorial)) {
        pilot_->Pause();
        CloseTutorial(*ui);
        return;
    }
    // Reached only with no tutorial showing, so the next one gets its full settle time.
    popupTicks_ = 0;
    if (ui->isShowing() || !battle->GAME_MANAGER.IsCurrent(STATUS::playing)) {
        pilot_->Pause();
        return;
    }
    pilot_->Step();
}

// An interstitial between battles pauses the field like a popup; the bot closes it.
bool AutoplayRun::CloseAd() {
    AdScreen* screen = AdScreen::Current();
    if (!screen || !screen->IsShowing()) {
        adTicks_ = 0;
        return false;
    }
    pilot_->Pause();
    if (++adTicks_ > kPopupSettleTicks) {
        PressPopupButton(screen->CloseButton());
        adTicks_ = 0;
    }
    return true;
}

void AutoplayRun::CloseTutorial(TheUiManager& ui) {
    Tutorial* tutorial = PopupComponent<Tutorial>(ui, POP_UP::tutorial);
    // The counter advances even while the component is missing, and it is zeroed after a tap, so a
    // tutorial that stays open is tapped again later.
    if (++popupTicks_ <= kPopupSettleTicks || !tutorial) return;
    PressPopupButton(tutorial->buClose.get());
    popupTicks_ = 0;
}

// Polls the level because an enemy counts as appeared once its object is active, not when it is
// listed. seen_ runs parallel to LIST_ENEMY by index, so a slot is counted once however often its
// enemy is switched off and on. This needs the list to keep its order during a battle.
void AutoplayRun::CountAppearances() {
    TheLevel* level = TheLevel::Instance.get();
    if (!level) return;
    report_.enemies = static_cast<int>(level->LIST_ENEMY.size());
    // Growing keeps the old flags and starts new slots as unseen.
    seen_.resize(level->LIST_ENEMY.size(), false);
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        CharacterBase* enemy = level->LIST_ENEMY[i].get();
        if (!enemy || !enemy->gameObject().activeInHierarchy()) continue;
        report_.boss = report_.boss || enemy->IsBoss;
        if (seen_[i]) continue;
        seen_[i] = true;
        ++report_.Kind(KindOf(enemy)).appeared;
    }
}

// Pausing comes first so the pointer is released before the popup needs it. Launches are counted
// once more because stage_ is about to change and BeginBattle clears what is left in launched_.
void AutoplayRun::FinishBattle(const char* result) {
    pilot_->Pause();
    CountLaunches();
    report_.result = result;
    if (TheLevel* level = TheLevel::Instance.get()) report_.score = level->iPlayerScore;
    report_.seconds = time().timeAsDouble() - startTime_;
    std::ostream& out = options_.out ? *options_.out : std::cout;
    // Flushed at once so a reader of the stream gets the result while later battles are still
    // running.
    out << report_.JsonLine() << '\n' << std::flush;
    ++battlesPlayed_;
    if (report_.result == "victory") ++victories_;
    lastReport_ = report_;
    popupTicks_ = 0;
    pressed_ = false;
    stage_ = Stage::Ended;
    // The last battle goes straight to Done, so Ended never presses its popup and the end screen
    // stays as it is.
    if (battlesPlayed_ >= options_.battles) {
        stage_ = Stage::Done;
        if (options_.quitWhenDone) engine().quit(0);
    }
}

// Starts acting on the 30th tick after the battle ended. On a win it keeps coming back until
// bCanClickButton is set, and only then leaves this stage.
void AutoplayRun::Ended() {
    TheUiManager* ui = TheUiManager::Instance.get();
    if (!ui || ++popupTicks_ < kPopupSettleTicks || pressed_) return;
    nock::Button* next = nullptr;
    if (Victory* victory = PopupComponent<Victory>(*ui, POP_UP::victory);
        victory && ui->isShowing(POP_UP::victory)) {
        // Its buttons do nothing until the coins have been counted.
        if (!victory->bCanClickButton) return;
        next = victory->buContinue.get();
    } else if (Gameover* gameover = PopupComponent<Gameover>(*ui, POP_UP::gameover);
               gameover && ui->isShowing(POP_UP::gameover))
        next = gameover->buReplay.get();
    pressed_ = true;
    // The seed, the old battle and the timer are set before the tap, so WaitBattle finds them in
    // place whatever the tap starts. With no button found the stage changes all the same, and the
    // timeout there loads the scene directly.
    Reseed();
    battle_ = MainCode_Gameplay::Instance.get();
    realStart_ = time().realtimeAsDouble();
    stage_ = Stage::WaitBattle;
    if (!PressPopupButton(next)) nock::logLine("autoplay: no button to go on with");
}

// True means the tap was accepted, not that the button reacted, which is why WaitBattle keeps a
// timeout. A null button, one outside a canvas or one with an empty screen rectangle gives false.
bool AutoplayRun::PressPopupButton(nock::Button* button) {
    nock::Canvas* canvas = button ? button->gameObject().getComponentInParent<nock::Canvas>() : nullptr;
    if (!canvas) return false;
    const nock::Rect rect = canvas->screenRectOf(button->gameObject());
    return !rect.empty() && hand_->Tap(rect.center());
}

// --- what happened, from the bus

void AutoplayRun::HandleNewArrow(Arrow* _arrow) {
    // A projectile announces itself before it learns its shooter: look on the next tick.
    if (stage_ == Stage::Playing && _arrow) launched_.push_back(_arrow);
}

void AutoplayRun::CountLaunches() {
    // An arrow that is gone by now, or has no owner yet, is dropped without being counted, since
    // the list is emptied after this one pass.
    for (const nock::Ref<Arrow>& ref : launched_) {
        Arrow* arrow = ref.get();
        CharacterBase* owner = arrow ? arrow->Owner() : nullptr;
        if (IsPlayer(owner))
            ++report_.shots;
        else if (owner)
            ++report_.Kind(KindOf(owner)).attacks;
    }
    launched_.clear();
}

// Shared by the four hit handlers. Only a player's arrow on a non-player counts as a hit, and a
// headshot raises both counters, so headshots are a subset of hits.
void AutoplayRun::CountHit(CharacterBase* _character, Arrow* _arrow, bool headshot) {
    if (stage_ != Stage::Playing || !_character || !_arrow) return;
    CharacterBase* owner = _arrow->Owner();
    if (IsPlayer(owner) && !IsPlayer(_character)) {
        ++report_.hits;
        if (headshot) ++report_.headshots;
    }
    // A soldier's strike never flies: it shows up only as its hit on the player.
    if (IsPlayer(_character) && KindOf(owner) == KIND::enemy_soldier)
        ++report_.Kind(KIND::enemy_soldier).attacks;
}

void AutoplayRun::HandleHitBody(CharacterBase* _character, Arrow* _arrow) {
    CountHit(_character, _arrow, false);
}
void AutoplayRun::HandleHitHeadshot(CharacterBase* _character, Arrow* _arrow) {
    CountHit(_character, _arrow, true);
}
void AutoplayRun::HandleHitHat(CharacterBase* _character, Arrow* _arrow) {
    CountHit(_character, _arrow, false);
}
void AutoplayRun::HandleHitShield(CharacterBase* _character, Arrow* _arrow) {
    CountHit(_character, _arrow, false);
}

// The boss flag is set here too, in case a boss dies before CountAppearances has seen it active.
void AutoplayRun::HandleCharacterDie(CharacterBase* _character) {
    if (stage_ != Stage::Playing || !_character || IsPlayer(_character)) return;
    ++report_.Kind(KindOf(_character)).died;
    report_.boss = report_.boss || _character->IsBoss;
}

void AutoplayRun::HandleSupport(TheEnumManager::SUPPORT _support) {
    // The enum value is the array index, which is also how the report turns the index back into a
    // name.
    if (stage_ == Stage::Playing) ++report_.supports[static_cast<std::size_t>(_support)];
}

AutoplayRun* InstallAutoplay(nock::Engine& engine, AutoplayOptions options) {
    nock::GameObject* obj = engine.createObject("Autoplay");
    // Battles are separate scenes; without this the object would go at the first scene change, and
    // the counts with it.
    obj->dontDestroyOnLoad();
    return obj->addComponent<AutoplayRun>(std::move(options));
}

}  // namespace autoplay
