#pragma once
// The battle scene's controller: sets the battle up (player, background, level layout, labels),
// holds the battle status, keeps the score label and the bars, stops game time while a popup is
// open, turns the level's win and loss into the end popups, and revives the player on a continue.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/core/Template.h"
#include "game/battle/GameManager.h"
#include "game/battle/PlayerInput.h"
#include "game/battle/presentation/UiBar.h"
#include "game/core/ReportEnums.h"
#include "game/core/TheEnumManager.h"
#include "game/ui/BattleLink.h"

namespace nock {
class Button;
class GameObject;
class Text;
}  // namespace nock

class MainCode_Gameplay : public nock::Component, public BattleControllerLink {
  public:
    static constexpr float kWinPopupDelay = 1.0f;
    static constexpr float kGameOverPopupDelay = 2.0f;
    static constexpr float kFirstArrowCheck = 0.1f;
    static constexpr float kArrowCheckInterval = 0.3f;
    static constexpr const char* kMainCameraName = "Main Camera";

    static inline nock::InstanceSlot<MainCode_Gameplay> Instance;

    GameManager GAME_MANAGER;
    nock::Ref<nock::Button> buPause;
    nock::Ref<nock::Text> txtLevel;
    nock::Ref<nock::Text> txtScore;
    nock::Ref<nock::GameObject> objHeadshot;
    bool IsShotTouching = false;
    PlayerInput m_PlayerInput;
    UiBar m_HpBar, m_ShieldBar, m_HatBar, m_EnemyBar;
    static inline const nock::Template* objCURRENG_BG = nullptr;
    int _indexOfBg = 0;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;
    // A press that began on the controller's touch area (its collider over the battle field).
    void onPointerDown() override;

    void SetScore(TheEnumManager::SCORE _score);
    void ShowHeadshotLable();
    void SetTextDamage(int _damage, nock::Vec2 _posOfEffect);
    void ContinueGame() override;
    void SetButton(nock::Button* _bu);

    void LoadBg();
    void LoadLevel(int _indexLevel);
    // The background of a level: 0 up to level 10, then the tens digit.
    static int BackgroundIndexForLevel(int level);

    void HandleGameWin();
    void HandleGameOver();
    void HandleShowPopup();
    void HandleHidePopup();
    void HandleUpdateInfo();
    void HandlePlayerHealth();
    void HandleLevelLoadDone();

  private:
    nock::Routine IeWaitToShowWin();
    void SpawnPlayer();
    void Report(GameActionType type, const std::string& details);
    static int CurrentLevel();
};
