#pragma once
// The device's own copy of the player's progress, for playing on while the game server cannot be
// reached. One small JSON file in the data folder (not the old "PlayerData.xml"): the player's id,
// the record as the server was last known to hold it (`base`) and the device's record (`local`).
// What `local` has beyond `base` is what the server has not seen yet.
#include <filesystem>
#include <optional>
#include <string>

#include "game/data/ThePlayerData.h"

class OfflineCache {
  public:
    static constexpr const char* kFileName = "OfflineCache.json";
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{256} * 1024;

    struct Entry {
        std::string uid;
        ThePlayerData base;
        ThePlayerData local;
        bool operator==(const Entry&) const = default;
    };

    explicit OfflineCache(std::filesystem::path file) : _file(std::move(file)) {}
    // In the data folder in use.
    static OfflineCache InDataFolder();

    // The entry of `uid`; nothing when the file is absent, unreadable or another player's.
    std::optional<Entry> Load(const std::string& uid) const;
    bool Store(const Entry& entry) const;
    const std::filesystem::path& file() const { return _file; }

    static std::string EntryText(const Entry& entry);
    static std::optional<Entry> ParseEntry(std::string_view text);

  private:
    std::filesystem::path _file;
};
