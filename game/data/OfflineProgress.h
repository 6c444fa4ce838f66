#pragma once
// Offline-first progress (a setting, off unless chosen): while the game server cannot be reached
// the player plays on with the last record this device had, every change is kept in the offline
// cache, and when the server answers again the two records are merged (RecordMerge.h) and the
// result saved. The data manager owns one and tells it what happens to the record.
#include <optional>
#include <string>

#include "game/core/PlaySettings.h"
#include "game/data/OfflineCache.h"
#include "game/data/ThePlayerData.h"

namespace nock {
class Preferences;
}

class OfflineProgress {
  public:
    static constexpr const char* kPrefKey = PlaySettings::kOfflineProgressKey;  // 1 on, 0 or missing off
    static constexpr float kFirstRetrySeconds = 5.0f;
    static constexpr float kMaxRetrySeconds = 30.0f;

    OfflineProgress() : _cache(OfflineCache::InDataFolder()) {}
    OfflineProgress(bool enabled, OfflineCache cache) : _enabled(enabled), _cache(std::move(cache)) {}
    static bool EnabledIn(const nock::Preferences& prefs);

    bool Enabled() const { return _enabled; }
    bool Offline() const { return _offline; }

    // The login went unanswered. The record to play with the first time (the cached one, when
    // this device has one for `uid`); nothing on later tries or without a cache.
    std::optional<ThePlayerData> GoOffline(const std::string& uid);
    // The server answered the login with `server` (its record, or a new one). The record to play
    // with: the server's, merged with the changes the server has not seen. `live` is the record
    // played while offline in this run.
    ThePlayerData BackOnline(const ThePlayerData& server, const ThePlayerData& live);
    // The server answered the login but holds no record: the record to store (`live`, or the
    // device's progress of an earlier run).
    ThePlayerData NothingOnServer(const ThePlayerData& live);
    // Whether the record from BackOnline or NothingOnServer differs from the server's and must be saved.
    bool MergedSomething() const { return _merged; }
    // The record changed (a save was asked for).
    void Changed(const ThePlayerData& record);
    // The server confirmed that it holds `recordText`.
    void Confirmed(const std::string& recordText);

    const OfflineCache& cache() const { return _cache; }

  private:
    bool _enabled = false;
    bool _offline = false;
    bool _merged = false;
    OfflineCache _cache;
};
