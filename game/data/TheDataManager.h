#pragma once
// Owns the live player record. The record lives on the game server: the data manager logs the
// player in, replaces its default record by the server's copy and sends the whole record back
// after every change. The device keeps only the account id ("uid") and "firsttime".
//
// Saving keeps the server's copy from going backwards: at most one update is in flight, a save
// asked for meanwhile replaces the one waiting and goes when the answer arrives, an update that
// can succeed later (no answer, 408, 429, 5xx) is sent again with a growing delay while one the
// server refused for good is logged and dropped, and quitting gives the last record up to 2 s.
//
// The account file is the one truth for the player's id: the "uid" preference is written as
// before, but where it differs from the account's id the account wins and the preference is
// rewritten. When the account had to be made anew although the device knew an older one, the
// screens get a one-time notice through TakeFreshStartNotice().
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/core/DataManagerEnums.h"
#include "game/data/HttpHelper.h"
#include "game/data/InfoGame.h"
#include "game/data/OfflineProgress.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/Texts.h"
#include "game/data/ThePlayerData.h"

class TheDataManager : public nock::Component, public PlayerRecordHost {
  public:
    using ThePlayerData = ::ThePlayerData;
    using MODE = TheDataManagerEnums::MODE;
    using Text = std::optional<std::string>;

    static constexpr const char* kPlayerDataXml = "PlayerData.xml";
    static constexpr float kFirstSaveRetryDelay = 1.0f;  // real seconds
    static constexpr float kMaxSaveRetryDelay = 30.0f;
    static constexpr double kFinalSaveSeconds = 2.0;
    static constexpr TextKey kFreshStartText{"note.fresh_start"};

    static inline nock::InstanceSlot<TheDataManager> Instance;
    static inline int gameId = 1;
    static inline int channelId = 1;
    static inline bool& isTest = PlayerRecordHost::isTest;
    // How ResetGame goes back to the menu: the popup manager fills it in, since the data knows no
    // screens.
    static inline std::function<void()> ReturnToMenu;

    bool canSave = false;
    // Set once the server has answered the login, refused or not: until then the record is the
    // default one, which no battle may be built on.
    bool bLoginAnswered = false;
    MODE eMode = MODE::Release;
    InfoGame GAME_INFO;
    ThePlayerData THE_DATA_PLAYER;
    std::string PATH_OF_PLAYER_DATA_XML;

    void awake() override;
    void onDestroy() override;

    void Init();
    void LoadDataPlayer(const std::string& uid);
    void requestLogin(const std::string& uid, std::function<void(const Text&)> callback);
    void loginCallback(const Text& data);
    void SaveDataPlayer() override;
    void saveCallBack(const Text& data);
    void ResetGame();

    ThePlayerData& PlayerRecord() override { return THE_DATA_PLAYER; }

    // The text telling the player that this device starts afresh, once: set when the account
    // was lost with every copy and a new one made; the menu shows it when it next opens.
    std::optional<std::string> TakeFreshStartNotice();

    // Whether the game server cannot be reached just now (offline-first progress only): the
    // login went unanswered, or the last save found no server.
    bool IsOffline() const { return m_Offline.Offline() || bSaveUnreachable; }
    const OfflineProgress& Offline() const { return m_Offline; }

    // The save pipeline, for tests and tools.
    bool saveInFlight() const { return bSaveInFlight; }
    bool saveWaiting() const { return strWaitingSave.has_value(); }
    float saveRetryDelay() const { return fSaveRetryDelay; }

  private:
    std::string UpdateBody() const;
    void SendSave(std::string body);
    void OnSaveAnswer(const HttpHelper::Answer& answer, int generation);
    // Rewrites the "uid" preference where it differs from the account's id, saying why.
    void KeepUidPreference(const std::string& uid);
    nock::Routine RetrySave(float delay, int generation);
    void FinalSave();
    void KeepAccount();
    void DeletePlayerDataXml() const;
    // Offline-first progress: play on with the device's record, and keep asking the server.
    void PlayOffline();
    nock::Routine RetryLogin(float delay, int generation);
    // The record to play with once the server has answered with `server`.
    void TakeServerRecord(ThePlayerData server);

    bool bSaveInFlight = false;
    bool bRetryWaiting = false;
    std::string strInFlightSave;
    std::optional<std::string> strWaitingSave;  // the newest record not yet sent
    float fSaveRetryDelay = kFirstSaveRetryDelay;
    // Raised by Init: answers to a run that was started over are not acted on.
    int iGeneration = 0;
    bool bFreshStartNotice = false;
    OfflineProgress m_Offline;
    bool bSaveUnreachable = false;
    float fLoginRetryDelay = OfflineProgress::kFirstRetrySeconds;
};
