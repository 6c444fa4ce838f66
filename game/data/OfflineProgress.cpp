/*
 * Tracks what the server has not yet seen by keeping two records in the cache, `base` and `local`.
 * Changed moves `local` and Confirmed moves `base`; the gap between them is the unseen progress.
 * GoOffline starts a stretch without the server, and BackOnline or NothingOnServer ends it and
 * settles which record to play and store.
 */
#include "game/data/OfflineProgress.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/data/RecordMerge.h"

bool OfflineProgress::EnabledIn(const nock::Preferences& prefs) {
    return prefs.getInt(kPrefKey, 0) != 0;
}

std::optional<ThePlayerData> OfflineProgress::GoOffline(const std::string& uid) {
    if (!_enabled || _offline) return std::nullopt;
    // Set before the cache is read, so a repeated try returns nothing and cannot put the cached
    // record over the one being played.
    _offline = true;
    nock::logLine("offline: the game server cannot be reached; progress is kept on this device");
    auto entry = _cache.Load(uid);
    if (!entry) return std::nullopt;
    return entry->local;
}

ThePlayerData OfflineProgress::BackOnline(const ThePlayerData& server, const ThePlayerData& live) {
    _merged = false;
    if (!_enabled) return server;
    const bool wasOffline = _offline;
    _offline = false;
    auto entry = _cache.Load(server.uid);
    OfflineCache::Entry next{server.uid, server, server};
    if (entry || wasOffline) {
        // Without a cached entry the base is a new record, so everything in the live record beyond
        // a fresh start counts as unseen.
        const ThePlayerData base = entry ? entry->base : [&] {
            ThePlayerData fresh;
            fresh.uid = server.uid;
            return fresh;
        }();
        // After an offline stretch in this run the live record is the newest; otherwise the cache
        // may hold changes an earlier run never got confirmed.
        ThePlayerData local = wasOffline ? live : entry->local;
        local.uid = server.uid;
        // Nothing new, or the server already has it (a save that landed unconfirmed).
        if (!(local == base) && !(local == server)) {
            next.local = MergeOfflineProgress(server, base, local);
            _merged = !(next.local == server);
            if (_merged)
                nock::logLine("offline: progress made away from the server is merged into its record");
        }
    }
    // The server's record becomes the new base, so a lost save is not counted twice. With coins at
    // base 100, local 130 and server 120 the merge gives 150; if the server still says 120 next
    // time, 120 + 150 - 120 is 150 again.
    _cache.Store(next);
    return next.local;
}

ThePlayerData OfflineProgress::NothingOnServer(const ThePlayerData& live) {
    _merged = false;
    if (!_enabled) return live;
    const bool wasOffline = _offline;
    _offline = false;
    ThePlayerData record = live;
    if (!wasOffline) {
        if (auto entry = _cache.Load(live.uid); entry && !(entry->local == entry->base)) {
            record = entry->local;
            record.uid = live.uid;
            _merged = true;
        }
    }
    // An empty base marks the whole record as unseen until Confirmed replaces it.
    ThePlayerData nothing;
    nothing.uid = live.uid;
    _cache.Store({live.uid, nothing, record});
    return record;
}

void OfflineProgress::Changed(const ThePlayerData& record) {
    if (!_enabled || record.uid.empty()) return;
    auto entry = _cache.Load(record.uid);
    if (!entry) {
        // The first change of a device that never reached the server: it starts from a new record.
        entry = OfflineCache::Entry{record.uid, ThePlayerData{}, record};
        entry->base.uid = record.uid;
    }
    entry->local = record;
    _cache.Store(*entry);
}

void OfflineProgress::Confirmed(const std::string& recordText) {
    if (!_enabled) return;
    auto record = ThePlayerData::FromJson(recordText);
    if (!record) return;
    auto entry = _cache.Load(record->uid);
    if (!entry) entry = OfflineCache::Entry{record->uid, *record, *record};
    // `local` is left alone, since it may have changed again after this text was sent.
    entry->base = *record;
    _cache.Store(*entry);
}
