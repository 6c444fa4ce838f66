#include "game/data/TheDataManager.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/core/TheEventManager.h"
#include "game/data/DataFolder.h"
#include "game/data/HttpHelper.h"
#include "game/data/ServerMessages.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/VuvuriManager.h"
#include "game/data/WendralSdkManager.h"

using namespace nock;

namespace {
constexpr const char* kLoginPath = "/api/user/login";
constexpr const char* kUpdatePath = "/api/user/updateGameinfo";

// The record text inside an update body.
std::string SentRecord(const std::string& body) {
    const auto j = nlohmann::json::parse(body, nullptr, false);
    return j.is_object() && j.contains("gameinfo") && j["gameinfo"].is_string()
               ? j["gameinfo"].get<std::string>()
               : std::string();
}
}  // namespace

void TheDataManager::awake() {
    if (!claimPersistentInstance(Instance, *this)) return;
    PlayerRecordHost::Bind(this);
    if (auto info = InfoGame::LoadFile(InfoGame::DefaultPath())) GAME_INFO = *info;
    Init();
}

void TheDataManager::onDestroy() {
    if (Instance.get() != this) return;  // a duplicate that went at once
    FinalSave();
    PlayerRecordHost::Bind(nullptr);
    Instance.release(*this);
}

void TheDataManager::Init() {
    canSave = false;
    bLoginAnswered = false;
    THE_DATA_PLAYER = ThePlayerData{};
    PATH_OF_PLAYER_DATA_XML = (persistentDataPath() / kPlayerDataXml).string();
    ++iGeneration;
    strWaitingSave.reset();
    bRetryWaiting = false;
    fSaveRetryDelay = kFirstSaveRetryDelay;
    m_Offline = OfflineProgress(OfflineProgress::EnabledIn(engine().prefs()), OfflineCache::InDataFolder());
    bSaveUnreachable = false;
    fLoginRetryDelay = OfflineProgress::kFirstRetrySeconds;

    WendralSdkManager& sdk = WendralSdkManager::Get(engine());
    const bool loggedIn = sdk.isLogin();
    const std::string uid = engine().prefs().getString("uid");
    if (loggedIn && !uid.empty()) {
        // The account is the one truth for the id: a preference that drifted from it would log
        // in as a stranger, or as a player whose secret this device no longer holds.
        const std::string accountId = sdk.getActivityClass().accountId();
        LoadDataPlayer(accountId.empty() ? uid : accountId);
        return;
    }
    if (loggedIn) sdk.logout();
    sdk.startCoroutine(sdk.login());
}

void TheDataManager::LoadDataPlayer(const std::string& uid) {
    Preferences& prefs = engine().prefs();
    if (prefs.getInt("firsttime", 0) == 0) {
        prefs.setString("uid", uid);
        prefs.save();
        DeletePlayerDataXml();
    } else {
        KeepUidPreference(uid);
    }
    THE_DATA_PLAYER.uid = uid;
    const int generation = iGeneration;
    requestLogin(uid, [this, generation](const Text& data) {
        if (generation == iGeneration) loginCallback(data);
    });
}

void TheDataManager::KeepUidPreference(const std::string& uid) {
    Preferences& prefs = engine().prefs();
    const std::string stored = prefs.getString("uid");
    if (stored == uid) return;
    AccountProvider& account = WendralSdkManager::Get(engine()).getActivityClass();
    if (account.madeNewAccount() && !stored.empty()) {
        logLine("uid: the account of " + stored + " is gone; this device starts afresh as " + uid);
        bFreshStartNotice = true;
    } else {
        logLine("uid: the preference holds \"" + stored + "\" but the account is " + uid +
                "; the account's id is used and the preference rewritten");
    }
    prefs.setString("uid", uid);
    prefs.save();
}

std::optional<std::string> TheDataManager::TakeFreshStartNotice() {
    if (!bFreshStartNotice) return std::nullopt;
    bFreshStartNotice = false;
    return kFreshStartText.str();
}

void TheDataManager::requestLogin(const std::string& uid, std::function<void(const Text&)> callback) {
    const LoginUserEntity body{channelId, gameId, uid};
    logLine("requestLogin==" + body.ToJson());
    startCoroutine(HttpHelper::Get(engine()).PostRequest(kLoginPath, body.ToJson(), std::move(callback)));
}

void TheDataManager::loginCallback(const Text& data) {
    logLine("loginCallback==" + data.value_or(""));
    bLoginAnswered = true;
    if (!data && m_Offline.Enabled()) {
        PlayOffline();
        return;
    }
    const auto answer = data ? LoginUserRspEntity::FromJson(*data) : std::nullopt;
    if (!answer || !answer->data || answer->resultCode != 200) return;
    logLine("loginCallback001==");

    const std::string& gameinfo = answer->data->gameinfo;
    if (!gameinfo.empty()) {
        logLine("loginCallback003==" + gameinfo);
        std::string error;
        auto record = ThePlayerData::FromJson(gameinfo, &error);
        if (!record) {
            // Keep the default record and save nothing: better than overwriting the server's
            // copy, which may only be unreadable to this version.
            logLine("loginCallback: the stored record is refused: " + error);
            return;
        }
        // The record's own uid is only a copy: the account logged in is who saves from now on.
        if (record->uid != THE_DATA_PLAYER.uid) {
            logLine("loginCallback: the stored record names \"" + record->uid + "\"; it is kept as " +
                    THE_DATA_PLAYER.uid);
            record->uid = THE_DATA_PLAYER.uid;
        }
        TakeServerRecord(std::move(*record));
        TheEventManager::PostGameEvent_OnUpdateInfo();
        canSave = true;
        if (m_Offline.MergedSomething()) SaveDataPlayer();
    } else {
        logLine("loginCallback002==");
        if (m_Offline.Enabled()) {
            // The server holds nothing yet: the device's own progress, if any, is the record.
            THE_DATA_PLAYER = m_Offline.NothingOnServer(THE_DATA_PLAYER);
            if (m_Offline.MergedSomething()) TheEventManager::PostGameEvent_OnUpdateInfo();
        } else {
            // No record yet: the server's is a new one, with the catalog's starting supports that
            // the record in memory already got at start.
            ThePlayerData fresh;
            fresh.uid = THE_DATA_PLAYER.uid;
            if (const TheWeaponManager* catalog = TheWeaponManager::Instance.get())
                for (const TheWeaponManager::Support& entry : catalog->LIST_SUPPORT())
                    fresh.SetSupport(entry._supportData.eSupport, entry._supportData.iDefaultValue);
            TakeServerRecord(std::move(fresh));
        }
        canSave = true;
        SaveDataPlayer();
    }

    Preferences& prefs = engine().prefs();
    if (prefs.getInt("firsttime", 0) == 0) {
        VuvuriManager::Get(engine()).submitGameActionType(THE_DATA_PLAYER.uid,
                                                          GameActionType::FIRST_ENTER_GAME, "");
        prefs.setInt("firsttime", 1);
        prefs.save();
    }
    VuvuriManager::Get(engine()).SendWaiting(THE_DATA_PLAYER.uid);
}

std::string TheDataManager::UpdateBody() const {
    return UpdateUserEntity{THE_DATA_PLAYER.uid, THE_DATA_PLAYER.ToJson()}.ToJson();
}

void TheDataManager::TakeServerRecord(ThePlayerData server) {
    if (!m_Offline.Enabled()) {
        THE_DATA_PLAYER = std::move(server);
        return;
    }
    THE_DATA_PLAYER = m_Offline.BackOnline(server, THE_DATA_PLAYER);
}

void TheDataManager::PlayOffline() {
    if (auto record = m_Offline.GoOffline(THE_DATA_PLAYER.uid)) {
        record->uid = THE_DATA_PLAYER.uid;
        THE_DATA_PLAYER = std::move(*record);
        TheEventManager::PostGameEvent_OnUpdateInfo();
    }
    startCoroutine(RetryLogin(fLoginRetryDelay, iGeneration));
    fLoginRetryDelay = std::min(fLoginRetryDelay * 2.0f, OfflineProgress::kMaxRetrySeconds);
}

Routine TheDataManager::RetryLogin(float delay, int generation) {
    co_await WaitForSecondsRealtime{delay};
    if (generation != iGeneration || !m_Offline.Offline()) co_return;
    requestLogin(THE_DATA_PLAYER.uid, [this, generation](const Text& data) {
        if (generation == iGeneration) loginCallback(data);
    });
}

void TheDataManager::SaveDataPlayer() {
    if (m_Offline.Offline()) {
        m_Offline.Changed(THE_DATA_PLAYER);
        return;
    }
    if (!canSave) return;
    m_Offline.Changed(THE_DATA_PLAYER);
    KeepAccount();
    std::string body = UpdateBody();
    logLine("SaveDataPlayer==" + body);
    // One update at a time, so the server never gets an older record after a newer one.
    if (bSaveInFlight || bRetryWaiting) {
        strWaitingSave = std::move(body);
        return;
    }
    SendSave(std::move(body));
}

void TheDataManager::SendSave(std::string body) {
    bSaveInFlight = true;
    strInFlightSave = body;
    const int generation = iGeneration;
    startCoroutine(HttpHelper::Get(engine()).PostRequestForAnswer(
        kUpdatePath, std::move(body),
        [this, generation](const HttpHelper::Answer& answer) { OnSaveAnswer(answer, generation); }));
}

void TheDataManager::saveCallBack(const Text& data) {
    logLine("saveCallBack==" + data.value_or(""));
}

void TheDataManager::OnSaveAnswer(const HttpHelper::Answer& answer, int generation) {
    saveCallBack(answer.text);
    bSaveInFlight = false;
    bSaveUnreachable = m_Offline.Enabled() && !answer.text && HttpHelper::WorthRetrying(answer.status);
    if (answer.text) {
        fSaveRetryDelay = kFirstSaveRetryDelay;
        if (m_Offline.Enabled()) m_Offline.Confirmed(SentRecord(strInFlightSave));
    } else if (!HttpHelper::WorthRetrying(answer.status)) {
        // Refused for good (a bad body, a wrong secret, too large): the same body would be
        // refused again, and retrying it would hold every later save behind it.
        logLine("SaveDataPlayer: the server refused the record with HTTP " + std::to_string(answer.status) +
                "; it is not sent again");
        fSaveRetryDelay = kFirstSaveRetryDelay;
    } else if (generation == iGeneration) {
        // The newest record goes again later; a newer one waiting already supersedes this one.
        if (!strWaitingSave) strWaitingSave = strInFlightSave;
        bRetryWaiting = true;
        startCoroutine(RetrySave(fSaveRetryDelay, iGeneration));
        fSaveRetryDelay = std::min(fSaveRetryDelay * 2.0f, kMaxSaveRetryDelay);
        return;
    }
    if (strWaitingSave && !bRetryWaiting) {
        std::string next = std::move(*strWaitingSave);
        strWaitingSave.reset();
        SendSave(std::move(next));
    }
}

Routine TheDataManager::RetrySave(float delay, int generation) {
    // Real time: a save must not wait for a paused game.
    co_await WaitForSecondsRealtime{delay};
    if (generation != iGeneration) co_return;
    bRetryWaiting = false;
    if (strWaitingSave && !bSaveInFlight) {
        std::string next = std::move(*strWaitingSave);
        strWaitingSave.reset();
        SendSave(std::move(next));
    }
}

void TheDataManager::KeepAccount() {
    // The account files may have gone while the game ran; the next run must still find them.
    if (WendralSdkManager* sdk = WendralSdkManager::Instance.get()) sdk->getActivityClass().keepAccount();
}

void TheDataManager::FinalSave() {
    if (m_Offline.Offline()) {
        m_Offline.Changed(THE_DATA_PLAYER);
        return;
    }
    if (!canSave) return;
    KeepAccount();
    m_Offline.Changed(THE_DATA_PLAYER);
    HttpClient* http = engine().service<HttpClient>();
    if (!http) return;
    const std::string body = UpdateBody();
    logLine("SaveDataPlayer==" + body);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kFinalSaveSeconds);
    const auto left = [&] {
        return std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    };
    // An update still on its way must land first, or it would overwrite this last one.
    if (bSaveInFlight && !http->drain(kFinalSaveSeconds)) {
        logLine("SaveDataPlayer: the server did not answer in time; the last changes stay unsent");
        return;
    }
    HttpHelper::PostNow(engine(), kUpdatePath, body, [this, body](const Text& data) {
        logLine("saveCallBack==" + data.value_or(""));
        if (data) m_Offline.Confirmed(SentRecord(body));
    });
    http->drain(std::max(0.0, left()));
}

void TheDataManager::ResetGame() {
    engine().prefs().deleteAll();
    engine().prefs().save();
    DeletePlayerDataXml();
    Init();
    if (ReturnToMenu) ReturnToMenu();
}

void TheDataManager::DeletePlayerDataXml() const {
    std::error_code ec;
    if (std::filesystem::exists(PATH_OF_PLAYER_DATA_XML, ec)) {
        std::filesystem::remove(PATH_OF_PLAYER_DATA_XML, ec);
    }
}
