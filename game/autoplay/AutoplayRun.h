#pragma once
// The autoplay run: starts at the menu, waits for the login as the play buttons do, sets the mode
// and level asked for and presses the mode's play button, then plays
// battle after battle with the pilot, one JSON line per battle on the output, pressing the end
// popups' buttons to go on (a win advances the level as the victory popup does). It quits the
// engine after the last battle.
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/autoplay/AutoplayPilot.h"
#include "game/autoplay/BattleReport.h"
#include "game/autoplay/PointerHand.h"

namespace nock {
class Button;
class Engine;
}  // namespace nock

class Arrow;
class CharacterBase;
class MainCode_Gameplay;
class TheUiManager;

namespace autoplay {

struct AutoplayOptions {
    std::string mode;          // "campain" or "nightmare"; empty keeps the record's
    std::optional<int> level;  // empty keeps the record's
    int battles = 1;
    std::ostream* out = nullptr;  // the JSON lines; standard output when null
    bool quitWhenDone = true;
    // Takes over the battle on screen instead of starting from the menu, and leaves the end
    // popup to whoever handed it the battle (a script walking through the screens).
    bool fromBattle = false;
    PilotSkill skill;
};

class AutoplayRun : public nock::Component {
  public:
    static constexpr double kLoginWait = 10.0;  // wall-clock seconds before saying the login is slow
    static constexpr std::chrono::milliseconds kLoginPoll{2};  // wall-clock pause per tick while waiting
    static constexpr int kPopupSettleTicks = 30;  // a popup's entrance before its button is pressed
    static constexpr double kButtonGiveUp = 3.0;  // real seconds before changing scene without it

    explicit AutoplayRun(AutoplayOptions options);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    bool Done() const { return stage_ == Stage::Done; }
    // Counts, not the reports themselves: a run of thousands of battles keeps its memory flat.
    int BattlesPlayed() const { return battlesPlayed_; }
    int Victories() const { return victories_; }
    const BattleReport& LastReport() const { return lastReport_; }

    void HandleNewArrow(Arrow* _arrow);
    void HandleHitBody(CharacterBase* _character, Arrow* _arrow);
    void HandleHitHeadshot(CharacterBase* _character, Arrow* _arrow);
    void HandleHitHat(CharacterBase* _character, Arrow* _arrow);
    void HandleHitShield(CharacterBase* _character, Arrow* _arrow);
    void HandleCharacterDie(CharacterBase* _character);
    void HandleSupport(TheEnumManager::SUPPORT _support);

  private:
    enum class Stage { WaitLogin, WaitBattle, Playing, Ended, Done };

    void WaitLogin();
    void SetUpRecord();
    void PressPlay();
    void WaitBattle();
    void Play();
    void Ended();
    void BeginBattle(MainCode_Gameplay& battle);
    void FinishBattle(const char* result);
    void CountAppearances();
    void CountLaunches();
    void CloseTutorial(TheUiManager& ui);
    bool CloseAd();
    void CountHit(CharacterBase* _character, Arrow* _arrow, bool headshot);
    bool PressPopupButton(nock::Button* button);
    void ChangeSceneByHand();
    void Reseed();

    AutoplayOptions options_;
    std::unique_ptr<PointerHand> hand_;
    std::unique_ptr<AutoplayPilot> pilot_;
    Stage stage_ = Stage::WaitLogin;
    nock::Ref<MainCode_Gameplay> battle_;
    BattleReport report_;
    std::vector<bool> seen_;
    double startTime_ = 0.0;
    double realStart_ = 0.0;
    std::chrono::steady_clock::time_point started_;
    int popupTicks_ = 0;
    bool toldLate_ = false;
    int adTicks_ = 0;
    bool pressed_ = false;
    int battlesPlayed_ = 0;
    int victories_ = 0;
    BattleReport lastReport_;
    std::vector<nock::Ref<Arrow>> launched_;  // announced this tick, counted on the next
};

// The run as the command line asks for it, on an object that outlives the scenes.
AutoplayRun* InstallAutoplay(nock::Engine& engine, AutoplayOptions options);

}  // namespace autoplay
