/*
 * Holds two records: _server, the copy known to the server, and _pending, the battles not yet
 * folded into it. update() waits for a player with a uid and then calls Load until one answer is
 * usable; OnLoaded fills _server and sends what has gathered meanwhile. From then on each
 * AddBattle goes straight to Send, which posts the whole record.
 */
#include "game/data/StatsKeeper.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/HttpHelper.h"
#include "game/data/TheDataManager.h"

StatsKeeper& StatsKeeper::Get(nock::Engine& engine) {
    return nock::findOrCreateInstance(engine, Instance, "StatsKeeper", true);
}

void StatsKeeper::awake() {
    nock::claimPersistentInstance(Instance, *this);
}

void StatsKeeper::onDestroy() {
    Instance.release(*this);
}

void StatsKeeper::update() {
    const TheDataManager* data = TheDataManager::Instance.get();
    if (!data || !data->canSave || data->THE_DATA_PLAYER.uid.empty()) return;
    const std::string& uid = data->THE_DATA_PLAYER.uid;
    if (uid != _uid) {
        // Another player (a moved account): its statistics are its own.
        _uid = uid;
        _loaded = false;
        _server = {};
        _nextTry = 0.0;
        ++_version;
    }
    if (_loaded || _loading || time().realtimeAsDouble() < _nextTry) return;
    Load(uid);
}

void StatsKeeper::Load(const std::string& uid) {
    _loading = true;
    // Set when the request starts, not when it ends: one begun at 100 s allows the next from 110
    // s, and only once _loading is false again.
    _nextTry = time().realtimeAsDouble() + kReloadSeconds;
    const std::string body = nlohmann::json{{"uid", uid}}.dump();
    startCoroutine(HttpHelper::Get(engine()).PostRequest(
        kLoadPath, body, [this](const std::optional<std::string>& answer) { OnLoaded(answer); }));
}

void StatsKeeper::OnLoaded(const std::optional<std::string>& answer) {
    _loading = false;
    if (!answer) return;  // tried again later
    const auto j = nlohmann::json::parse(*answer, nullptr, false);
    // The order of these tests matters: on a const json, operator[] must not be given a missing
    // key, so contains comes first. A refused answer leaves _loaded false, and update() tries
    // again.
    if (!j.is_object() || !j.contains("data") || !j["data"].is_object() || !j["data"].contains("stats") ||
        !j["data"]["stats"].is_string())
        return;
    const std::string text = j["data"]["stats"].get<std::string>();
    // An empty text counts as a player without statistics yet, not as an unreadable record, so
    // nothing is logged for it.
    auto stored = text.empty() ? std::optional<StatsRecord>(StatsRecord{}) : StatsRecord::FromJson(text);
    if (!stored) {
        nock::logLine("stats: the server's statistics are unreadable; they start afresh");
        stored = StatsRecord{};
    }
    _server = std::move(*stored);
    _loaded = true;
    ++_version;
    if (!_pending.weapons.empty() || !_pending.recent.empty() || !_pending.bestScores.empty()) Send();
}

StatsRecord StatsKeeper::Shown() const {
    StatsRecord shown = _server;
    shown.Add(_pending);
    return shown;
}

void StatsKeeper::AddBattle(const StatsRecord& battle) {
    _pending.Add(battle);
    ++_version;
    // Before the load, _server lacks the player's earlier numbers, and sending then would post a
    // record without them. The battle waits in _pending until OnLoaded.
    if (_loaded) Send();
}

void StatsKeeper::Send() {
    // Folded in before the answer is known: after a failed post _server still has the numbers, and
    // the next Send carries them. Shown() gives the same sum before and after, so _version stays.
    _server.Add(_pending);
    _pending = {};
    const std::string body = nlohmann::json{{"uid", _uid}, {"stats", _server.ToJson()}}.dump();
    startCoroutine(
        HttpHelper::Get(engine()).PostRequest(kSavePath, body, [](const std::optional<std::string>& answer) {
            if (!answer) nock::logLine("stats: not stored this time; the next battle sends them again");
        }));
}
