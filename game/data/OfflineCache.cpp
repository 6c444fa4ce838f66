/*
 * Stores one player's pair of records as a single JSON file and reads it back. Store writes the
 * text of EntryText over the whole file, and Load accepts it only after the size, the parse and
 * the player's id have been checked. There is room for one entry, so storing for another player
 * replaces the former one's.
 */
#include "game/data/OfflineCache.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/DurableFile.h"
#include "engine/core/Log.h"
#include "game/data/DataFolder.h"

OfflineCache OfflineCache::InDataFolder() {
    return OfflineCache(persistentDataPath() / kFileName);
}

std::string OfflineCache::EntryText(const Entry& entry) {
    nlohmann::ordered_json j;
    j["uid"] = entry.uid;
    j["base"] = entry.base.ToJsonObject();
    j["local"] = entry.local.ToJsonObject();
    return j.dump();
}

std::optional<OfflineCache::Entry> OfflineCache::ParseEntry(std::string_view text) {
    // Parsing is told not to throw; bad text yields a discarded value, which fails the is_object
    // test.
    const auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("uid") || !j["uid"].is_string() || !j.contains("base") ||
        !j.contains("local"))
        return std::nullopt;
    auto base = ThePlayerData::FromJsonObject(j["base"]);
    auto local = ThePlayerData::FromJsonObject(j["local"]);
    if (!base || !local) return std::nullopt;
    return Entry{j["uid"].get<std::string>(), std::move(*base), std::move(*local)};
}

std::optional<OfflineCache::Entry> OfflineCache::Load(const std::string& uid) const {
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(_file, ec);
    std::string text;
    // The size is tested before the read, so a file above 262144 bytes is never pulled into
    // memory.
    if (ec || size > kMaxBytes || !nock::readWholeFile(_file, text)) {
        nock::logLine("offline cache: cannot read " + _file.string());
        return std::nullopt;
    }
    auto entry = ParseEntry(text);
    if (!entry) {
        nock::logLine("offline cache: " + _file.string() + " is damaged; it is not used");
        return std::nullopt;
    }
    // Another player's entry is a normal find, so it is refused without a log line.
    if (entry->uid != uid) return std::nullopt;
    return entry;
}

bool OfflineCache::Store(const Entry& entry) const {
    std::string error;
    if (nock::writeFileDurably(_file, EntryText(entry), nock::kOwnerOnly, nock::WriteMode::Replace, &error))
        return true;
    nock::logLine("offline cache: " + error);
    return false;
}
