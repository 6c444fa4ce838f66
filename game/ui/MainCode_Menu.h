#pragma once
// The menu scene's controller: levels and best scores of both modes, the player's stats, the play
// buttons, the free-coin button (shown only while a rewarded video is ready) and the music.
// The play buttons wait, greyed out with a short note, until the server has answered the login:
// a battle built on the default record would play the wrong level with the wrong equipment.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "game/data/Texts.h"
#include "game/ui/ItemPanel.h"
#include "game/ui/ItemPanelManager.h"
#include "game/ui/PanelManager.h"

namespace nock {
class Button;
class GameObject;
class Text;
}  // namespace nock

class CharacterInMenu;

class MainCode_Menu : public nock::Component {
  public:
    static constexpr float kWatchAdCheckRate = 1.0f;  // seconds
    static constexpr float kInitDelay = 0.05f;
    static constexpr const char* kMainCameraName = "Main Camera";
    static constexpr TextKey kLoginWaitNote{"menu.logging_in"};

    static inline nock::InstanceSlot<MainCode_Menu> Instance;

    nock::Ref<nock::Button> buPlayMode_Campain, buPlayMode_Nightmare, buVideoReward, buSetting, buFreeCoin;
    nock::Ref<nock::Button> buStatistics;  // the statistics tab, in the top bar
    nock::Ref<nock::Text> txtFreeCoin;
    nock::Ref<nock::Text> txtCampaint_CurrentLevel, txtCampaint_HighScore;
    nock::Ref<nock::Text> txtNightmare_CurrentLevel, txtNightmare_HighScore;
    nock::Ref<nock::Text> txtPlayer_Hp, txtPlayer_Shield, txtPlayer_Hat, txtPlayer_Damage;
    nock::Ref<nock::GameObject> objTextTest;
    // Shown over the play buttons while the login is pending.
    nock::Ref<nock::Text> txtLoginNote;

    nock::Ref<CharacterInMenu> m_MainCharacter;
    PanelManager m_PanelManager;
    ItemPanelManager m_ItemPanelManager;
    ItemPanel m_OutfitPanel;

    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void SetButton(nock::Button* button);
    void Init();
    void ShowPlayerInfo(bool active);
    void HandleOnUpdateInfo();
    void ShowButtonWatchAd();

    // Whether the play buttons take presses: the login has answered.
    bool PlayReady() const { return bPlayReady; }
    // The server has answered the login (or there is no data manager to wait for). Until then
    // the record is the default one: a battle or a purchase made on it would be undone by the
    // answer.
    static bool LoginAnswered();

  private:
    void ShowLevels();
    void SetPlayReady(bool ready);
    // Once, when the login has answered: a device that lost its account is told it starts afresh.
    void ShowFreshStartNotice();
    void StartBattle(bool nightmare);

    bool bPlayReady = false;
};
